// The page after its first visit, on a phone (390x844 at density 3, touch
// only): reloaded with no network at all it starts and plays from its offline
// copy; a new build served is taken whole on the next visit, its files never
// mixed with the old one's; a new build the server cannot serve whole is not
// taken, and the old one plays on.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { PAST_FIRST_LAUNCH, isScreenShown, openGame, scriptOutcome, setTestRun, sleep, tapStart } from './lib/game.mjs';
import { useBrowserSession } from './lib/session.mjs';

const session = useBrowserSession();
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const HUNT_SCRIPT = ['wait 3', 'show DadIvuvAR station3', 'wait 4', 'expect screen HUDCollectionMenu'];

// The build id and file digests the build wrote into the service worker.
function builtWorker() {
  const text = fs.readFileSync(path.join(session.pageDir, 'skyhunt-sw.js'), 'utf8');
  const build = /const BUILD = "([0-9a-f]+)";/.exec(text);
  assert.ok(build, 'the built service worker holds its build id');
  return { text, build: build[1] };
}

const sha256 = (aText) => crypto.createHash('sha256').update(aText).digest('hex');

// Serves another build: index.html with aMark in it, and a service worker with
// the build id aBuild and, unless aBadFile names a file whose digest it gets
// wrong, the digests of what is served.
function serveBuild(aBuild, aMark, aBadFile = null) {
  const { text, build } = builtWorker();
  const index = fs.readFileSync(path.join(session.pageDir, 'index.html'), 'utf8').replace('<head>', `<head>\n<!-- ${aMark} -->`);
  let worker = text.replace(`const BUILD = "${build}";`, `const BUILD = "${aBuild}";`)
    .replace(sha256(fs.readFileSync(path.join(session.pageDir, 'index.html'))), sha256(index));
  if (aBadFile) worker = worker.replace(new RegExp(`("${aBadFile}":")[0-9a-f]+`), `$1${'0'.repeat(64)}`);
  session.server.files.set('/index.html', index);
  session.server.files.set('/', index);
  session.server.files.set('/skyhunt-sw.js', worker);
}

// What the tab holds: the caches of its origin, its page's marks and the offline bookkeeping.
const tabState = (aPage) => aPage.evaluate(async () => ({
  caches: (await caches.keys()).filter((n) => n.startsWith('skyhunt-build-')).sort(),
  head: document.head.innerHTML.slice(0, 200),
  offline: window.Module && Module.skyhunt ? { ...Module.skyhunt.offline } : null,
  controlled: !!navigator.serviceWorker.controller,
}));

// Polls aCheck(tabState) across reloads of the tab until it holds.
async function waitForTab(aPage, aCheck, aWhat, aMs = 60000) {
  const until = Date.now() + aMs;
  let last = null;
  for (;;) {
    try {
      last = await tabState(aPage);
      if (aCheck(last)) return last;
    } catch { /* the page is loading again */ }
    if (Date.now() > until) throw new Error(`no ${aWhat} within ${aMs} ms; the tab: ${JSON.stringify(last)}`);
    await sleep(200);
  }
}

test('the page plays offline after its first visit and takes a new build whole on the next one', async (t) => {
  const context = await session.browser.createBrowserContext();
  const firstScript = ['wait 3', ...PAST_FIRST_LAUNCH];
  const { page, trace, errors } = await openGame(context, session.url, {
    run: { script: firstScript }, beforeLoad: (aPage) => aPage.setViewport(PHONE),
  });
  const { build } = builtWorker();
  try {
    await t.test('the first visit keeps every file of its build', async () => {
      await tapStart(page);
      await scriptOutcome(trace, firstScript, 60000);
      const state = await waitForTab(page, (s) => s.controlled && s.caches.length === 1, 'offline copy');
      assert.deepEqual(state.caches, [`skyhunt-build-${build}`]);
    });

    await t.test('with no network the page starts and opens a hunt', async () => {
      await setTestRun(page, { script: HUNT_SCRIPT });
      trace.clear();
      session.server.refusing = true;
      await page.setOfflineMode(true);
      const before = session.server.bytes;
      await page.reload({ waitUntil: 'load' });
      await tapStart(page);
      await trace.waitFor(isScreenShown('MainMenu'), 60000, 'main menu offline');
      await scriptOutcome(trace, HUNT_SCRIPT, 60000);
      assert.equal(session.server.bytes, before, 'nothing came from the server');
      const state = await tabState(page);
      assert.equal(state.offline.build, build, 'the page came from the offline copy of its build');
    });

    await t.test('online again, a new build is taken on the next visit and the old copy goes', async () => {
      session.server.refusing = false;
      await page.setOfflineMode(false);
      serveBuild('0123456789abcdef', 'the next build');
      trace.clear();
      await page.reload({ waitUntil: 'load' });
      // The page loads from the old copy, finds the new build, fetches it and loads again from it.
      const state = await waitForTab(page, (s) => s.head.includes('the next build') && s.offline && s.offline.build === '0123456789abcdef',
        'page of the new build');
      assert.deepEqual(state.caches, ['skyhunt-build-0123456789abcdef'], 'only the new build is kept');
      await tapStart(page);
      await scriptOutcome(trace, HUNT_SCRIPT, 60000);
    });

    await t.test('a build the server cannot serve whole is not taken', async () => {
      serveBuild('fedcba9876543210', 'a broken build', 'skyhunt.wasm');
      trace.clear();
      await page.reload({ waitUntil: 'load' });
      await waitForTab(page, (s) => s.offline && s.offline.update === 'redundant', 'failed install of the broken build');
      const state = await tabState(page);
      assert.ok(state.head.includes('the next build') && !state.head.includes('a broken build'), 'the page is the previous build\'s');
      assert.deepEqual(state.caches, ['skyhunt-build-0123456789abcdef'], 'the previous build is kept alone');
      await tapStart(page);
      await scriptOutcome(trace, HUNT_SCRIPT, 60000);
    });
    assert.deepEqual(errors, [], 'no script error on the page');
  } finally {
    session.server.files.clear();
    session.server.refusing = false;
    await context.close();
  }
});

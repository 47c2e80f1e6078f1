// The page while the player is elsewhere: a phone page sent to the background
// pauses the game and saves as it goes, and comes back with its hunt where it
// was; the quit popup, where a page cannot close its tab, offers no dead quit
// button and says the tab can be closed.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { PAST_FIRST_LAUNCH, isEvent, openGame, scriptOutcome, sleep, tapStart } from './lib/game.mjs';
import { outputDir } from './lib/paths.mjs';
import { useBrowserSession } from './lib/session.mjs';

const out = outputDir('away');
const session = useBrowserSession();
// The hare of station 3's sky and the time its reveal takes to complete.
const HARE_LOOK = 'look 25 46 0.3';
const REVEAL_SECONDS = 2;

// The page hidden or shown again, as a phone's browser reports it when the
// player switches away: document.hidden and visibilityState, then the event.
async function setPageHidden(aPage, aHidden) {
  await aPage.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, aHidden);
}

// Each test starts as a first visit: the origin's storage (a save, its key) is cleared.
async function clearStorage() {
  const tab = await session.browser.newPage();
  await tab.goto(new URL('.skyhunt-storage', session.url).href);
  const cdp = await tab.createCDPSession();
  await cdp.send('Storage.clearDataForOrigin', { origin: new URL(session.url).origin, storageTypes: 'indexeddb' });
  await tab.close();
}

const isPause = (aPaused) => (r) => r.kind === 'application' && r.paused === aPaused;

for (const density of [2, 3]) {
  test(`a phone page sent to the background saves, and its hunt comes back where it was (density ${density})`, async () => {
    await clearStorage();
    const script = ['wait 3', ...PAST_FIRST_LAUNCH, 'sky station3', HARE_LOOK, 'wait 10', 'expect event OnConstellationFound'];
    const { page, trace } = await openGame(session.browser, session.url, {
      run: { script },
      beforeLoad: (p) => p.setViewport({ width: 360, height: 640, deviceScaleFactor: density, isMobile: true, hasTouch: true }),
    });
    await tapStart(page);
    const scanning = await trace.waitFor(isEvent('OnScanningConstellation'), 30000, 'the reveal starting');
    await sleep(500);
    await setPageHidden(page, true);
    const paused = await trace.waitFor(isPause(true), 5000, 'the pause as the page is hidden');
    const save = await trace.waitFor((r) => r.kind === 'save' && r.op === 'write' && r.frame === paused.frame, 5000,
      'the save as the page goes');
    await sleep(3000);  // away longer than the reveal lasts
    assert.equal(trace.records.find(isEvent('OnConstellationFound')), undefined, 'the reveal went on while the page was away');
    await setPageHidden(page, false);
    const resumed = await trace.waitFor(isPause(false), 5000, 'the return as the page shows again');
    assert.equal(resumed.frame, paused.frame, 'frames ran while the page was away');
    const found = await trace.waitFor(isEvent('OnConstellationFound'), 10000, 'the find after the return');
    // The reveal's own time, give or take a few frames: none of the seconds away, and no jump on return.
    const revealed = found.time - scanning.time;
    assert.ok(revealed >= REVEAL_SECONDS - 0.05 && revealed < REVEAL_SECONDS + 0.2, `the reveal took ${revealed} s of game time`);
    assert.ok(save.bytes > 0);
    await scriptOutcome(trace, script, 20000);
    await page.close();
  });
}

test('the quit popup of the page saves, says the tab can be closed and has no quit button that does nothing', async () => {
  await clearStorage();
  const body = 'Your finds are saved on this phone: close this tab to leave.';
  const script = ['wait 3', ...PAST_FIRST_LAUNCH, 'wait 5', 'expect screen QuitPopUp', 'expect active QuitPopUp/Panel/BtnQuit no',
    `expect text QuitPopUp/Panel/Body ${body}`, 'expect active QuitPopUp/Panel/BtnBack yes'];
  const { page, trace } = await openGame(session.browser, session.url, { run: { script } });
  await tapStart(page);
  const lastStep = 1 + PAST_FIRST_LAUNCH.length;
  await trace.waitFor((r) => r.kind === 'script' && r.line === lastStep, 30000, 'the main menu after the first launch');
  await page.keyboard.press('Escape');  // the back key of a desktop's browser
  const made = await trace.waitFor((r) => r.kind === 'screen' && r.op === 'created' && r.id === 'QuitPopUp', 5000, 'the quit popup');
  await trace.waitFor((r) => r.kind === 'save' && r.op === 'write' && r.frame >= made.frame, 5000, 'the save as it opens');
  await scriptOutcome(trace, script, 20000);
  await page.screenshot({ path: path.join(out, 'quit-popup.png') });
  await page.close();
});

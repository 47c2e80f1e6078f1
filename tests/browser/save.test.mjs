// One save for both builds: a save written by the desktop program loads in the
// page, and one written by the page loads in the desktop program, with the same
// pass key.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { HUNT_ADDRESS, PAST_FIRST_LAUNCH, STORAGE, huntCountScript, isEvent, openGame, scriptOutcome, sleep, tapStart } from './lib/game.mjs';
import { readFile, writeFile } from './lib/idbfs.mjs';
import { dumpSave, runHeadless, scratchDir } from './lib/native.mjs';
import { useBrowserSession } from './lib/session.mjs';

const session = useBrowserSession();
const home = scratchDir();
const HARE = { look: 'look 25 46 0.3', index: '10' };
const MOOSE = { look: 'look 48 136 0.3', index: '11' };

// A tab of the page's origin that does not start the game, to reach its storage.
async function storageTab() {
  const page = await session.browser.newPage();
  await page.goto(new URL('.skyhunt-storage', session.url).href);  // any address of the origin will do
  return page;
}

// Waits until the page's storage holds a file there, and returns it.
async function storedFile(aPage, aMount, aPath) {
  for (let i = 0; i < 100; ++i) {
    const bytes = await readFile(aPage, aMount, aPath);
    if (bytes) return bytes;
    await sleep(100);
  }
  throw new Error(`${aPath} never reached the browser's storage`);
}

test('a desktop save loads in the page', async () => {
  const passKey = crypto.randomBytes(32).toString('hex');
  const dataDir = path.join(home, 'desktop');
  runHeadless(['wait 3', ...PAST_FIRST_LAUNCH, 'show DadIvuvQRCode', 'wait 1', `camera qr ${HUNT_ADDRESS}?station3`, 'wait 4', HARE.look,
    'wait 3', 'expect event OnConstellationFound'], { home, dataDir, passKey });
  const save = fs.readFileSync(path.join(dataDir, 'Save', 'GameData.foo'));

  const storage = await storageTab();
  await writeFile(storage, STORAGE.configMount, STORAGE.keyFile, Buffer.from(passKey + '\n'));
  await writeFile(storage, STORAGE.dataMount, STORAGE.saveFile, save);
  await storage.close();

  const script = huntCountScript(1);
  const { page, trace } = await openGame(session.browser, session.url, { run: { script } });
  await tapStart(page);
  const load = await trace.waitFor((r) => r.kind === 'save' && r.op !== 'write', 30000, 'save read at start');
  assert.equal(load.op, 'load');
  assert.equal(load.bytes, save.length);
  await scriptOutcome(trace, script, 30000);
  await page.close();
});

test('a save of the page loads in the desktop program', async () => {
  // A fresh origin's storage: the previous test's save and key are cleared first.
  const storage = await storageTab();
  const cdp = await storage.createCDPSession();
  await cdp.send('Storage.clearDataForOrigin', { origin: new URL(session.url).origin, storageTypes: 'indexeddb' });
  await storage.close();

  const script = ['wait 3', ...PAST_FIRST_LAUNCH, 'sky station3', MOOSE.look, 'wait 3', 'expect event OnConstellationFound'];
  const { page, trace } = await openGame(session.browser, session.url, { run: { script } });
  await tapStart(page);
  await scriptOutcome(trace, script, 30000);
  const found = trace.records.find(isEvent('OnConstellationFound'));
  await trace.waitFor((r) => r.kind === 'save' && r.op === 'write' && r.frame >= found.frame, 5000, 'save after the find');
  await sleep(500);  // the sync to IndexedDB after the save
  const key = (await storedFile(page, STORAGE.configMount, STORAGE.keyFile)).toString().trim();
  const save = await storedFile(page, STORAGE.dataMount, STORAGE.saveFile);
  await page.close();

  const copy = path.join(home, 'from-browser.foo');
  fs.writeFileSync(copy, save);
  assert.equal(dumpSave(copy, key, home).userSave.constellations[MOOSE.index].isFound, true);
  const dataDir = path.join(home, 'desktop-from-browser');
  fs.mkdirSync(path.join(dataDir, 'Save'), { recursive: true });
  fs.copyFileSync(copy, path.join(dataDir, 'Save', 'GameData.foo'));
  const records = runHeadless(huntCountScript(1), { home, dataDir, passKey: key });
  assert.ok(records.some((r) => r.kind === 'save' && r.op === 'load'), 'the desktop read the page\'s save');
});

// The hunt in the page: the fake camera sees station 3's printed code and opens
// its hunt; deviceorientation turns the sky as the desktop's simulated phone
// does; the find made survives a reload of the page.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import {
  HUNT_ADDRESS, PAST_FIRST_LAUNCH, huntCountScript, STORAGE, isEvent, isScreenShown, openGame, scriptOutcome, setOrientation, setTestRun,
  sleep, tapStart, uprightPhone,
} from './lib/game.mjs';
import { readFile } from './lib/idbfs.mjs';
import { dumpSave, runHeadless, scratchDir, stationCodePng } from './lib/native.mjs';
import { outputDir } from './lib/paths.mjs';
import { matchedShare, skyStars } from './lib/picture.mjs';
import { useBrowserSession } from './lib/session.mjs';
import { cameraFrame, readPngGrey, writePngGrey, writeY4m } from './lib/y4m.mjs';

const out = outputDir('hunt');
const home = scratchDir();
// The hare of station 3's sky: its slot's elevation and bearing.
const HARE = { elevation: 25, bearing: 46, index: '10' };
// A view of the same sky between its constellations, for the comparison of stars.
const EMPTY_VIEW = { elevation: 10, bearing: 90 };

// What both cameras see: station 3's printed code held before them.
const cameraPicture = path.join(out, 'station3-camera.png');
const session = useBrowserSession(() => {
  const frame = cameraFrame(readPngGrey(fs.readFileSync(stationCodePng('station3', home))));
  const video = path.join(out, 'station3.y4m');
  writeY4m(video, frame);
  writePngGrey(cameraPicture, frame);
  return { fakeVideo: video };
});

let tab = null;  // the hunt opened by the first test, turned by the next ones

test('the camera sees station 3\'s code and opens its hunt', async () => {
  const script = ['wait 3', ...PAST_FIRST_LAUNCH, 'show DadIvuvQRCode'];
  tab = await openGame(session.browser, session.url, { run: { script }, orientation: uprightPhone(-30, 0) });
  await tapStart(tab.page);
  await tab.trace.waitFor(isScreenShown('DadIvuvQRCode'), 30000, 'QR scan screen');
  const decoded = await tab.trace.waitFor((r) => r.kind === 'qr' && r.op === 'decoded', 15000, 'decoded code');
  assert.equal(decoded.text, `${HUNT_ADDRESS}?station3`);
  const sky = await tab.trace.waitFor(isEvent('OnSkyStationCreated'), 15000, 'station sky');
  assert.deepEqual(sky.args, [{ station: 'station3' }]);
  await tab.trace.waitFor(isScreenShown('HUDCollectionMenu'), 10000, 'hunt HUD');
});

test('the phone\'s orientation turns the sky as the desktop\'s simulated phone does', async (t) => {
  assert.ok(tab, 'needs the hunt of the first test');
  await t.test('the same view shows the same picture', async () => {
    await setOrientation(tab.cdp, uprightPhone(EMPTY_VIEW.elevation, EMPTY_VIEW.bearing));
    await sleep(1500);
    const browserShot = path.join(out, 'sky-browser.png');
    await tab.page.screenshot({ path: browserShot });
    const desktop = (aBearing, aName) => {
      runHeadless(['wait 3', ...PAST_FIRST_LAUNCH, 'show DadIvuvQRCode', 'wait 4', 'expect screen HUDCollectionMenu',
        `look ${EMPTY_VIEW.elevation} ${aBearing} 0`, 'wait 1.5', `screenshot ${aName}`],
      { home, dataDir: path.join(home, `desktop-${aName}`), screenshotDir: out, extraArgs: ['--camera', cameraPicture] });
      return path.join(out, aName);
    };
    const browserStars = skyStars(browserShot);
    const same = matchedShare(skyStars(desktop(EMPTY_VIEW.bearing, 'sky-desktop.png')), browserStars, 6);
    const turned = matchedShare(skyStars(desktop(EMPTY_VIEW.bearing + 45, 'sky-desktop-turned.png')), browserStars, 6);
    assert.ok(same >= 0.5 && turned < same / 2,
      `${Math.round(same * 100)}% of the desktop's stars are where the page shows stars, ${Math.round(turned * 100)}% of a view 45 degrees on`);
  });
  await t.test('looking between constellations finds nothing, looking at the hare finds it', async () => {
    await setOrientation(tab.cdp, uprightPhone(HARE.elevation, HARE.bearing + 45));  // halfway to the moose
    await sleep(3500);
    assert.equal(tab.trace.records.filter(isEvent('OnConstellationFound')).length, 0, 'found looking between them');
    await setOrientation(tab.cdp, uprightPhone(HARE.elevation, HARE.bearing));
    await tab.trace.waitFor(isEvent('OnConstellationFound'), 8000, 'the hare found');
    await tab.page.screenshot({ path: path.join(out, 'hare-found.png') });
  });
});

test('a find survives a reload of the page', async () => {
  assert.ok(tab, 'needs the find of the previous test');
  const { page, trace } = tab;
  // Found, saved and synced to the browser's storage.
  await trace.waitFor((r) => r.kind === 'save' && r.op === 'write' && r.frame >= trace.records.find(isEvent('OnConstellationFound')).frame,
    5000, 'save after the find');
  // The copy to IndexedDB finishes a little after the write: an older save may be read first.
  let save = null, key = null, found = null;
  for (let i = 0; i < 50 && !(found && found.isFound); ++i) {
    save = await readFile(page, STORAGE.dataMount, STORAGE.saveFile);
    key = await readFile(page, STORAGE.configMount, STORAGE.keyFile);
    if (save && key) {
      const saveCopy = path.join(home, 'browser-save.foo');
      fs.writeFileSync(saveCopy, save);
      found = dumpSave(saveCopy, key.toString().trim(), home).userSave.constellations[HARE.index];
    }
    if (!(found && found.isFound)) await sleep(100);
  }
  assert.ok(save && key, 'the save and its key are in the browser\'s storage');
  assert.equal(found.isFound, true, 'the stored save holds the hare');

  trace.clear();
  const script = huntCountScript(1);
  await setTestRun(page, { script });  // the latest test run wins
  await page.reload({ waitUntil: 'load' });
  await tapStart(page);
  const load = await trace.waitFor((r) => r.kind === 'save' && r.op !== 'write', 30000, 'save read at start');
  assert.equal(load.op, 'load', 'the reloaded page reads the kept save');
  await scriptOutcome(trace, script, 30000);
  await page.screenshot({ path: path.join(out, 'hunt-after-reload.png') });
  await page.close();
});

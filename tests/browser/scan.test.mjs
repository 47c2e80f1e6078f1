// A code the page's camera sees is judged by its bytes, as on the desktop: a
// code of station 3's address followed by bytes that are not UTF-8 and
// another address (tests/data/qr_not_utf8.png) is dropped whole, with no
// invalid-code popup, in the page and in the desktop game; station 5's code,
// shown next, is the one read.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { HUNT_ADDRESS, PAST_FIRST_LAUNCH, isEvent, isScreenShown, openGame, tapStart, uprightPhone } from './lib/game.mjs';
import { runHeadless, scratchDir, stationCodePng } from './lib/native.mjs';
import { ROOT, outputDir } from './lib/paths.mjs';
import { useBrowserSession } from './lib/session.mjs';
import { cameraFrame, readPngGrey, writePngGrey, writeY4mSequence } from './lib/y4m.mjs';

const out = outputDir('scan');
const home = scratchDir();

// What both cameras see: the code that is not UTF-8 for three seconds, then station 5's code.
const cameraFolder = path.join(out, 'camera');
const session = useBrowserSession(() => {
  const notUtf8 = cameraFrame(readPngGrey(fs.readFileSync(path.join(ROOT, 'tests', 'data', 'qr_not_utf8.png'))));
  const station5 = cameraFrame(readPngGrey(fs.readFileSync(stationCodePng('station5', home))));
  const video = path.join(out, 'not-utf8-then-station5.y4m');
  writeY4mSequence(video, [[notUtf8, 90], [station5, 90]]);
  fs.rmSync(cameraFolder, { recursive: true, force: true });
  fs.mkdirSync(cameraFolder, { recursive: true });
  writePngGrey(path.join(cameraFolder, '1-not-utf8.png'), notUtf8);  // the desktop's folder camera: one a second
  writePngGrey(path.join(cameraFolder, '2-station5.png'), station5);
  return { fakeVideo: video };
});

// The texts handed over, the station skies opened and the invalid-code popups shown, from a trace.
const outcome = (aRecords) => ({
  read: aRecords.filter((r) => r.kind === 'qr' && r.op === 'decoded').map((r) => r.text),
  skies: aRecords.filter(isEvent('OnSkyStationCreated')).map((r) => r.args[0].station),
  invalid: aRecords.filter(isScreenShown('InvalidQRCodePopUp')).length,
});

test('a code that is not UTF-8 is dropped whole in the page and on the desktop', async () => {
  const expected = { read: [`${HUNT_ADDRESS}?station5`], skies: ['station5'], invalid: 0 };
  const script = ['wait 3', ...PAST_FIRST_LAUNCH, 'show DadIvuvQRCode'];
  const tab = await openGame(session.browser, session.url, { run: { script }, orientation: uprightPhone(-30, 0) });
  await tapStart(tab.page);
  await tab.trace.waitFor(isEvent('OnSkyStationCreated'), 30000, 'station sky');
  assert.deepEqual(outcome(tab.trace.records), expected);

  const desktop = runHeadless(['wait 3', ...PAST_FIRST_LAUNCH, 'show DadIvuvQRCode', 'wait 5', 'expect screen HUDCollectionMenu'],
    { home, dataDir: path.join(home, 'desktop'), extraArgs: ['--camera', cameraFolder] });
  assert.deepEqual(outcome(desktop), expected);
});

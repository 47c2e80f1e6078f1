// A worn, faint print of station 5's code (its dark and light 15 grey levels
// apart, with sensor noise) held to the camera opens station 5 in the page and
// in the desktop game alike: both readers look again with the local contrast
// stretched when a plain read finds nothing.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { PAST_FIRST_LAUNCH, isEvent, openGame, tapStart, uprightPhone } from './lib/game.mjs';
import { runHeadless, scratchDir, stationCodePng } from './lib/native.mjs';
import { outputDir } from './lib/paths.mjs';
import { useBrowserSession } from './lib/session.mjs';
import { cameraFrame, readPngGrey, writePngGrey, writeY4m } from './lib/y4m.mjs';

const out = outputDir('faint_code');
const home = scratchDir();

// The frame's grey levels squeezed into 120-135, with a fixed noise of a few levels.
function faint(aFrame) {
  let seed = 12345;
  const grey = Buffer.from(aFrame.grey.map((v) => {
    seed = (seed * 1103515245 + 12345) & 0x7fffffff;
    return Math.round(120 + (v * 15) / 255 + ((seed >> 16) % 5) - 2);
  }));
  return { ...aFrame, grey };
}

const cameraFolder = path.join(out, 'camera');
const session = useBrowserSession(() => {
  const frame = faint(cameraFrame(readPngGrey(fs.readFileSync(stationCodePng('station5', home)))));
  const video = path.join(out, 'faint-station5.y4m');
  writeY4m(video, frame, 30);
  fs.rmSync(cameraFolder, { recursive: true, force: true });
  fs.mkdirSync(cameraFolder, { recursive: true });
  writePngGrey(path.join(cameraFolder, 'faint-station5.png'), frame);
  return { fakeVideo: video };
});

const skies = (aRecords) => aRecords.filter(isEvent('OnSkyStationCreated')).map((r) => r.args[0].station);

test('a faint print of a station code opens its station in the page and on the desktop', async () => {
  const script = ['wait 3', ...PAST_FIRST_LAUNCH, 'show DadIvuvQRCode'];
  const tab = await openGame(session.browser, session.url, { run: { script }, orientation: uprightPhone(-30, 0) });
  await tapStart(tab.page);
  await tab.trace.waitFor(isEvent('OnSkyStationCreated'), 30000, 'station sky');
  assert.deepEqual(skies(tab.trace.records), ['station5']);

  const desktop = runHeadless([...script, 'wait 5', 'expect screen HUDCollectionMenu'],
    { home, dataDir: path.join(home, 'desktop'), extraArgs: ['--camera', cameraFolder] });
  assert.deepEqual(skies(desktop), ['station5']);
});

// The page is heard: the title's music comes out of the AudioContext SDL opens
// (headless chromium plays without a further gesture: --autoplay-policy=no-user-gesture-required).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { audioLevels, decibels, tapAudioOutput } from './lib/audio.mjs';
import { isScreenShown, openGame, sleep, tapStart } from './lib/game.mjs';
import { useBrowserSession } from './lib/session.mjs';

const session = useBrowserSession();
const AUDIBLE_DB = -45;  // the music's quiet passages sit near -35 dBFS RMS

test('the music is audible once it plays', async () => {
  const { page, trace } = await openGame(session.browser, session.url, { beforeLoad: tapAudioOutput });
  await tapStart(page);
  await trace.waitFor(isScreenShown('MainMenu'), 60000, 'main menu');
  await trace.waitFor((r) => r.kind === 'audio' && r.sound === 'mus_nightSky_loop', 30000, 'the music');
  let loudest = -Infinity;
  for (let i = 0; i < 50 && loudest < AUDIBLE_DB; ++i) {
    await sleep(200);
    loudest = Math.max(...(await audioLevels(page)).map((l) => decibels(l.rms)), -Infinity);
  }
  assert.ok(loudest >= AUDIBLE_DB, `the page's output peaked at ${loudest.toFixed(1)} dBFS RMS`);
  await page.close();
});

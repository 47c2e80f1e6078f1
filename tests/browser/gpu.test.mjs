// The page draws with WebGL where the browser gives it (SwiftShader's here) and
// in software where it refuses: on a phone's screen (390x844 CSS pixels at
// densities 2 and 3, touch only) the hunt's frame matches the desktop's
// software drawing of the same frame either way; the canvas follows the
// screen's density up to 2 with WebGL, 1.5 in software; a lost WebGL context
// comes back and the page draws on.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { launchChromium } from './lib/chromium.mjs';
import { PAST_FIRST_LAUNCH, isScreenShown, openGame, sleep, tapStart, uprightPhone } from './lib/game.mjs';
import { runHeadless, scratchDir, stationCodePng } from './lib/native.mjs';
import { outputDir } from './lib/paths.mjs';
import { resample } from './lib/picture.mjs';
import { useBrowserSession } from './lib/session.mjs';
import { cameraFrame, readPngGrey, writePngGrey, writeY4m } from './lib/y4m.mjs';

const out = outputDir('gpu');
const home = scratchDir();
const PHONE = { width: 390, height: 844, isMobile: true, hasTouch: true };
// The canvas's pixels a CSS pixel at most (BrowserBackend's MAX_GPU_DRAWING_DENSITY and MAX_DRAWING_DENSITY).
const MAX_GPU_DENSITY = 2;
const MAX_SOFTWARE_DENSITY = 1.5;
// A view of station 3's sky with stars, the aurora and the horizon's glow under the HUD.
const VIEW = { elevation: 20, bearing: 200 };
// The hunt opened past the scan screen, as the camera sees station 3's code.
const HUNT = ['wait 3', ...PAST_FIRST_LAUNCH, 'show DadIvuvQRCode'];
const SETTLE_MS = 2500;  // the hunt's opening transition, then the sky at rest

const video = path.join(out, 'station3.y4m');
const cameraPicture = path.join(out, 'station3-camera.png');
const session = useBrowserSession(() => {
  const frame = cameraFrame(readPngGrey(fs.readFileSync(stationCodePng('station3', home))));
  writeY4m(video, frame);
  writePngGrey(cameraPicture, frame);
  return { fakeVideo: video };
});

// The desktop's software drawing of the same hunt at aWidth x aHeight pixels.
const nativeShots = new Map();
function nativeHunt(aWidth, aHeight) {
  const name = `native-${aWidth}x${aHeight}.png`;
  if (!nativeShots.has(name)) {
    runHeadless([...HUNT, 'wait 4', 'expect screen HUDCollectionMenu', `look ${VIEW.elevation} ${VIEW.bearing} 0`,
      `wait ${SETTLE_MS / 1000}`, `screenshot ${name}`],
    { home, dataDir: path.join(home, name), screenshotDir: out,
      extraArgs: ['--camera', cameraPicture, '--screen', `${aWidth}x${aHeight}`] });
    nativeShots.set(name, path.join(out, name));
  }
  return nativeShots.get(name);
}

// How far the screenshot aFile is from aOtherFile (brought to its size), pixel by pixel in grey
// levels (0-255): their mean difference and the share of pixels more than 48 apart.
function pictureDifference(aFile, aOtherFile) {
  const a = readPngGrey(fs.readFileSync(aFile));
  const b = resample(readPngGrey(fs.readFileSync(aOtherFile)), a.width, a.height).grey;
  let sum = 0, far = 0;
  for (let i = 0; i < a.grey.length; ++i) {
    const d = Math.abs(a.grey[i] - b[i]);
    sum += d;
    far += d > 48;
  }
  return { mean: sum / a.grey.length, far: far / a.grey.length };
}

// A tab of aBrowser emulating the phone at aDensity, in a profile of its own, on the hunt's sky;
// aArgs are more of the game's options.
async function openHunt(aBrowser, aDensity, aArgs = []) {
  const context = await aBrowser.createBrowserContext();
  const tab = await openGame(context, session.url, {
    run: { script: HUNT, args: aArgs },
    orientation: uprightPhone(VIEW.elevation, VIEW.bearing),
    beforeLoad: (aPage) => aPage.setViewport({ ...PHONE, deviceScaleFactor: aDensity }),
  });
  await tapStart(tab.page);
  await tab.trace.waitFor(isScreenShown('HUDCollectionMenu'), 60000, 'the hunt');
  await sleep(SETTLE_MS);
  return { ...tab, context };
}

const canvasSize = (aPage) => aPage.evaluate(() => {
  const c = document.getElementById('canvas');
  return { width: c.width, height: c.height };
});

// The window's line saying which renderer draws and why.
const rendererLine = (aTrace) => aTrace.lines.find((l) => l.includes('window: drawing with')) || '(none)';

// Checks the page's drawing of the hunt against the desktop's software target of the canvas's size.
async function checkHuntFrame(aTab, aName) {
  const shot = path.join(out, aName);
  await aTab.page.screenshot({ path: shot });
  const { width, height } = await canvasSize(aTab.page);
  const native = nativeHunt(width, height);
  // The window test's tolerance: renderers differ a little along thin lines and star rims.
  const { mean, far } = pictureDifference(shot, native);
  assert.ok(mean < 4 && far < 0.03,
    `${shot} differs from ${native} by ${mean.toFixed(2)} grey levels a pixel, ${(far * 100).toFixed(2)}% of pixels far apart`);
}

for (const density of [2, 3]) {
  test(`at density ${density} the page draws with WebGL at the screen's density (up to its cap), as the software target draws`, async () => {
    const tab = await openHunt(session.browser, density);
    try {
      assert.match(rendererLine(tab.trace), /drawing with the GPU \(SDL's opengles2 renderer/);
      const drawn = Math.min(density, MAX_GPU_DENSITY);
      assert.deepEqual(await canvasSize(tab.page),
        { width: Math.round(PHONE.width * drawn), height: Math.round(PHONE.height * drawn) });
      await checkHuntFrame(tab, `hunt-webgl-${density}x.png`);
      assert.deepEqual(tab.errors, []);
    } finally {
      await tab.context.close();
    }
  });
}

test('a lost WebGL context comes back and the page draws the hunt again', async () => {
  const tab = await openHunt(session.browser, 2);
  try {
    const lost = await tab.page.evaluate(async () => {
      const canvas = document.getElementById('canvas');
      const lose = canvas.getContext('webgl').getExtension('WEBGL_lose_context');
      if (!lose) return false;
      lose.loseContext();
      await new Promise((resolve) => setTimeout(resolve, 500));
      lose.restoreContext();
      return true;
    });
    assert.ok(lost, 'the browser can lose a WebGL context (WEBGL_lose_context)');
    await sleep(1500);
    assert.ok(tab.trace.lines.some((l) => l.includes('WebGL context was lost')), 'the page saw the context lost');
    await checkHuntFrame(tab, 'hunt-webgl-restored.png');
    assert.deepEqual(tab.errors, []);
  } finally {
    await tab.context.close();
  }
});

test('a browser without WebGL gets the software renderer at the capped density', async () => {
  const chromium = await launchChromium({ fakeVideo: video, extraArgs: ['--disable-webgl'] });
  try {
    for (const density of [2, 3]) {
      const tab = await openHunt(chromium.browser, density);
      try {
        assert.match(rendererLine(tab.trace), /drawing with SDL's software renderer \(no GPU: opengles2: /);
        assert.deepEqual(await canvasSize(tab.page),
          { width: Math.round(PHONE.width * MAX_SOFTWARE_DENSITY), height: Math.round(PHONE.height * MAX_SOFTWARE_DENSITY) });
        await checkHuntFrame(tab, `hunt-software-${density}x.png`);
        assert.deepEqual(tab.errors, []);
      } finally {
        await tab.context.close();
      }
    }
  } finally {
    await chromium.close();
  }
});

test('the page draws in software when the test run asks for it, though WebGL is there', async () => {
  const tab = await openHunt(session.browser, 3, ['--render-driver', 'software']);
  try {
    assert.match(rendererLine(tab.trace), /drawing with SDL's software renderer \(asked for\)/);
    assert.equal((await canvasSize(tab.page)).width, Math.round(PHONE.width * MAX_SOFTWARE_DENSITY));
  } finally {
    await tab.context.close();
  }
});

// The page on the phone a visitor holds: 390x844 CSS pixels at densities 2 and
// 3, touch only. The game fills the screen as the desktop draws the same screen
// at that size; real touches at the buttons' places (from the desktop's ui dump
// of the same screen size) press them; the browser's history back is the
// game's back key.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { PAST_FIRST_LAUNCH, isScreenShown, openGame, scriptOutcome, sleep, tapStart, uprightPhone } from './lib/game.mjs';
import { runHeadless, scratchDir, stationCodePng } from './lib/native.mjs';
import { outputDir } from './lib/paths.mjs';
import { resample } from './lib/picture.mjs';
import { useBrowserSession } from './lib/session.mjs';
import { cameraFrame, readPngGrey, writeY4m } from './lib/y4m.mjs';

const out = outputDir('phone');
const home = scratchDir();
const PHONE = { width: 390, height: 844, isMobile: true, hasTouch: true };
// Inside the contest's days: the main menu reminds of the contest after the first hunt of a visit.
const CLOCK = '2026-12-20T18:00:00';
// The canvas's pixels a CSS pixel at most with WebGL (SwiftShader's in this
// chromium): BrowserBackend::MAX_GPU_DRAWING_DENSITY.
const MAX_DRAWING_DENSITY = 2;

// The fake camera sees station 3's printed code: the scan button opens its hunt.
const session = useBrowserSession(() => {
  const video = path.join(out, 'station3.y4m');
  writeY4m(video, cameraFrame(readPngGrey(fs.readFileSync(stationCodePng('station3', home)))));
  return { fakeVideo: video };
});

const isScreenHidden = (aId) => (r) => r.kind === 'screen' && r.op === 'hide' && r.id === aId;

// The desktop's drawing of the main menu and its ui dumps of the menu and of a
// hunt, at the page's drawing size: where each button is, in the canvas's units.
const native = (() => {
  let result = null;
  return () => {
    if (result) return result;
    const size = `${Math.round(PHONE.width * MAX_DRAWING_DENSITY)}x${Math.round(PHONE.height * MAX_DRAWING_DENSITY)}`;
    const menuDump = path.join(out, 'native-menu.json');
    const huntDump = path.join(out, 'native-hunt.json');
    const reminderDump = path.join(out, 'native-reminder.json');
    const quitDump = path.join(out, 'native-quit.json');
    runHeadless([`clock ${CLOCK}`, 'wait 3', ...PAST_FIRST_LAUNCH, 'wait 1', 'screenshot native-menu.png',
      `ui dump ${menuDump}`, 'show DadIvuvAR station3', 'wait 3', `ui dump ${huntDump}`, 'back', 'wait 2',
      'expect screen ContestReminder', `ui dump ${reminderDump}`, 'back', 'wait 1', 'back', 'wait 1',
      'expect screen QuitPopUp', `ui dump ${quitDump}`],
    { home, dataDir: path.join(home, 'native'), screenshotDir: out, extraArgs: ['--screen', size] });
    const objects = (aFile) => JSON.parse(fs.readFileSync(aFile, 'utf8')).screens.flatMap((s) => s.objects);
    const all = [menuDump, huntDump, reminderDump, quitDump].flatMap(objects);
    const canvasWidth = all.find((o) => o.path === 'MainMenu/Panel').rect[2];
    result = { shot: path.join(out, 'native-menu.png'), objects: all, canvasWidth };
    return result;
  };
})();

// The CSS pixel at the centre of a widget the desktop's dump places.
function centreOf(aPath) {
  const { objects, canvasWidth } = native();
  const object = objects.find((o) => o.path === aPath && o.rect);
  assert.ok(object, `${aPath} is in the desktop's ui dump`);
  const [x, y, w, h] = object.rect;
  const scale = PHONE.width / canvasWidth;
  return { x: (x + w / 2) * scale, y: (y + h / 2) * scale };
}

async function touch(aPage, aPath) {
  const { x, y } = centreOf(aPath);
  await aPage.touchscreen.tap(x, y);
}

// A tab emulating the phone at aDensity, in a browser profile of its own (a
// first visit), past the first launch's popups on the main menu.
async function openPhone(aDensity) {
  const script = ['wait 3', ...PAST_FIRST_LAUNCH, 'wait 1'];
  const context = await session.browser.createBrowserContext();
  const tab = await openGame(context, session.url, {
    run: { script, args: ['--clock', CLOCK] },
    orientation: uprightPhone(20, 0),  // up at the sky: a phone held down opens the hunt's collection
    beforeLoad: (aPage) => aPage.setViewport({ ...PHONE, deviceScaleFactor: aDensity }),
  });
  await tapStart(tab.page);
  await scriptOutcome(tab.trace, script, 60000);
  return { ...tab, context };
}

// The mean difference of grey levels (0-255) of two pictures over a grid of 10x10 CSS pixels.
function pictureDifference(aFile, aOtherFile) {
  const cells = (aPicture) => resample(aPicture, PHONE.width / 10, Math.round(PHONE.height / 10)).grey;
  const a = cells(readPngGrey(fs.readFileSync(aFile)));
  const b = cells(readPngGrey(fs.readFileSync(aOtherFile)));
  let sum = 0;
  for (let i = 0; i < a.length; ++i) sum += Math.abs(a[i] - b[i]);
  return sum / a.length;
}

for (const density of [2, 3]) {
  test(`at density ${density} the page fills the screen and works by touch alone`, async (t) => {
    const { page, trace, errors, context } = await openPhone(density);
    await t.test('the canvas draws at the screen\'s density, capped', async () => {
      const canvas = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        return { width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight };
      });
      const drawn = Math.min(density, MAX_DRAWING_DENSITY);
      assert.deepEqual(canvas, { width: Math.round(PHONE.width * drawn), height: Math.round(PHONE.height * drawn),
        cssWidth: PHONE.width, cssHeight: PHONE.height });
    });
    await t.test('the main menu fills the screen as the desktop draws it', async () => {
      const shot = path.join(out, `main-menu-${density}x.png`);
      await page.screenshot({ path: shot });
      const difference = pictureDifference(shot, native().shot);
      assert.ok(difference < 12, `${shot} differs from ${native().shot} by ${difference.toFixed(1)} grey levels a cell`);
    });
    await t.test('touches press the menu\'s and the hunt\'s buttons; history back is the back key', async () => {
      let at = trace.records.length;
      // The next record aWhat accepts, after those an earlier step waited for; a
      // timeout says which screens came and went meanwhile.
      const next = (aWhat, aLabel) => {
        const from = at;
        return trace.waitFor((r) => trace.records.indexOf(r) >= from && aWhat(r), 20000, aLabel)
          .catch((e) => {
            const screens = trace.records.slice(from).filter((r) => r.kind === 'screen').map((r) => `${r.op} ${r.id}`);
            throw new Error(`${e.message}\nscreens since the last step: ${screens.join(', ')}`);
          })
          .finally(() => { at = trace.records.length; });
      };
      await touch(page, 'MainMenu/Panel/BtnDadIvuvQRCode');
      await next(isScreenShown('HUDCollectionMenu'), 'the hunt, opened through the scan screen');
      await sleep(1500);  // the hunt's opening transition
      await page.screenshot({ path: path.join(out, `hunt-${density}x.png`) });
      await touch(page, 'DadIvuvAR/Panel/BtnHelp');
      await next(isScreenShown('TutoPopup'), 'the hunt\'s help');
      await sleep(800);
      await page.evaluate(() => history.back());
      await next(isScreenHidden('TutoPopup'), 'the help closed by history back');
      await sleep(800);
      await touch(page, 'DadIvuvAR/Panel/BtnBack');
      await next(isScreenShown('ContestReminder'), 'the main menu\'s contest reminder, after the hunt\'s back button');
      await sleep(800);
      await touch(page, 'ContestReminder/Panel/BtnBack');
      await next(isScreenHidden('ContestReminder'), 'the reminder closed by its own button');
      await sleep(800);
      await page.evaluate(() => history.back());
      await next(isScreenShown('QuitPopUp'), 'the quit popup, after history back on the main menu');
      await sleep(800);
      await touch(page, 'QuitPopUp/Panel/BtnBack');
      await next(isScreenHidden('QuitPopUp'), 'the quit popup closed by its own button');
      await sleep(800);
      await touch(page, 'MainMenu/Panel/BtnDadIvuvQRCode');
      await next(isScreenShown('HUDCollectionMenu'), 'the hunt again');
      await sleep(1500);
      await page.evaluate(() => history.back());
      await next(isScreenShown('MainMenu'), 'the main menu, after history back in the hunt');
      assert.equal(new URL(page.url()).origin, new URL(session.url).origin, 'the page was never left');
    });
    assert.deepEqual(errors, [], 'no script error on the page');
    await context.close();
  });
}

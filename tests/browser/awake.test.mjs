// The phone during a hunt (390x844 at density 3, touch only): the screen is
// kept on (a screen wake lock) while the hunt is open, let go when the tab is
// hidden and taken again on its return, and let go when the hunt closes; a
// find buzzes the phone unless the visitor turned that off on the start screen.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { PAST_FIRST_LAUNCH, isEvent, openGame, scriptOutcome, setOrientation, sleep, tapStart, uprightPhone } from './lib/game.mjs';
import { useBrowserSession } from './lib/session.mjs';

const session = useBrowserSession();
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// The hare of station 3's sky: looking at it finds it.
const HARE = { elevation: 25, bearing: 46 };
const HUNT_SCRIPT = ['wait 3', ...PAST_FIRST_LAUNCH, 'show DadIvuvAR station3', 'wait 4', 'expect screen HUDCollectionMenu'];

// The page's wake lock as the page keeps it, and whether the browser holds one for it.
const screenOn = (aPage) => aPage.evaluate(() => Module.skyhunt.screenOn);

// Records the page's calls of navigator.vibrate (the browser's buzz leaves no other trace).
const countBuzzes = (aPage) => aPage.evaluateOnNewDocument(() => {
  globalThis.skyhuntBuzzes = [];
  if (typeof navigator.vibrate !== 'function') return;
  const vibrate = navigator.vibrate.bind(navigator);
  navigator.vibrate = (aPattern) => { globalThis.skyhuntBuzzes.push(aPattern); return vibrate(aPattern); };
});

async function waitForScreenOn(aPage, aCheck, aWhat) {
  for (let i = 0; i < 50; ++i) {
    const state = await screenOn(aPage);
    if (aCheck(state)) return state;
    await sleep(100);
  }
  throw new Error(`the wake lock is not ${aWhat}: ${JSON.stringify(await screenOn(aPage))}`);
}

// A phone's tab in a fresh profile; aVibration false turns the buzz off on the start screen by touch.
async function openHunt(aVibration = true) {
  const context = await session.browser.createBrowserContext();
  const tab = await openGame(context, session.url, {
    run: { script: HUNT_SCRIPT }, orientation: uprightPhone(HARE.elevation, HARE.bearing + 45),
    beforeLoad: async (aPage) => { await aPage.setViewport(PHONE); await countBuzzes(aPage); },
  });
  if (!aVibration) {
    await tab.page.waitForSelector('#vibration');
    await tab.page.tap('#vibration');
    assert.equal(await tab.page.evaluate(() => document.getElementById('vibration').checked), false, 'the setting is turned off by a tap');
    assert.equal(await tab.page.evaluate(() => document.getElementById('start').classList.contains('hidden')), false,
      'the setting\'s tap does not start the game');
  }
  await tapStart(tab.page);
  await scriptOutcome(tab.trace, HUNT_SCRIPT, 60000);
  return { ...tab, context };
}

test('the screen stays on while a hunt is open, and a find buzzes', async (t) => {
  const tab = await openHunt();
  const { page } = tab;
  try {
    await t.test('a wake lock is held during the hunt', async () => {
      const state = await waitForScreenOn(page, (s) => s.held, 'held');
      assert.deepEqual(state, { wanted: true, held: true, refused: '' });
    });
    await t.test('hidden, the page lets the screen sleep; back, it keeps it on again', async () => {
      const other = await tab.context.newPage();
      await other.bringToFront();
      assert.equal(await page.evaluate(() => document.visibilityState), 'hidden');
      await waitForScreenOn(page, (s) => !s.held && s.wanted, 'let go while hidden');
      await page.bringToFront();
      await other.close();
      await waitForScreenOn(page, (s) => s.held, 'held again on return');
    });
    await t.test('a find buzzes once', async () => {
      await setOrientation(tab.cdp, uprightPhone(HARE.elevation, HARE.bearing));
      await tab.trace.waitFor(isEvent('OnConstellationFound'), 10000, 'the hare found');
      await sleep(500);
      assert.deepEqual(await page.evaluate(() => globalThis.skyhuntBuzzes), [120]);
    });
    await t.test('the hunt closed, the screen may sleep', async () => {
      const from = tab.trace.records.length;
      await page.evaluate(() => history.back());
      await tab.trace.waitFor((r) => tab.trace.records.indexOf(r) >= from && r.kind === 'screen' && r.op === 'hide' &&
        r.id === 'HUDCollectionMenu', 10000, 'the hunt closed');
      await waitForScreenOn(page, (s) => !s.held && !s.wanted, 'let go after the hunt');
    });
    assert.deepEqual(tab.errors, []);
  } finally {
    await tab.context.close();
  }
});

test('with the buzz turned off on the start screen a find does not buzz', async () => {
  const tab = await openHunt(false);
  try {
    await setOrientation(tab.cdp, uprightPhone(HARE.elevation, HARE.bearing));
    await tab.trace.waitFor(isEvent('OnConstellationFound'), 10000, 'the hare found');
    await sleep(500);
    assert.deepEqual(await tab.page.evaluate(() => globalThis.skyhuntBuzzes), []);
    assert.equal(await tab.page.evaluate(() => localStorage.getItem('skyhunt.vibration')), 'off', 'the choice is kept');
  } finally {
    await tab.context.close();
  }
});

// The hunt's own buttons take a finger on a phone's page: a touch where the
// back button is drawn leaves the hunt, one where the help button is drawn opens
// the tutorial (a phone page has no Escape key, so these are the only ways out).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { PAST_FIRST_LAUNCH, isScreenShown, openGame, scriptOutcome, tapStart } from './lib/game.mjs';
import { useBrowserSession } from './lib/session.mjs';

const session = useBrowserSession();

// Button centres as fractions of the screen (content/templates/Screens/DadIvuvAR.json).
const BUTTONS = {
  back: { x: 0.1065, y: 0.9297 },
  help: { x: 0.2731, y: 0.9297 },
};

const HUNT = ['wait 3', ...PAST_FIRST_LAUNCH, 'show DadIvuvAR station3', 'wait 4', 'expect screen HUDCollectionMenu'];

// A touch (no mouse) at a place of the game's canvas.
async function touchAt(aPage, aFraction) {
  const box = await aPage.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  await aPage.touchscreen.tap(box.left + aFraction.x * box.width, box.top + aFraction.y * box.height);
}

for (const [density, button, opens] of [[2, 'back', 'MainMenu'], [3, 'help', 'TutoPopup']]) {
  test(`a touch on the hunt's ${button} button opens ${opens} (density ${density})`, async () => {
    // A context of its own: a first launch, whatever the other test left in the storage.
    const context = await session.browser.createBrowserContext();
    const { page, trace, errors } = await openGame(context, session.url, { run: { script: HUNT } });
    await page.setViewport({ width: 360, height: 640, deviceScaleFactor: density, isMobile: true, hasTouch: true });
    await tapStart(page);
    await scriptOutcome(trace, HUNT, 60000);
    const before = trace.records.filter(isScreenShown(opens)).length;
    await touchAt(page, BUTTONS[button]);
    await trace.waitFor((r) => isScreenShown(opens)(r) && trace.records.filter(isScreenShown(opens)).indexOf(r) >= before,
      15000, `${opens} after the touch`);
    assert.deepEqual(errors, [], 'no script error on the page');
    await context.close();
  });
}

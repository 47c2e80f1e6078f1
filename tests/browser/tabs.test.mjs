// One tab of the game plays at a time: two tabs on one browser's storage would
// each write their progress over the other's. A second tab says the game is
// open elsewhere, in the player's language, and starts by itself once the
// first tab closes, with the first tab's progress.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { PAST_FIRST_LAUNCH, huntCountScript, isEvent, openGame, scriptOutcome, sleep, tapStart } from './lib/game.mjs';
import { outputDir } from './lib/paths.mjs';
import { useBrowserSession } from './lib/session.mjs';

const session = useBrowserSession();
const MOOSE_LOOK = 'look 48 136 0.3';

// A phone's tab (density 2, touch only) whose browser speaks aLanguage.
const phone = (aLanguage) => async (aPage) => {
  await aPage.setViewport({ width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await aPage.setExtraHTTPHeaders({ 'Accept-Language': aLanguage });
  const cdp = await aPage.createCDPSession();
  await cdp.send('Emulation.setUserAgentOverride', { userAgent: await aPage.browser().userAgent(), acceptLanguage: aLanguage });
};

// Waits until the start panel shows a text that aPattern matches; returns it.
async function startPanelText(aPage, aPattern, aMs = 30000) {
  const until = Date.now() + aMs;
  for (;;) {
    const shown = await aPage.evaluate(() => {
      const start = document.getElementById('start');
      return start.classList.contains('hidden') ? '' : document.getElementById('start-hint').textContent;
    });
    if (aPattern.test(shown)) return shown;
    if (Date.now() > until) throw new Error(`the start panel says "${shown}", not ${aPattern}`);
    await sleep(200);
  }
}

test('a second tab says the game is open in another and plays once that one has closed', async () => {
  const find = ['wait 3', ...PAST_FIRST_LAUNCH, 'sky station3', MOOSE_LOOK, 'wait 3', 'expect event OnConstellationFound'];
  const first = await openGame(session.browser, session.url, { run: { script: find } });
  await tapStart(first.page);
  await scriptOutcome(first.trace, find, 60000);
  const found = first.trace.records.find(isEvent('OnConstellationFound'));
  await first.trace.waitFor((r) => r.kind === 'save' && r.op === 'write' && r.frame >= found.frame, 5000, 'save after the find');

  const count = huntCountScript(1);
  const tabs = [];
  for (const [language, words] of [['fr-FR', /déjà ouvert dans un autre onglet/], ['en-GB', /already open in another tab/]]) {
    const tab = await openGame(session.browser, session.url, { run: { script: count }, beforeLoad: phone(language) });
    await startPanelText(tab.page, words);
    tabs.push(tab);
  }
  // A tap there starts nothing, and that tab's game never ran: no save was read or written.
  await tabs[0].page.bringToFront();
  await tabs[0].page.tap('#start');
  await sleep(1000);
  await startPanelText(tabs[0].page, /déjà ouvert/, 1000);
  await tabs[0].page.screenshot({ path: path.join(outputDir('tabs'), 'open-elsewhere-fr.png') });
  for (const tab of tabs) assert.deepEqual(tab.trace.records.filter((r) => r.kind === 'save'), []);

  // The first tab closes: one of the others takes the storage, reloads and plays
  // with the first tab's find; the last one still says the game is open elsewhere.
  await first.page.close();
  const until = Date.now() + 30000;
  let player = null;
  while (!player && Date.now() < until) {
    for (const tab of tabs) {
      const waiting = await tab.page.evaluate(() => /Tap to start|Touchez pour commencer/.test(document.getElementById('start-hint').textContent))
        .catch(() => false);  // a tab in the middle of its reload
      if (waiting) player = tab;
    }
    await sleep(200);
  }
  assert.ok(player, 'no tab started once the first had closed');
  await player.page.bringToFront();
  await tapStart(player.page);
  await scriptOutcome(player.trace, count, 60000);
  const other = tabs.find((t) => t !== player);
  await startPanelText(other.page, /déjà ouvert|already open/);
  assert.deepEqual(other.trace.records.filter((r) => r.kind === 'save'), []);
  for (const tab of tabs) await tab.page.close();
});

// The page's own words are the game's terms in the game's language: a French
// browser gets them in French, the game too; a run given --lang en stays English.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { isScreenShown, openGame, scriptOutcome, tapStart } from './lib/game.mjs';
import { ROOT } from './lib/paths.mjs';
import { useBrowserSession } from './lib/session.mjs';

const session = useBrowserSession();
const terms = (aCode) => JSON.parse(fs.readFileSync(path.join(ROOT, 'content', 'loc', `${aCode}.json`), 'utf8')).terms;

const frenchBrowser = (aPage) => aPage.evaluateOnNewDocument(() => {
  Object.defineProperty(navigator, 'language', { get: () => 'fr-FR' });
  Object.defineProperty(navigator, 'languages', { get: () => ['fr-FR', 'fr'] });
});
const hintReads = (aPage, aText) => aPage.waitForFunction(
  (aWanted) => document.getElementById('start-hint').textContent === aWanted, { timeout: 60000 }, aText);

test('a French browser gets the page\'s words and the game in French', async () => {
  const fr = terms('fr');
  const script = ['wait 5', 'expect text MainMenu/Panel/BtnDadIvuvQRCode/Label ' + fr['Localization/mainMenu_btnScan']];
  const { page, trace } = await openGame(session.browser, session.url, { beforeLoad: frenchBrowser, run: { script } });
  assert.equal(await page.$eval('#start-title', (e) => e.textContent), fr['Localization/generic_gameName']);
  await hintReads(page, fr['Localization/page_tapToStart']);
  await tapStart(page);
  // No motion sensors in a headless browser: the page says so, in French.
  await page.waitForFunction(() => document.getElementById('message').classList.contains('shown'), { timeout: 30000 });
  const message = await page.$eval('#message', (e) => e.textContent);
  assert.ok(message.includes(fr['Localization/page_motionSensorsNotFound']), message);
  await trace.waitFor(isScreenShown('MainMenu'), 30000, 'main menu');
  await scriptOutcome(trace, script, 30000);
  await page.close();
});

test('the game\'s language, when the run gives one, wins over the browser\'s', async () => {
  const en = terms('en');
  const script = ['wait 5', 'expect text MainMenu/Panel/BtnDadIvuvQRCode/Label ' + en['Localization/mainMenu_btnScan']];
  const { page, trace } = await openGame(session.browser, session.url,
    { beforeLoad: frenchBrowser, run: { script, args: ['--lang', 'en'] } });
  await hintReads(page, en['Localization/page_tapToStart']);
  await tapStart(page);
  await trace.waitFor(isScreenShown('MainMenu'), 30000, 'main menu');
  await scriptOutcome(trace, script, 30000);
  await page.close();
});

// The page boots in chromium, shows the title, then the main menu, and draws it.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { COLLECTION_COUNT, inSantaWindow, isScreenShown, openGame, scriptOutcome, sleep, tapStart } from './lib/game.mjs';
import { outputDir } from './lib/paths.mjs';
import { greyLevels } from './lib/picture.mjs';
import { useBrowserSession } from './lib/session.mjs';

const session = useBrowserSession();

test('the page reaches the main menu and draws it', async () => {
  // Santa Claus counts towards the collection only in his days.
  const script = ['wait 3', `expect text ${COLLECTION_COUNT} 0/${inSantaWindow() ? 21 : 20}`];
  const { page, trace, errors } = await openGame(session.browser, session.url, { run: { script } });
  await tapStart(page);
  await trace.waitFor(isScreenShown('TitleLoading'), 30000, 'title screen');
  await trace.waitFor(isScreenShown('MainMenu'), 30000, 'main menu');
  await scriptOutcome(trace, script, 30000);
  await sleep(500);  // the menu's opening transition
  const shot = path.join(outputDir('load'), 'main-menu.png');
  await page.screenshot({ path: shot });
  assert.ok(greyLevels(shot) > 40, `${shot} looks blank`);
  const saves = trace.records.filter((r) => r.kind === 'save');
  assert.ok(saves.some((r) => r.op === 'fresh'), 'a first run starts a fresh save');
  assert.deepEqual(errors, [], 'no script error on the page');
  await page.close();
});

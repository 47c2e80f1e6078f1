// A venue's own settings without a rebuild: the venue.json served beside the
// page takes the place of the built-in one, so another venue's station codes
// open its stations and the built-in venue's codes are invalid there; a bad
// served file is named on the page and the built-in venue plays on. On a
// phone (390x844 at density 2, touch only); the codes are shown to the camera.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { HUNT_ADDRESS, PAST_FIRST_LAUNCH, isEvent, openGame, scriptOutcome, tapStart } from './lib/game.mjs';
import { ROOT } from './lib/paths.mjs';
import { useBrowserSession } from './lib/session.mjs';

const session = useBrowserSession();
const PHONE = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const BUILT_IN = JSON.parse(fs.readFileSync(path.join(ROOT, 'content', 'venue.json'), 'utf8'));
const OTHER_ADDRESS = 'https://other-venue.example/hunt';

// Past the first launch, then the scan screen shown a code: aOpens says whether it opens a hunt.
const scanScript = (aCode, aOpens) => ['wait 3', ...PAST_FIRST_LAUNCH, 'show DadIvuvQRCode', 'wait 1', `camera qr ${aCode}`,
  'wait 4', aOpens ? 'expect screen HUDCollectionMenu' : 'expect screen InvalidQRCodePopUp'];

// A first visit of the page served aVenue (text) as venue.json, running aScript; resolves to
// the tab. With aSays, the page's message must match it once the game has started.
async function visit(aVenue, aScript, aSays = null) {
  session.server.files.set('/venue.json', aVenue);
  const context = await session.browser.createBrowserContext();
  const tab = await openGame(context, session.url, { run: { script: aScript }, beforeLoad: (p) => p.setViewport(PHONE) });
  await tapStart(tab.page);
  if (aSays) {
    await tab.page.waitForFunction((aSource) => new RegExp(aSource).test(document.getElementById('message').textContent),
      { timeout: 20000 }, aSays.source).catch(async () => {
      const shown = await tab.page.evaluate(() => document.getElementById('message').textContent);
      throw new Error(`the page's message does not say ${aSays}: "${shown}"`);
    });
  }
  await scriptOutcome(tab.trace, aScript, 60000).catch((e) => { throw new Error(`${e.message}\n${tab.trace.lines.slice(-10).join('\n')}`); });
  return { ...tab, context };
}

test('a served venue.json with another venue address is the venue the page plays', async (t) => {
  const other = JSON.stringify({ ...BUILT_IN, venueAddress: OTHER_ADDRESS });
  try {
    await t.test('its codes open its stations', async () => {
      const tab = await visit(other, scanScript(`${OTHER_ADDRESS}?station5`, true));
      const sky = await tab.trace.waitFor(isEvent('OnSkyStationCreated'), 5000, 'station sky');
      assert.deepEqual(sky.args, [{ station: 'station5' }]);
      assert.deepEqual(tab.errors, []);
      await tab.context.close();
    });
    await t.test('the built-in venue\'s codes are invalid codes', async () => {
      const tab = await visit(other, scanScript(`${HUNT_ADDRESS}?station3`, false));
      assert.deepEqual(tab.errors, []);
      await tab.context.close();
    });
  } finally {
    session.server.files.clear();
  }
});

test('a bad served venue.json is named on the page and the built-in venue is used', async (t) => {
  const cases = [
    { name: 'not JSON', text: '{"venueAddress": ', says: /venue\.json \(served beside the page\).*the built-in venue is used/ },
    { name: 'an address that is not https', text: JSON.stringify({ ...BUILT_IN, venueAddress: 'http://other-venue.example/hunt' }),
      says: /"venueAddress".*the built-in venue is used/ },
  ];
  try {
    for (const c of cases) {
      await t.test(c.name, async () => {
        const tab = await visit(c.text, scanScript(`${HUNT_ADDRESS}?station3`, true), c.says);
        const sky = await tab.trace.waitFor(isEvent('OnSkyStationCreated'), 5000, 'station sky');
        assert.deepEqual(sky.args, [{ station: 'station3' }]);
        assert.deepEqual(tab.errors, []);
        await tab.context.close();
      });
    }
  } finally {
    session.server.files.clear();
  }
});

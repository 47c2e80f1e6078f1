// One test file's browser session: the built page served on the loopback
// address and one chromium for every test of the file.
import { after, before } from 'node:test';
import { launchChromium } from './chromium.mjs';
import { findPageDir } from './paths.mjs';
import { serve } from './server.mjs';

// Registers before/after hooks; the returned object fills in once they have run.
export function useBrowserSession(aOptions = {}) {
  const session = { url: null, browser: null, server: null, pageDir: null };
  let chromium = null;
  before(async () => {
    session.pageDir = findPageDir();
    if (!session.pageDir) throw new Error('no built page: run scripts/web --build-only first');
    session.server = await serve(session.pageDir);
    session.url = session.server.url;
    const options = typeof aOptions === 'function' ? await aOptions() : aOptions;
    chromium = await launchChromium(options);
    session.browser = chromium.browser;
  });
  after(async () => {
    await chromium?.close();
    await session.server?.close();
  });
  return session;
}

// The page hands over a code's own text, as the desktop does: a code whose
// bytes start with a byte-order mark and carry control characters (NUL, SOH,
// ESC, DEL, tab, CR, LF; tests/data/qr_control_bom.png) comes out byte for
// byte, not with the characters named or the mark dropped, in the page's
// camera and in `skyhunt decode`.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { PAST_FIRST_LAUNCH, openGame, tapStart, uprightPhone } from './lib/game.mjs';
import { decodeOnDesktop, scratchDir } from './lib/native.mjs';
import { ROOT, outputDir } from './lib/paths.mjs';
import { useBrowserSession } from './lib/session.mjs';
import { cameraFrame, readPngGrey, writeY4m } from './lib/y4m.mjs';

const TEXT = '\ufeffBear\u0000\u0001\u001b[1m\u007f\tnight\r\n';
const PICTURE = path.join(ROOT, 'tests', 'data', 'qr_control_bom.png');

const out = outputDir('qr_text');
const session = useBrowserSession(() => {
  const video = path.join(out, 'control-bom.y4m');
  writeY4m(video, cameraFrame(readPngGrey(fs.readFileSync(PICTURE))), 30);
  return { fakeVideo: video };
});

test('a code with a byte-order mark and control characters is handed over as its exact text', async () => {
  const tab = await openGame(session.browser, session.url, { run: { script: ['wait 3', ...PAST_FIRST_LAUNCH, 'show DadIvuvQRCode'] },
    orientation: uprightPhone(-30, 0) });
  await tapStart(tab.page);
  const read = await tab.trace.waitFor((r) => r.kind === 'qr' && r.op === 'decoded', 30000, 'decoded code');
  assert.equal(read.text, TEXT);

  const [desktop] = decodeOnDesktop([PICTURE], scratchDir());
  assert.deepEqual(desktop.texts, [TEXT]);
});

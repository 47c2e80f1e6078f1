// The page's QR reader over picture files, for bench_qr_decode: zxing-wasm's
// reader build (the npm cache's copy that scripts/web puts beside the page)
// with the page's own options, taken from web/skyhunt-page.js. One line a
// file on stdout: "<file>\t<hex of each code's bytes, space-separated>", in
// the order given, then "\tstretched" when they come from the second look.
// The bytes are judged by the caller, as the game judges what the page hands
// over. The reader is handed what the page hands it, the camera's pixels as
// RGBA: "<file>.rgba" beside the file when there (a line "WIDTH HEIGHT", then
// four bytes a pixel, the file's pixels as the game decoded them), else the
// file itself (which zxing-wasm then decodes, a cost the page never pays). As
// the page does, a picture without a code is read once more with its
// local contrast stretched by the game: "<file>.stretched" beside it when
// there, the game's stretched luminance (a line "WIDTH HEIGHT", then a byte a
// pixel), made by the caller with the game's own code.
// Usage: node --no-experimental-fetch page_qr_reader.mjs FILE... (or a list on stdin)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');

function zxingDir() {
  if (process.env.SKYHUNT_ZXING_WASM) return process.env.SKYHUNT_ZXING_WASM;
  const version = fs.readFileSync(path.join(ROOT, 'scripts', 'web'), 'utf8').match(/^ZXING_VERSION=(\S+)$/m)[1];
  const cache = path.join(process.env.XDG_CACHE_HOME || path.join(os.homedir(), '.cache'), 'skyhunt');
  return path.join(cache, `npm-zxing-wasm-${version}`, 'node_modules', 'zxing-wasm');
}

// The page's options, as the page's script writes them (an object literal of plain values).
function pageOptions() {
  const page = fs.readFileSync(path.join(ROOT, 'web', 'skyhunt-page.js'), 'utf8');
  const literal = page.match(/const QR_OPTIONS = (\{[^}]*\});/);
  if (!literal) throw new Error('web/skyhunt-page.js has no QR_OPTIONS');
  return JSON.parse(literal[1].replace(/(\w+):/g, '"$1":'));
}

const dir = zxingDir();
if (!fs.existsSync(path.join(dir, 'dist', 'reader', 'zxing_reader.wasm'))) {
  console.error(`page_qr_reader: no zxing-wasm at ${dir} (scripts/web installs it)`);
  process.exit(77);
}
const { readBarcodes, prepareZXingModule } = createRequire(import.meta.url)(path.join(dir, 'dist', 'cjs', 'reader', 'index.js'));
const wasm = fs.readFileSync(path.join(dir, 'dist', 'reader', 'zxing_reader.wasm'));
await prepareZXingModule({ overrides: { wasmBinary: wasm }, fireImmediately: true });  // loaded before the first read, as the page does
const options = pageOptions();

let files = process.argv.slice(2);
if (files.length === 0) files = fs.readFileSync(0, 'utf8').split('\n').filter(Boolean);
const valid = (aResults) => aResults.filter((r) => r.isValid && r.bytes instanceof Uint8Array).map((r) => Buffer.from(r.bytes).toString('hex'));

// A picture of raw pixels ("WIDTH HEIGHT" line, then the pixels) as the page
// hands it to the reader: RGBA, a grey picture's bytes copied to R, G and B.
function rawPicture(aFile, aBytesPerPixel) {
  if (!fs.existsSync(aFile)) return null;
  const bytes = fs.readFileSync(aFile);
  const newline = bytes.indexOf(10);
  const [width, height] = bytes.subarray(0, newline).toString('latin1').split(' ').map(Number);
  const pixels = bytes.subarray(newline + 1);
  if (aBytesPerPixel === 4) return { data: new Uint8ClampedArray(pixels), width, height };
  const data = new Uint8ClampedArray(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    data[i * 4] = data[i * 4 + 1] = data[i * 4 + 2] = pixels[i];
    data[i * 4 + 3] = 255;
  }
  return { data, width, height };
}

// The reader's own time over all files (CPU and wall clock, seconds): what a
// phone pays a picture, without node's start, the module's load and the files.
let cpu = 0, wall = 0;
async function timedRead(aPicture) {
  const cpuStart = process.cpuUsage(), wallStart = performance.now();
  const results = await readBarcodes(aPicture, options);
  const used = process.cpuUsage(cpuStart);
  cpu += (used.user + used.system) / 1e6;
  wall += (performance.now() - wallStart) / 1e3;
  return results;
}

for (const file of files) {
  let codes = [], second = false;
  try {
    const picture = rawPicture(`${file}.rgba`, 4) || new Uint8Array(fs.readFileSync(file));
    codes = valid(await timedRead(picture));
    const stretched = codes.length === 0 ? rawPicture(`${file}.stretched`, 1) : null;
    if (stretched) {
      codes = valid(await timedRead(stretched));
      second = true;
    }
  } catch (e) {
    console.error(`page_qr_reader: ${file}: ${e.message}`);
  }
  process.stdout.write(`${file}\t${codes.join(' ')}${second ? '\tstretched' : ''}\n`);
}
process.stdout.write(`reading\t${cpu}\t${wall}\n`);

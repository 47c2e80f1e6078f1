#!/usr/bin/env node
// The built page's offline part, made after everything else is in place:
// its icons (the game's own logo on its night sky, as `skyhunt art` draws
// them), its web app manifest, and its service worker with the build id and
// every file's SHA-256 written in. The build id is a digest of the files, so
// any changed file makes a new build and an unchanged page keeps its id.
//
// Usage: scripts/web-offline.mjs PAGE_DIR ART_DIR
//   ART_DIR holds the PNG files of `skyhunt art --out ART_DIR`.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const THEME = '#050a1e';  // the page's background and theme colour (web/index.html)
const NAME = 'Sky Hunt';
// What the service worker keeps besides the icons: the page, the game and its data, the QR reader.
const PAGE_FILES = ['index.html', 'skyhunt-page.js', 'skyhunt-page.css', 'skyhunt.js', 'skyhunt.wasm', 'skyhunt.data',
  'skyhunt.webmanifest', 'zxing/zxing-reader.js', 'zxing/zxing_reader.wasm'];
// The icons phones ask for: 192 and 512 pixels, and maskable ones (the logo inside the middle 80%).
const ICONS = [
  { file: 'icons/icon-192.png', size: 192, logoShare: 1, purpose: 'any' },
  { file: 'icons/icon-512.png', size: 512, logoShare: 1, purpose: 'any' },
  { file: 'icons/icon-maskable-192.png', size: 192, logoShare: 0.72, purpose: 'maskable' },
  { file: 'icons/icon-maskable-512.png', size: 512, logoShare: 0.72, purpose: 'maskable' },
];

// ---- PNG: 8-bit, non-interlaced RGB or RGBA in (as RGBA), opaque RGB out.
function readPng(aFile) {
  const bytes = fs.readFileSync(aFile);
  if (bytes.subarray(0, 8).toString('hex') !== '89504e470d0a1a0a') throw new Error(`${aFile} is not a PNG file`);
  let width = 0, height = 0, depth = 0, colour = 0, interlace = 0;
  const idat = [];
  for (let at = 8; at + 8 <= bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const data = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') [width, height, depth, colour, interlace] = [data.readUInt32BE(0), data.readUInt32BE(4), data[8], data[9], data[12]];
    else if (type === 'IDAT') idat.push(data);
    else if (type === 'IEND') break;
    at += 12 + length;
  }
  const channels = { 2: 3, 6: 4 }[colour];
  if (depth !== 8 || !channels || interlace) throw new Error(`${aFile}: unsupported PNG (depth ${depth}, colour type ${colour})`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? rows[y * stride + i - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + i] : 0;
      const c = y > 0 && i >= channels ? rows[(y - 1) * stride + i - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rows[y * stride + i] = (line[i] + predicted) & 0xff;
    }
  }
  const rgba = new Float64Array(width * height * 4);
  for (let p = 0; p < width * height; ++p) {
    for (let k = 0; k < 3; ++k) rgba[p * 4 + k] = rows[p * channels + k];
    rgba[p * 4 + 3] = channels === 4 ? rows[p * channels + 3] : 255;
  }
  return { width, height, rgba };
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(aBytes) {
  let c = 0xffffffff;
  for (const b of aBytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function writePng(aFile, aPicture) {
  const { width, height, rgba } = aPicture;
  const chunk = (aType, aData) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(aData.length, 0);
    head.write(aType, 4, 'latin1');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), aData])), 0);
    return Buffer.concat([head, aData, crc]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8;
  ihdr[9] = 2;  // RGB: an icon is opaque
  const stride = width * 3;
  const pixels = new Uint8Array(width * height * 3);
  for (let p = 0; p < width * height; ++p)
    for (let k = 0; k < 3; ++k) pixels[p * 3 + k] = Math.max(0, Math.min(255, Math.round(rgba[p * 4 + k])));
  // Every row with the Paeth filter: a smooth sky packs far smaller so.
  const rows = Buffer.alloc((stride + 1) * height);
  for (let y = 0; y < height; ++y) {
    rows[y * (stride + 1)] = 4;
    for (let i = 0; i < stride; ++i) {
      const a = i >= 3 ? pixels[y * stride + i - 3] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const c = y > 0 && i >= 3 ? pixels[(y - 1) * stride + i - 3] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      rows[y * (stride + 1) + 1 + i] = (pixels[y * stride + i] - (pa <= pb && pa <= pc ? a : pb <= pc ? b : c)) & 0xff;
    }
  }
  fs.mkdirSync(path.dirname(aFile), { recursive: true });
  fs.writeFileSync(aFile, Buffer.concat([Buffer.from('89504e470d0a1a0a', 'hex'), chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(rows, { level: 9 })), chunk('IEND', Buffer.alloc(0))]));
}

// The square aSide x aSide of aPicture at (aLeft, aTop) averaged down (or sampled up) to aSize x aSize,
// colours weighted by their alpha.
function squareAt(aPicture, aLeft, aTop, aSide, aSize) {
  const out = new Float64Array(aSize * aSize * 4);
  const SUB = 4;  // samples a side per output pixel
  for (let y = 0; y < aSize; ++y)
    for (let x = 0; x < aSize; ++x) {
      const sum = [0, 0, 0, 0];
      for (let sy = 0; sy < SUB; ++sy)
        for (let sx = 0; sx < SUB; ++sx) {
          const px = Math.min(aPicture.width - 1, Math.floor(aLeft + ((x + (sx + 0.5) / SUB) * aSide) / aSize));
          const py = Math.min(aPicture.height - 1, Math.floor(aTop + ((y + (sy + 0.5) / SUB) * aSide) / aSize));
          const at = (py * aPicture.width + px) * 4, alpha = aPicture.rgba[at + 3];
          for (let k = 0; k < 3; ++k) sum[k] += aPicture.rgba[at + k] * alpha;
          sum[3] += alpha;
        }
      const o = (y * aSize + x) * 4;
      for (let k = 0; k < 3; ++k) out[o + k] = sum[3] > 0 ? sum[k] / sum[3] : 0;
      out[o + 3] = sum[3] / (SUB * SUB);
    }
  return { width: aSize, height: aSize, rgba: out };
}

// aTop drawn over aBottom at (aLeft, aTopY), alpha blended; aBottom is opaque.
function drawOver(aBottom, aTop, aLeft, aTopY) {
  for (let y = 0; y < aTop.height; ++y)
    for (let x = 0; x < aTop.width; ++x) {
      const t = (y * aTop.width + x) * 4, b = ((aTopY + y) * aBottom.width + aLeft + x) * 4;
      const alpha = aTop.rgba[t + 3] / 255;
      for (let k = 0; k < 3; ++k) aBottom.rgba[b + k] = aTop.rgba[t + k] * alpha + aBottom.rgba[b + k] * (1 - alpha);
    }
}

function makeIcons(aPageDir, aArtDir) {
  const sky = readPng(path.join(aArtDir, 'ui_background_sky.png'));
  const logo = readPng(path.join(aArtDir, 'ui_logo.png'));
  const skySide = Math.min(sky.width, sky.height);
  for (const icon of ICONS) {
    const picture = squareAt(sky, (sky.width - skySide) / 2, (sky.height - skySide) / 2, skySide, icon.size);
    const logoSize = Math.round(icon.size * icon.logoShare);
    const offset = Math.floor((icon.size - logoSize) / 2);
    drawOver(picture, squareAt(logo, 0, 0, Math.min(logo.width, logo.height), logoSize), offset, offset);
    writePng(path.join(aPageDir, icon.file), picture);
  }
}

function writeManifest(aPageDir) {
  const manifest = {
    name: NAME,
    short_name: NAME,
    start_url: './',
    scope: './',
    display: 'standalone',
    orientation: 'portrait',
    background_color: THEME,
    theme_color: THEME,
    icons: ICONS.map((i) => ({ src: i.file, sizes: `${i.size}x${i.size}`, type: 'image/png', purpose: i.purpose })),
  };
  fs.writeFileSync(path.join(aPageDir, 'skyhunt.webmanifest'), JSON.stringify(manifest, null, 2) + '\n');
}

// The service worker of web/ (copied into the page) with this build's id and digests written in.
function writeServiceWorker(aPageDir) {
  const files = {};
  for (const file of [...PAGE_FILES, ...ICONS.map((i) => i.file)].sort()) {
    const full = path.join(aPageDir, file);
    if (!fs.existsSync(full)) throw new Error(`${full} is missing: the page is not fully built`);
    files[file] = crypto.createHash('sha256').update(fs.readFileSync(full)).digest('hex');
  }
  const build = crypto.createHash('sha256').update(JSON.stringify(files)).digest('hex').slice(0, 16);
  const source = path.join(path.dirname(new URL(import.meta.url).pathname), '..', 'web', 'skyhunt-sw.js');
  const template = fs.readFileSync(source, 'utf8');
  if (!template.includes('@SKYHUNT_BUILD@') || !template.includes('@SKYHUNT_FILES@'))
    throw new Error(`${source} has lost its @SKYHUNT_BUILD@ or @SKYHUNT_FILES@ place`);
  const worker = template.replace('@SKYHUNT_BUILD@', build).replace('@SKYHUNT_FILES@', JSON.stringify(files));
  fs.writeFileSync(path.join(aPageDir, 'skyhunt-sw.js'), worker);
  return build;
}

const [pageDir, artDir] = process.argv.slice(2);
if (!pageDir || !artDir) {
  console.error('usage: scripts/web-offline.mjs PAGE_DIR ART_DIR');
  process.exit(2);
}
makeIcons(pageDir, artDir);
writeManifest(pageDir);
console.log(writeServiceWorker(pageDir));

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
import { decodePng, encodePng } from '../tools/png.mjs';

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

// ---- PNG: 8-bit RGB or RGBA in (as RGBA), opaque RGB out.
function readPng(aFile) {
  const { width, height, colour, channels, samples } = decodePng(fs.readFileSync(aFile));
  if (colour !== 2 && colour !== 6) throw new Error(`${aFile}: an icon's picture must be RGB or RGBA, not colour type ${colour}`);
  const rgba = new Float64Array(width * height * 4);
  for (let p = 0; p < width * height; ++p) {
    for (let k = 0; k < 3; ++k) rgba[p * 4 + k] = samples[p * channels + k];
    rgba[p * 4 + 3] = channels === 4 ? samples[p * channels + 3] : 255;
  }
  return { width, height, rgba };
}

function writePng(aFile, aPicture) {
  const { width, height, rgba } = aPicture;
  const pixels = Buffer.alloc(width * height * 3);
  for (let p = 0; p < width * height; ++p)
    for (let k = 0; k < 3; ++k) pixels[p * 3 + k] = Math.max(0, Math.min(255, Math.round(rgba[p * 4 + k])));
  fs.mkdirSync(path.dirname(aFile), { recursive: true });
  // RGB, an icon being opaque; the Paeth filter packs a smooth sky far smaller.
  fs.writeFileSync(aFile, encodePng(width, height, 2, pixels, { paeth: true, level: 9 }));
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

// The page's figures: its download (gzip), a first visit and a repeat visit
// (from the offline copy), and on a phone's screen (390x844 CSS pixels) at
// densities 1 and 3 with the processor slowed 4x: the time from navigation to
// the main menu and the frame times of station 9's sky with the HUD, drawn with
// WebGL (SwiftShader's here) and in software (a browser without WebGL), beside
// the desktop's software renderer in the same run. Run by scripts/bench
// (through tests/browser/run --bench).
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launchChromium } from '../../tests/browser/lib/chromium.mjs';
import { PAST_FIRST_LAUNCH, isScreenShown, openGame, sleep, tapStart } from '../../tests/browser/lib/game.mjs';
import { scratchDir } from '../../tests/browser/lib/native.mjs';
import { readPngGrey } from '../../tests/browser/lib/y4m.mjs';
import { ROOT, findNativeGame, findPageDir } from '../../tests/browser/lib/paths.mjs';
import { serve } from '../../tests/browser/lib/server.mjs';

const TITLE_WAIT_MS = 2000;
const SIZE_TARGET = 4 * 1024 * 1024;
const STARTUP_TARGET_MS = 3000;
const STARTUP_RUNS = 5;
const SLOWDOWN = 4;
const FRAME_TARGET_MS = 1000 / 30;  // the game runs at 30 frames a second
const WORK_TARGET_MS = 20;  // a hunt frame's work at its 95th percentile
const DENSITIES = [1, 3];
// WebGL's cost at each density (the canvas follows the screen's up to 2 with WebGL, 1.5 in software).
const WEBGL_DENSITIES = [1, 2, 3];
const phone = (aDensity) => ({ width: 390, height: 844, deviceScaleFactor: aDensity, isMobile: true, hasTouch: true });
// The same run in both builds: station 9's hunt opened as a player opens it, then a full turn.
const SKY_SCRIPT = [...huntScript('station9'), 'look 30 0 0', 'look 30 180 5', 'look 30 359 5'];

// A player's way to a station's hunt: past the first launch, the scan screen, the station's
// code (the venue's address and the station), the hunt's HUD.
function huntScript(aStation) {
  const venue = JSON.parse(fs.readFileSync(path.join(ROOT, 'content', 'venue.json'), 'utf8')).venueAddress;
  return ['wait 3', ...PAST_FIRST_LAUNCH, 'show DadIvuvQRCode', 'wait 1', `camera qr ${venue}?${aStation}`, 'wait 4',
    'expect screen HUDCollectionMenu'];
}

// Throws unless aShot (a PNG of the game's frame) shows the sky: over the screen's middle band,
// between the HUD's bars, most points must differ clearly from the menus' background picture
// (which covers the sky when the hunt is opened past the scan screen) stretched over the screen.
function checkSkyShown(aShot) {
  const exe = findNativeGame();
  if (!exe) throw new Error('the sky check needs the native game (for the menus\' background picture)');
  const art = scratchDir('skyhunt-bench-art-');
  const run = spawnSync(exe, ['art', '--out', art, '--content', path.join(ROOT, 'content')], { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`skyhunt art failed: ${run.stderr}`);
  const background = readPngGrey(fs.readFileSync(path.join(art, 'ui_background.png')));
  fs.rmSync(art, { recursive: true, force: true });
  const shot = readPngGrey(Buffer.from(aShot));
  let points = 0, differing = 0;
  for (let y = Math.floor(shot.height * 0.3); y < shot.height * 0.6; y += 8)
    for (let x = Math.floor(shot.width * 0.1); x < shot.width * 0.9; x += 8) {
      const behind = background.grey[Math.floor((y * background.height) / shot.height) * background.width +
        Math.floor((x * background.width) / shot.width)];
      ++points;
      if (Math.abs(shot.grey[y * shot.width + x] - behind) > 8) ++differing;
    }
  if (differing * 2 < points)
    throw new Error(`the sky is not on screen: ${differing} of ${points} points differ from the menus' background`);
  return { points, differing };
}

const kb = (aBytes) => `${(aBytes / 1024).toFixed(0)} KB`;
const ms = (aValue) => `${aValue.toFixed(2)} ms`;
const quantile = (aSorted, aShare) => aSorted[Math.min(aSorted.length - 1, Math.floor(aShare * aSorted.length))];

// Every file of the page (the QR reader's wasm is fetched at the start tap), raw and
// gzipped (level 9, as a server would send it); aFetched marks what the run fetched.
function downloadSize(aPageDir, aFetched) {
  const rows = [];
  const walk = (aDir) => {
    for (const e of fs.readdirSync(aDir, { withFileTypes: true })) {
      const file = path.join(aDir, e.name);
      if (e.isDirectory()) walk(file);
      else rows.push({ file: '/' + path.relative(aPageDir, file), bytes: fs.readFileSync(file) });
    }
  };
  walk(aPageDir);
  rows.sort((a, b) => a.file.localeCompare(b.file));
  for (const r of rows) {
    r.raw = r.bytes.length;
    r.gzip = zlib.gzipSync(r.bytes, { level: 9 }).length;
  }
  const total = rows.reduce((s, r) => s + r.gzip, 0);
  const loaded = new Set([...aFetched.keys()].map((u) => (u.endsWith('/') ? `${u}index.html` : u)));
  console.log('== download (every file of the page; * fetched in this run)');
  for (const r of rows)
    console.log(`  ${loaded.has(r.file) ? '*' : ' '} ${r.file.padEnd(38)} ${kb(r.raw).padStart(9)} raw ${kb(r.gzip).padStart(9)} gzip`);
  console.log(`  total gzip ${kb(total)} (target at most ${kb(SIZE_TARGET)}): ${total <= SIZE_TARGET ? 'met' : 'MISSED'}`);
  return total;
}

// Navigation to the main menu (through the start tap, taken as soon as the
// page takes it) in aContext's tab; resolves to the milliseconds it took.
async function visitToMenu(aContext, aUrl, aDensity, aSlowdown) {
  const start = Date.now();
  const { page, trace } = await openGame(aContext, aUrl, {
    cpuSlowdown: aSlowdown, waitUntil: 'domcontentloaded', beforeLoad: (p) => p.setViewport(phone(aDensity)),
  });
  await tapStart(page);
  // On screen means shown and no longer under the title (which hides on its own delay).
  await trace.waitFor(isScreenShown('MainMenu'), 60000, 'main menu');
  await trace.waitFor((r) => r.kind === 'screen' && r.op === 'hide' && r.id === 'TitleLoading', 60000, 'the title hidden');
  const took = Date.now() - start;
  await page.close();
  return took;
}

// Navigation to the main menu in a fresh context each run (a first visit).
async function startup(aBrowser, aUrl, aDensity, aSlowdown = SLOWDOWN, aRuns = STARTUP_RUNS) {
  const times = [];
  for (let i = 0; i < aRuns; ++i) {
    const context = await aBrowser.createBrowserContext();
    times.push(await visitToMenu(context, aUrl, aDensity, aSlowdown));
    await context.close();
  }
  times.sort((a, b) => a - b);
  const median = quantile(times, 0.5);
  const beyond = median - TITLE_WAIT_MS;
  const verdict = aSlowdown === SLOWDOWN ? ` (target at most ${STARTUP_TARGET_MS} ms): ${beyond <= STARTUP_TARGET_MS ? 'met' : 'MISSED'}` : '';
  console.log(`  density ${aDensity}, CPU slowed ${aSlowdown}x: runs ${times.map((t) => `${t} ms`).join(', ')}`);
  console.log(`    median ${median} ms: ${beyond} ms beyond the title's ${TITLE_WAIT_MS} ms wait${verdict}`);
  return median;
}

// A first visit and a repeat visit of one visitor (one context), at density 3 and
// full speed: the time to the main menu, and what reached the server.
async function visits(aBrowser, aServer) {
  const context = await aBrowser.createBrowserContext();
  const rows = [];
  for (const name of ['first visit', 'repeat visit']) {
    const [bytes, requests] = [aServer.bytes, aServer.requests];
    const took = await visitToMenu(context, aServer.url, 3, 1);
    // The offline copy is made after the first visit's page has loaded: let it finish.
    if (name === 'first visit') await sleep(3000);
    rows.push({ name, took, bytes: aServer.bytes - bytes, requests: aServer.requests - requests });
  }
  await context.close();
  console.log('== visits of one visitor (density 3, full speed; the bytes are uncompressed, as the test server sends them)');
  for (const r of rows)
    console.log(`  ${r.name.padEnd(13)} ${String(r.took).padStart(6)} ms to the main menu, ${r.requests} requests, ${kb(r.bytes)} from the server`);
}

// Each animation frame callback (the game's frame) over the sky script in the
// page at aDensity, the processor slowed 4x: its work and the time since the last.
async function browserFrames(aBrowser, aUrl, aDensity) {
  const canvasLine = (aTrace) => aTrace.lines.find((l) => l.includes('window: drawing with')) || 'no renderer line';
  const countFrameWork = (aPage) => aPage.evaluateOnNewDocument(() => {
    const raf = window.requestAnimationFrame.bind(window);
    globalThis.skyhuntFrames = { work: [], interval: [], last: 0 };
    window.requestAnimationFrame = (aCallback) => raf((aTime) => {
      const frames = globalThis.skyhuntFrames;
      const begin = performance.now();
      aCallback(aTime);
      frames.work.push(performance.now() - begin);
      if (frames.last) frames.interval.push(begin - frames.last);
      frames.last = begin;
    });
  });
  const context = await aBrowser.createBrowserContext();
  const { page: game, trace } = await openGame(context, aUrl, {
    run: { script: SKY_SCRIPT }, cpuSlowdown: SLOWDOWN,
    beforeLoad: async (p) => { await p.setViewport(phone(aDensity)); await countFrameWork(p); },
  });
  await tapStart(game);
  // The sky's part of the script: from the hunt's HUD on.
  await trace.waitFor(isScreenShown('HUDCollectionMenu'), 60000, 'the hunt');
  await game.evaluate(() => { const f = globalThis.skyhuntFrames; f.work = []; f.interval = []; f.last = 0; });
  await trace.waitFor((r) => r.kind === 'script' && r.line === SKY_SCRIPT.length, 120000, 'end of the sky script');
  const { work, interval } = await game.evaluate(() => globalThis.skyhuntFrames);
  const canvas = await game.evaluate(() => `${document.getElementById('canvas').width}x${document.getElementById('canvas').height}`);
  const sky = checkSkyShown(await game.screenshot());
  console.log(`  ${canvasLine(trace)}; canvas ${canvas}`);
  console.log(`  the sky on screen: ${sky.differing} of ${sky.points} points differ from the menus' background`);
  await context.close();
  const figures = (aValues) => {
    const sorted = aValues.sort((a, b) => a - b);
    return { median: quantile(sorted, 0.5), p95: quantile(sorted, 0.95), p99: quantile(sorted, 0.99) };
  };
  return { frames: work.length, work: figures(work), interval: figures(interval) };
}

// The same script in the desktop program's window (SDL's software renderer) under Xvfb.
function desktopFrames() {
  const exe = findNativeGame();
  if (!exe) return null;
  const home = scratchDir('skyhunt-bench-');
  const script = path.join(home, 'sky.txt');
  fs.writeFileSync(script, [...SKY_SCRIPT, 'quit'].join('\n') + '\n');
  const env = { ...process.env, XDG_CONFIG_HOME: path.join(home, 'config'), XDG_DATA_HOME: path.join(home, 'data') };
  const run = spawnSync('xvfb-run', ['-a', '-s', '-screen 0 1280x1024x24', exe, 'play', '--script', script,
    '--frame-stats', '--render-driver', 'software', '--content', path.join(ROOT, 'content')],
  { env, encoding: 'utf8', timeout: 120000 });
  fs.rmSync(home, { recursive: true, force: true });
  const line = /frame work: (\d+) frames, median ([\d.]+) ms, p99 ([\d.]+) ms/.exec(run.stderr || '');
  if (!line) {
    console.log(`  desktop run gave no frame figures (status ${run.status}): ${(run.stderr || '').slice(-300)}`);
    return null;
  }
  return { frames: Number(line[1]), median: Number(line[2]), p99: Number(line[3]) };
}

async function main() {
  const pageDir = findPageDir();
  if (!pageDir) throw new Error('no built page: run scripts/web --build-only first');
  const server = await serve(pageDir);
  const { browser, close } = await launchChromium();
  try {
    console.log('== navigation to the main menu on a phone\'s screen (390x844), a first visit each run');
    await startup(browser, server.url, 3, 1, 1);  // for comparison: this machine's full speed
    for (const density of DENSITIES) await startup(browser, server.url, density);
    await visits(browser, server);
    downloadSize(pageDir, server.served);
    console.log(`== frames of station 9's sky with the HUD (390x844, CPU slowed ${SLOWDOWN}x; the same script in the desktop run)`);
    // The browser without WebGL: the page's software fallback.
    const noWebGl = await launchChromium({ extraArgs: ['--disable-webgl'] });
    const web = {};
    try {
      for (const [renderer, on, densities] of [['WebGL', browser, WEBGL_DENSITIES], ['software', noWebGl.browser, DENSITIES]]) {
        for (const density of densities) {
          const frames = await browserFrames(on, server.url, density);
          if (renderer === 'software') web[density] = frames;
          const p95 = frames.interval.p95;
          console.log(`  ${renderer}, density ${density}: ${frames.frames} frames; work median ${ms(frames.work.median)}, ` +
            `p95 ${ms(frames.work.p95)} (target at most ${ms(WORK_TARGET_MS)}): ${frames.work.p95 <= WORK_TARGET_MS ? 'met' : 'MISSED'}, ` +
            `p99 ${ms(frames.work.p99)}; frame time median ${ms(frames.interval.median)}, p95 ${ms(p95)} ` +
            `(target at most ${ms(FRAME_TARGET_MS)}): ${p95 <= FRAME_TARGET_MS ? 'met' : 'MISSED'}`);
        }
      }
    } finally {
      await noWebGl.close();
    }
    const desktop = desktopFrames();
    if (desktop) {
      const one = web[1].work;
      console.log(`  desktop software (full speed): ${desktop.frames} frames, work median ${ms(desktop.median)}, p99 ${ms(desktop.p99)}`);
      console.log(`  page in software at density 1 (4x slower) / desktop: work median x${(one.median / desktop.median).toFixed(2)}, p99 x${(one.p99 / desktop.p99).toFixed(2)}`);
    }
  } finally {
    await close();
    await server.close();
  }
}

main().catch((e) => {
  console.error(`error: ${e.message}`);
  process.exit(1);
});

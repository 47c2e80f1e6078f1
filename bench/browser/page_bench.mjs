// The page's figures: its download (gzip), the time from navigation to the main
// menu with the processor slowed 4x, and the frame work of station 9's sky with
// the HUD in headless chromium against the desktop's software renderer in the
// same run. Run by scripts/bench (through tests/browser/run --bench).
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launchChromium } from '../../tests/browser/lib/chromium.mjs';
import { PAST_FIRST_LAUNCH, isScreenShown, openGame, tapStart } from '../../tests/browser/lib/game.mjs';
import { scratchDir } from '../../tests/browser/lib/native.mjs';
import { readPngGrey } from '../../tests/browser/lib/y4m.mjs';
import { ROOT, findNativeGame, findPageDir } from '../../tests/browser/lib/paths.mjs';
import { serve } from '../../tests/browser/lib/server.mjs';

const TITLE_WAIT_MS = 2000;
const SIZE_TARGET = 4 * 1024 * 1024;
const STARTUP_TARGET_MS = 3000;
const STARTUP_RUNS = 5;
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
// gzipped (level 9, as a server would send it); aFetched marks what a load fetched.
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
  console.log('== download (every file of the page; * fetched by a load before any tap)');
  for (const r of rows)
    console.log(`  ${loaded.has(r.file) ? '*' : ' '} ${r.file.padEnd(38)} ${kb(r.raw).padStart(9)} raw ${kb(r.gzip).padStart(9)} gzip`);
  console.log(`  total gzip ${kb(total)} (target at most ${kb(SIZE_TARGET)}): ${total <= SIZE_TARGET ? 'met' : 'MISSED'}`);
  return total;
}

// Navigation to the main menu in a fresh context each run, the processor slowed 4x.
async function startup(aBrowser, aUrl, aSlowdown = 4, aRuns = STARTUP_RUNS) {
  const times = [], mains = [];
  for (let i = 0; i < aRuns; ++i) {
    const context = await aBrowser.createBrowserContext();
    const start = Date.now();
    let mainStart = 0;
    // The game's first trace line: main has run (the page has loaded and compiled everything).
    const { page, trace } = await openGame(context, aUrl, {
      cpuSlowdown: aSlowdown, waitUntil: 'domcontentloaded',
      beforeLoad: (p) => p.on('console', (m) => { if (m.text().startsWith('{"frame"')) mainStart = mainStart || Date.now(); }),
    });
    // On screen means shown and no longer under the title (which hides on its own delay).
    await trace.waitFor(isScreenShown('MainMenu'), 60000, 'main menu');
    await trace.waitFor((r) => r.kind === 'screen' && r.op === 'hide' && r.id === 'TitleLoading', 60000, 'the title hidden');
    times.push(Date.now() - start);
    mains.push(trace.records.length ? mainStart - start : NaN);
    await context.close();
  }
  times.sort((a, b) => a - b);
  mains.sort((a, b) => a - b);
  const median = quantile(times, 0.5);
  console.log(`== navigation to the main menu, CPU slowed ${aSlowdown}x`);
  console.log(`  runs ${times.map((t) => `${t} ms`).join(', ')}; the game's first trace line after ${quantile(mains, 0.5)} ms (median)`);
  const beyond = median - TITLE_WAIT_MS;
  const verdict = aSlowdown === 4 ? ` (target at most ${STARTUP_TARGET_MS} ms): ${beyond <= STARTUP_TARGET_MS ? 'met' : 'MISSED'}` : '';
  console.log(`  median ${median} ms: ${beyond} ms beyond the title's ${TITLE_WAIT_MS} ms wait${verdict}`);
  return median;
}

// The work of each animation frame callback (the game's frame) over the sky script, in the page.
async function browserFrames(aBrowser, aUrl) {
  const countFrameWork = (aPage) => aPage.evaluateOnNewDocument(() => {
    const raf = window.requestAnimationFrame.bind(window);
    globalThis.skyhuntFrameWork = [];
    window.requestAnimationFrame = (aCallback) => raf((aTime) => {
      const begin = performance.now();
      aCallback(aTime);
      globalThis.skyhuntFrameWork.push(performance.now() - begin);
    });
  });
  const { page: game, trace } = await openGame(aBrowser, aUrl, { run: { script: SKY_SCRIPT }, beforeLoad: countFrameWork });
  await tapStart(game);
  await trace.waitFor((r) => r.kind === 'script' && r.line === SKY_SCRIPT.length, 60000, 'end of the sky script');
  const work = (await game.evaluate(() => globalThis.skyhuntFrameWork)).sort((a, b) => a - b);
  const sky = checkSkyShown(await game.screenshot());
  console.log(`  the sky on screen: ${sky.differing} of ${sky.points} points differ from the menus' background`);
  await game.close();
  return { frames: work.length, median: quantile(work, 0.5), p99: quantile(work, 0.99) };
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
    '--frame-stats', '--content', path.join(ROOT, 'content')], { env, encoding: 'utf8', timeout: 120000 });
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
    await startup(browser, server.url, 1, 1);  // for comparison: this machine's full speed
    await startup(browser, server.url);
    downloadSize(pageDir, server.served);
    console.log('== frame work of station 9\'s sky with the HUD (the same script in both)');
    const web = await browserFrames(browser, server.url);
    console.log(`  headless chromium: ${web.frames} frames, median ${ms(web.median)}, p99 ${ms(web.p99)}`);
    const desktop = desktopFrames();
    if (desktop) {
      console.log(`  desktop software:  ${desktop.frames} frames, median ${ms(desktop.median)}, p99 ${ms(desktop.p99)}`);
      console.log(`  browser / desktop: median x${(web.median / desktop.median).toFixed(2)}, p99 x${(web.p99 / desktop.p99).toFixed(2)}`);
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

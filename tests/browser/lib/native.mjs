// The desktop program beside the page: station codes, scripted headless runs
// and save dumps, each in a scratch config folder.
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { TEST_CLOCK } from './game.mjs';
import { ROOT, findNativeGame } from './paths.mjs';

function game() {
  const exe = findNativeGame();
  if (!exe) throw new Error('no desktop build of skyhunt: run scripts/build first');
  return exe;
}

// A fresh folder for one run's data and config.
export function scratchDir(aPrefix = 'skyhunt-browser-') {
  return fs.mkdtempSync(path.join(os.tmpdir(), aPrefix));
}

function environment(aHome, aPassKey) {
  const env = { ...process.env, XDG_CONFIG_HOME: path.join(aHome, 'config'), XDG_DATA_HOME: path.join(aHome, 'data') };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  if (aPassKey) env.SKYHUNT_SAVE_PASSKEY = aPassKey;
  else delete env.SKYHUNT_SAVE_PASSKEY;
  return env;
}

// The PNG of a station's code as `skyhunt codes --format png` writes it for print.
export function stationCodePng(aStation, aHome) {
  const out = path.join(aHome, 'codes');
  execFileSync(game(), ['codes', '--out', out, '--format', 'png', '--content', path.join(ROOT, 'content')], {
    env: environment(aHome), stdio: ['ignore', 'ignore', 'inherit'],
  });
  return path.join(out, `${aStation}.png`);
}

// What `skyhunt decode` reads in each picture: one parsed JSON line a file.
export function decodeOnDesktop(aFiles, aHome) {
  const out = execFileSync(game(), ['decode', '--content', path.join(ROOT, 'content'), ...aFiles], {
    env: environment(aHome), stdio: ['ignore', 'pipe', 'inherit'],
  });
  return out.toString('utf8').trim().split('\n').map((l) => JSON.parse(l));
}

// Runs the headless game with aScript (lines), its clock starting where the
// page's does (TEST_CLOCK); resolves to its trace records. Fails on a non-zero exit.
export function runHeadless(aScriptLines, { home, dataDir, passKey = null, screenshotDir = null, extraArgs = [] }) {
  const script = path.join(home, `script-${process.hrtime.bigint()}.txt`);
  const trace = `${script}.jsonl`;
  fs.writeFileSync(script, aScriptLines.join('\n') + '\n');
  const args = ['play', '--headless', '--script', script, '--trace', trace, '--data-dir', dataDir,
    '--content', path.join(ROOT, 'content'), '--clock', TEST_CLOCK, ...extraArgs];
  if (screenshotDir) args.push('--screenshot-dir', screenshotDir);
  const run = spawnSync(game(), args, { env: environment(home, passKey), encoding: 'utf8', timeout: 120000 });
  const records = fs.existsSync(trace)
    ? fs.readFileSync(trace, 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l)) : [];
  if (run.status !== 0) {
    const failed = records.filter((r) => r.kind === 'script' && r.ok === false).map((r) => `${r.line}: ${r.message}`);
    throw new Error(`headless run exited ${run.status}: ${run.stderr}\n${failed.join('\n')}`);
  }
  return records;
}

// The save file as `skyhunt save dump` prints it (its JSON), read with aPassKey.
export function dumpSave(aFile, aPassKey, aHome) {
  const run = spawnSync(game(), ['save', 'dump', '--file', aFile], { env: environment(aHome, aPassKey), encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`save dump exited ${run.status}: ${run.stdout}${run.stderr}`);
  return JSON.parse(run.stdout);
}

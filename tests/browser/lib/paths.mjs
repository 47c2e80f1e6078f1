// Where the checkout, the native build and the built page are; settings override each.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');

// The native build (for the desktop side of the comparisons): SKYHUNT_BUILD_DIR or build/.
export const BUILD_DIR = process.env.SKYHUNT_BUILD_DIR || path.join(ROOT, 'build');

// The folder the page is served from: SKYHUNT_WEB_DIR, else the folder of build-web's index.html.
export function findPageDir() {
  if (process.env.SKYHUNT_WEB_DIR) {
    const dir = path.resolve(process.env.SKYHUNT_WEB_DIR);
    return fs.existsSync(path.join(dir, 'index.html')) ? dir : null;
  }
  const top = path.join(ROOT, 'build-web');
  const queue = [[top, 0]];
  while (queue.length) {
    const [dir, depth] = queue.shift();
    if (fs.existsSync(path.join(dir, 'index.html'))) return dir;
    if (depth >= 3) continue;
    let entries = [];
    try { entries = fs.readdirSync(dir, { withFileTypes: true }); } catch { continue; }
    for (const e of entries.sort((a, b) => a.name.localeCompare(b.name)))
      if (e.isDirectory() && !e.name.startsWith('.') && !['deps', 'prefix', 'node_modules'].includes(e.name))
        queue.push([path.join(dir, e.name), depth + 1]);
  }
  return null;
}

// The desktop program, or null when the native build has none.
export function findNativeGame() {
  const exe = process.env.SKYHUNT_EXE || path.join(BUILD_DIR, 'app', 'skyhunt');
  return fs.existsSync(exe) ? exe : null;
}

// A scratch folder under build-web/ (kept for people to look at: screenshots, y4m files).
export function outputDir(aName) {
  const dir = path.join(ROOT, 'build-web', 'browser-tests', aName);
  fs.mkdirSync(dir, { recursive: true });
  return dir;
}

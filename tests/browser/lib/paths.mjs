// Where the checkout, the native build and the built page are; settings override each.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');

// The native build (for the desktop side of the comparisons): SKYHUNT_BUILD_DIR or build/.
export const BUILD_DIR = process.env.SKYHUNT_BUILD_DIR || path.join(ROOT, 'build');

// The folder the page is served from: SKYHUNT_WEB_DIR, else build-web/page (scripts/web's); null without its index.html.
export function findPageDir() {
  const dir = path.resolve(process.env.SKYHUNT_WEB_DIR || path.join(ROOT, 'build-web', 'page'));
  return fs.existsSync(path.join(dir, 'index.html')) ? dir : null;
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

// Finds and starts the system's chromium, headless, through puppeteer-core
// (which never downloads a browser).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

// The chromium to run: the CHROMIUM setting, else chromium (or chromium-browser) on PATH; null when none.
export function findChromium() {
  if (process.env.CHROMIUM) return fs.existsSync(process.env.CHROMIUM) ? process.env.CHROMIUM : null;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch { /* next */ }
    }
  }
  return null;
}

// Flags for a quiet, reproducible headless run; aFakeVideo is a y4m file the fake camera plays;
// aExtraArgs go last (--disable-webgl: a browser without WebGL).
export function chromiumArgs(aUserDataDir, aFakeVideo, aExtraArgs = []) {
  const args = [
    '--headless=new',
    '--enable-unsafe-swiftshader',  // software WebGL: there is no GPU here
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    '--disable-quic',
    `--user-data-dir=${aUserDataDir}`,
    '--window-size=540,960',
    '--use-fake-ui-for-media-stream',  // grants the camera without a prompt
    '--autoplay-policy=no-user-gesture-required',
  ];
  // Chromium's sandbox cannot start as root; any other user keeps it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  if (aFakeVideo) args.push('--use-fake-device-for-media-stream', `--use-file-for-fake-video-capture=${aFakeVideo}`);
  return [...args, ...aExtraArgs];
}

// Starts chromium with a fresh profile; close() ends it and removes the profile.
export async function launchChromium({ fakeVideo = null, extraArgs = [] } = {}) {
  const executablePath = findChromium();
  if (!executablePath) throw new Error('no chromium: install the chromium package or set CHROMIUM');
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'skyhunt-chromium-'));
  const browser = await puppeteer.launch({
    executablePath,
    headless: true,
    args: chromiumArgs(userDataDir, fakeVideo, extraArgs),
    defaultViewport: { width: 540, height: 960, isMobile: true, hasTouch: true, deviceScaleFactor: 1 },
    protocolTimeout: 120000,
  });
  const close = async () => {
    await browser.close().catch(() => {});
    fs.rmSync(userDataDir, { recursive: true, force: true });
  };
  return { browser, close, userDataDir };
}

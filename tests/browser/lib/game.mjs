// The game's page in a tab: its trace read from the console, waits on trace
// records, and the DevTools protocol's sensor and CPU overrides.

// Collects the page's console lines; JSON objects with a "kind" are the game's trace records.
export class TraceLog {
  constructor() {
    this.records = [];
    this.lines = [];
    this.waiters = [];
  }

  // Takes one console line.
  add(aText) {
    this.lines.push(aText);
    for (const line of aText.split('\n')) {
      const text = line.trim();
      if (!text.startsWith('{')) continue;
      let record;
      try { record = JSON.parse(text); } catch { continue; }
      if (!record || typeof record.kind !== 'string') continue;
      this.records.push(record);
      this.waiters = this.waiters.filter((w) => !(w.match(record) && (w.resolve(record), true)));
    }
  }

  // The first record (already seen or to come) that aMatch accepts; rejects after aMs.
  waitFor(aMatch, aMs, aWhat) {
    const seen = this.records.find(aMatch);
    if (seen) return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      const waiter = { match: aMatch, resolve: (r) => { clearTimeout(timer); resolve(r); } };
      const timer = setTimeout(() => {
        this.waiters = this.waiters.filter((w) => w !== waiter);
        reject(new Error(`no ${aWhat} within ${aMs} ms; last console lines:\n  ${this.lines.slice(-15).join('\n  ')}`));
      }, aMs);
      this.waiters.push(waiter);
    });
  }

  // Forgets what was seen, for a wait on what comes next (after a reload).
  clear() {
    this.records = [];
    this.lines = [];
  }
}

export const isScreenShown = (aId) => (r) => r.kind === 'screen' && r.op === 'show' && r.id === aId;

// The local time every test's page starts at: a fixed day, so that no test
// depends on the day it runs (SKYHUNT_TEST_DATE, as scripts/test --date sets
// it, runs the suite at another).
export const TEST_CLOCK = testClock(process.env.SKYHUNT_TEST_DATE || '2026-12-20T18:00:00');

function testClock(aDate) {
  const clock = /^\d{4}-\d{2}-\d{2}$/.test(aDate) ? `${aDate}T18:00:00` : aDate;
  if (!/^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}$/.test(clock)) {
    throw new Error(`SKYHUNT_TEST_DATE must be a date (2027-01-03) or a local time (2027-01-03T18:00:00), not ${aDate}`);
  }
  return clock;
}

// True when the test clock's day is in the Santa Claus window (17 to 25 December).
export const inSantaWindow = () => {
  const [, month, day] = TEST_CLOCK.slice(0, 10).split('-').map(Number);
  return month === 12 && day >= 17 && day <= 25;
};

// The game's options for a test run, handed to the page before its own script
// runs (never through the address, which anyone could send): the trace on the
// console, the test clock, an automation script (lines) and extra options.
export async function setTestRun(aPage, { script = null, args = [] } = {}) {
  const files = {};
  const all = ['--trace', '/dev/stdout', '--clock', TEST_CLOCK, ...args];
  if (script) {
    files['/tmp/test-script.txt'] = script.join('\n') + '\n';
    all.push('--script', '/tmp/test-script.txt');
  }
  await aPage.evaluateOnNewDocument((aArgs, aFiles) => {
    globalThis.skyhuntTestRun = { args: aArgs, files: aFiles };
  }, all, files);
}

// Opens a tab at aUrl; aOrientation ({alpha, beta, gamma}) is set before the page loads;
// aCpuSlowdown slows the tab's processor that many times; aRun is setTestRun's options;
// aBeforeLoad(page) runs before the navigation.
export async function openGame(aBrowser, aUrl,
  { orientation = null, cpuSlowdown = 1, waitUntil = 'load', run = {}, beforeLoad = null } = {}) {
  const page = await aBrowser.newPage();
  await setTestRun(page, run);
  if (beforeLoad) await beforeLoad(page);
  const trace = new TraceLog();
  const errors = [];
  page.on('console', (m) => trace.add(m.text()));
  page.on('pageerror', (e) => { errors.push(String(e)); trace.add(`pageerror: ${e}`); });
  const cdp = await page.createCDPSession();
  if (orientation) await cdp.send('DeviceOrientation.setDeviceOrientationOverride', orientation);
  if (cpuSlowdown !== 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpuSlowdown });
  await page.goto(aUrl, { waitUntil });
  return { page, cdp, trace, errors };
}

// Turns the phone: the page gets deviceorientation events with these angles (degrees).
export async function setOrientation(aCdp, aOrientation) {
  await aCdp.send('DeviceOrientation.setDeviceOrientationOverride', aOrientation);
}

// Where the page keeps its folders in the browser's storage (IndexedDB databases by mount path).
export const STORAGE = {
  dataMount: '/persist',
  saveFile: '/persist/data/skyhunt/Save/GameData.foo',
  configMount: '/persist',
  keyFile: '/persist/config/skyhunt/save.key',
};

export const HUNT_ADDRESS = 'https://nightsky.example/hunt';
export const COLLECTION_COUNT = 'MainMenu/Panel/CollectionPanel/CollectionCount';

// A first launch opens the tutorial (its last page lets it close) and then the
// contest's first access; scripts that start on a fresh save page through both.
export const PAST_FIRST_LAUNCH = ['tap TutoPopup/Panel/BtnNext', 'wait 0.2', 'tap TutoPopup/Panel/BtnNext', 'wait 0.2',
  'tap TutoPopup/Panel/BtnBack', 'wait 1', 'expect screen ContestFirstAccess', 'back', 'wait 1'];

// A script that opens station 3's hunt, whose counter shows how many constellations the save holds.
export const huntCountScript = (aCount) => ['wait 3', 'show DadIvuvAR station3', 'wait 4',
  `expect text HUDCollectionMenu/Panel/TopBar/CollectionCounter ${aCount}/21`];

export const isEvent = (aName) => (r) => r.kind === 'event' && r.name === aName;
export const sleep = (aMs) => new Promise((resolve) => setTimeout(resolve, aMs));

// The script's outcome: resolves when its last line has run, rejects on the first failed line.
export async function scriptOutcome(aTrace, aLines, aMs) {
  const r = await aTrace.waitFor((x) => x.kind === 'script' && (x.ok === false || x.line === aLines.length), aMs,
    `end of the script (${aLines.length} lines)`);
  if (!r.ok) throw new Error(`script line ${r.line} failed: ${r.message}`);
  return r;
}

// The page's start tap (the motion sensors and the camera are asked for from a tap),
// repeated until the page takes it: before the game has loaded a tap does nothing.
export async function tapStart(aPage, aMs = 60000) {
  const until = Date.now() + aMs;
  for (;;) {
    const waiting = await aPage.evaluate(() => {
      const start = document.getElementById('start');
      return !!start && !start.classList.contains('hidden');
    });
    if (!waiting) return;
    if (Date.now() > until) throw new Error(`the start tap was not taken within ${aMs} ms`);
    await aPage.tap('#start').catch(() => {});
    await sleep(200);
  }
}

// A phone held upright in portrait, its back camera facing compass heading aHeading and
// tilted aElevation degrees above the horizon, as deviceorientation reports it.
export function uprightPhone(aElevation, aHeading) {
  return { alpha: (360 - (aHeading % 360)) % 360, beta: 90 + aElevation, gamma: 0 };
}

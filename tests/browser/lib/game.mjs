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

// Opens a tab at aUrl; aOrientation ({alpha, beta, gamma}) is set before the page loads;
// aCpuSlowdown slows the tab's processor that many times.
export async function openGame(aBrowser, aUrl, { orientation = null, cpuSlowdown = 1, waitUntil = 'load' } = {}) {
  const page = await aBrowser.newPage();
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

#!/usr/bin/env python3
"""Soak run: random play of the headless game for a number of virtual hours.

A seeded generator writes one script a session (taps on whatever widget is on
screen, drags, turns of the phone, looks at the floor, scans of valid and
invalid codes, the back key, quit); the game plays each session headless with
every frame drawn off-screen, on one data folder, so quitting and starting
again is part of the run. After each session the run is checked: no crash, no
sanitizer report, no error line in the trace, a save that loads
(`skyhunt save dump`). The resident memory of the process is sampled while it
runs; memory that keeps growing after the first virtual hour fails the run.
The game's picture cache is bounded (a budget) and fills as pictures are met,
however late: its size, which the game traces once a virtual minute, is taken
off the growth, and both figures are reported.

A failure prints the seed, the session's script and the script line last run
before it, so that `soak.py --seed SEED HOURS` replays it.
"""
import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from datetime import datetime, timedelta

FRAME_RATE = 30
# A session is at most this long in virtual time; a long run keeps sessions long
# enough that memory growth within one process shows.
MAX_SESSION_HOURS = 2.0
# Memory may rise while caches fill; after this much virtual time of a session it must stay flat.
WARM_UP_HOURS = 1.0
# Growth is measured over at least this much virtual time past the warm-up.
MIN_CHECKED_HOURS = 0.25
# Growth per virtual hour above this, past the warm-up, is a leak (MiB).
GROWTH_LIMIT_MIB_PER_HOUR = 2.0
SAMPLE_SECONDS = 0.5

SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "SUMMARY: UndefinedBehaviorSanitizer",
                   "WARNING: ThreadSanitizer")


class Failure(Exception):
    pass


def station_codes(content):
    """The venue's nine station codes, and codes that must be refused."""
    with open(os.path.join(content, "venue.json"), encoding="utf-8") as f:
        address = json.load(f)["venueAddress"]
    valid = [f"{address}?station{n}" for n in range(1, 10)]
    invalid = [
        "https://another-venue.example/hunt?station3",  # another venue
        f"{address}?station0",  # this venue, no such station
        f"{address}?station12",
        f"{address}?",
        "hello, this is not a code",
        "WIFI:S:guest;T:WPA;P:secret;;",
        f"{address}?station3&x=%00%ff",
        "\u00e9toile \u2605",
    ]
    return valid, invalid


class ScriptWriter:
    """One session's script: random input until its virtual time is used up."""

    def __init__(self, rng, valid, invalid):
        self.rng = rng
        self.valid = valid
        self.invalid = invalid
        self.lines = []
        self.seconds = 0.0

    def wait(self, seconds):
        self.lines.append(f"wait {seconds:.2f}")
        self.seconds += seconds

    def step(self):
        r = self.rng
        pick = r.random()
        if pick < 0.30:
            self.lines.append(f"tap any {r.randrange(1 << 30)}")
            self.wait(r.choice([0.1, 0.5, 1.0, 2.0, r.uniform(0.1, 6.0)]))
        elif pick < 0.40:
            coords = " ".join(f"{r.random():.3f}" for _ in range(4))
            seconds = r.uniform(0.05, 1.5)
            self.lines.append(f"drag {coords} {seconds:.2f}")
            self.seconds += seconds
        elif pick < 0.56:
            seconds = r.uniform(0.2, 4.0)
            self.lines.append(f"look {r.uniform(-10, 85):.1f} {r.uniform(0, 360):.1f} {seconds:.2f}")
            self.seconds += seconds
            self.wait(r.uniform(0.0, 4.0))
        elif pick < 0.62:
            seconds = r.uniform(0.3, 2.0)
            self.lines.append(f"look {r.uniform(-89, -50):.1f} {r.uniform(0, 360):.1f} {seconds:.2f}")  # the floor
            self.seconds += seconds
            self.wait(r.uniform(0.5, 5.0))
        elif pick < 0.66:
            # The scan screen, as the main menu's scan button opens it, and a code before the camera.
            self.lines.append("show DadIvuvQRCode")
            self.wait(r.uniform(1.0, 2.0))
            self.scan()
        elif pick < 0.72:
            self.scan()
        elif pick < 0.74:
            self.lines.append(f"sky station{r.randrange(1, 10)}")
            self.wait(r.uniform(1.0, 5.0))
        elif pick < 0.80:
            self.lines.append("back")
            self.wait(r.uniform(0.2, 2.0))
        else:
            # Idle: the player holds still and looks around the sky, or puts the phone down.
            self.wait(r.choice([r.uniform(1, 10), r.uniform(10, 90)]))

    def scan(self):
        r = self.rng
        code = r.choice(self.valid) if r.random() < 0.6 else r.choice(self.invalid)
        self.lines.append(f"camera qr {code}")
        self.wait(r.uniform(0.5, 4.0))
        if r.random() < 0.5:
            self.lines.append("camera off")

    def session(self, seconds):
        # Nothing takes input before the title has made way for the main menu.
        self.wait(3.0)
        while self.seconds < seconds:
            self.step()
        self.lines.append("quit")
        return "\n".join(self.lines) + "\n"


def read_rss_kib(pid):
    try:
        with open(f"/proc/{pid}/status", encoding="ascii") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except (OSError, ValueError):
        pass
    return None


def last_trace_frame(path):
    """The frame of the last whole line of a trace being written."""
    try:
        with open(path, "rb") as f:
            f.seek(0, os.SEEK_END)
            size = f.tell()
            f.seek(max(0, size - 8192))
            tail = f.read().split(b"\n")
    except OSError:
        return None
    for raw in reversed(tail[:-1] if tail and tail[-1] else tail):
        try:
            return json.loads(raw)["frame"]
        except (ValueError, KeyError, TypeError):
            continue
    return None


def slope_per_hour(samples):
    """Least-squares growth of (virtual hours, KiB) samples, in MiB per virtual hour."""
    if len(samples) < 2:
        return 0.0
    n = len(samples)
    mx = sum(h for h, _ in samples) / n
    my = sum(k for _, k in samples) / n
    den = sum((h - mx) ** 2 for h, _ in samples)
    if den <= 0:
        return 0.0
    return sum((h - mx) * (k - my) for h, k in samples) / den / 1024.0


def check_trace(trace_path, script_lines, script_path, cache=None):
    """Raises Failure at the first error line of the trace, naming the script line it came from.

    The picture cache's sizes the trace holds go to cache as (frame, KiB)."""
    last_line = None
    frames = 0
    error = None
    with open(trace_path, encoding="utf-8", errors="replace") as f:
        for raw in f:
            try:
                entry = json.loads(raw)
            except ValueError:
                raise Failure(f"the trace holds a line that is not JSON: {raw[:200]!r}")
            frames = entry.get("frame", frames)
            kind = entry.get("kind")
            if error is not None:
                # A failed command logs its error just before its own script record.
                if kind == "script" and entry.get("frame") == error[0] and not entry.get("ok", True):
                    line = entry.get("line")
                    raise Failure(f"{error[1]}\n  at {script_path}:{line}: {script_lines[line - 1]}")
                if kind == "script" or entry.get("frame") != error[0]:
                    raise Failure(error[1] + where(last_line, script_lines, script_path))
            if kind == "script":
                last_line = entry.get("line")
            elif kind == "memory" and cache is not None:
                cache.append((entry.get("frame", frames), entry.get("pictureBytes", 0) / 1024.0))
            elif kind == "log" and entry.get("level") == "error":
                error = (frames, f"an error line in the trace at frame {frames}: {entry.get('text')}")
    if error is not None:
        raise Failure(error[1] + where(last_line, script_lines, script_path))
    return frames


def where(line, script_lines, script_path):
    if not line:
        return f"\n  before the first command of {script_path}"
    return f"\n  after {script_path}:{line}: {script_lines[line - 1]}"


def run_session(args, index, script, work, clock, samples, cache):
    script_path = os.path.join(work, f"session{index:03d}.txt")
    trace_path = os.path.join(work, f"session{index:03d}.jsonl")
    with open(script_path, "w", encoding="utf-8") as f:
        f.write(script)
    command = [args.binary, "play", "--headless", "--render", "--screen", args.screen, "--script", script_path,
               "--trace", trace_path, "--data-dir", os.path.join(work, "data"),
               "--clock", clock.strftime("%Y-%m-%dT%H:%M:%S")]
    if args.lang:
        command += ["--lang", args.lang]
    stderr_path = os.path.join(work, f"session{index:03d}.err")
    with open(stderr_path, "wb") as err:
        start = time.monotonic()
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=err, env=args.env)
        wall = []
        while process.poll() is None:
            time.sleep(SAMPLE_SECONDS)
            rss = read_rss_kib(process.pid)
            if rss is not None:
                wall.append((time.monotonic() - start, rss))
        elapsed = time.monotonic() - start
    with open(stderr_path, encoding="utf-8", errors="replace") as f:
        stderr = f.read()
    with open(script_path, encoding="utf-8", errors="replace") as f:
        script_lines = f.read().split("\n")  # as the game read it
    for mark in SANITIZER_MARKS:
        if mark in stderr:
            at = stderr.index(mark)
            # The report, then the last command that had ended before it.
            raise Failure(f"a sanitizer report:\n{stderr[at:at + 4000]}"
                          + where(last_script_line(trace_path), script_lines, script_path))
    if process.returncode < 0:
        frames = last_trace_frame(trace_path)
        raise Failure(f"the game died of signal {-process.returncode} (frame {frames})"
                      + where(last_script_line(trace_path), script_lines, script_path) + "\n" + stderr[-3000:])
    cache_frames = []
    frames = check_trace(trace_path, script_lines, script_path, cache_frames)
    # Every frame costs about the same (each is drawn), so wall time maps onto virtual time.
    hours = frames / FRAME_RATE / 3600.0
    samples.extend((t / max(elapsed, 1e-9) * hours, rss) for t, rss in wall)
    cache.extend((frame / FRAME_RATE / 3600.0, kib) for frame, kib in cache_frames)
    if process.returncode != 0:
        raise Failure(f"the game exited with status {process.returncode}\n{stderr[-3000:]}"
                      + where(last_script_line(trace_path), script_lines, script_path))
    dump = subprocess.run([args.binary, "save", "dump", "--data-dir", os.path.join(work, "data")],
                          capture_output=True, text=True, env=args.env)
    if dump.returncode != 0:
        raise Failure(f"the save does not load after session {index}: {dump.stdout[-2000:]}{dump.stderr[-2000:]}")
    if not args.keep:
        os.remove(trace_path)
    return frames


def last_script_line(trace_path):
    line = None
    try:
        with open(trace_path, encoding="utf-8", errors="replace") as f:
            for raw in f:
                if '"kind":"script"' in raw.replace(" ", ""):
                    try:
                        line = json.loads(raw).get("line", line)
                    except ValueError:
                        pass
    except OSError:
        pass
    return line


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("hours", type=float, nargs="?", default=1.0, help="virtual hours to play (default 1)")
    parser.add_argument("--binary", required=True, help="the skyhunt program")
    parser.add_argument("--content", help="the content folder (for the venue's codes)")
    parser.add_argument("--seed", type=int, help="the generator's seed (default: a random one, printed)")
    parser.add_argument("--work", help="the folder for the data, scripts and traces (default: a temporary one)")
    parser.add_argument("--keep", action="store_true", help="keep every trace and the work folder")
    parser.add_argument("--sanitized", action="store_true",
                        help="the binary is an ASan build: its memory is reported but not checked (the allocator's "
                             "quarantine grows by design); LeakSanitizer checks every exit instead")
    parser.add_argument("--lang", help="the game's language")
    parser.add_argument("--screen", default="360x640",
                        help="the phone's screen in pixels (default 360x640: every frame is drawn, and drawing is the "
                             "run's main cost)")
    args = parser.parse_args()
    if not args.hours > 0 or args.hours > 1000:
        parser.error("HOURS must be above 0 and at most 1000")
    seed = args.seed if args.seed is not None else random.SystemRandom().randrange(1 << 31)
    content = args.content or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
    valid, invalid = station_codes(content)

    work = args.work or tempfile.mkdtemp(prefix="skyhunt-soak-")
    os.makedirs(work, exist_ok=True)
    args.env = dict(os.environ)
    args.env["XDG_CONFIG_HOME"] = os.path.join(work, "config")
    args.env["XDG_DATA_HOME"] = os.path.join(work, "share")
    args.env.pop("SKYHUNT_SAVE_PASSKEY", None)
    args.env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1")
    args.env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")

    print(f"soak: seed {seed}, {args.hours:g} virtual hours, work folder {work}", flush=True)
    rng = random.Random(seed)
    total_seconds = args.hours * 3600.0
    # Several sessions even in a short run; at most MAX_SESSION_HOURS each.
    sessions_planned = max(3, int(-(-args.hours // MAX_SESSION_HOURS)))
    session_seconds = total_seconds / sessions_planned
    clock = datetime(2026, 12, 1, 17, 0, 0) + timedelta(hours=rng.randrange(24 * 40))
    played = 0.0
    frames_total = 0
    started = time.monotonic()
    growths = []
    first_hour_rss = None
    last_rss = None
    index = 0
    try:
        while played < total_seconds - 1e-6:
            index += 1
            length = min(session_seconds, total_seconds - played)
            script = ScriptWriter(rng, valid, invalid).session(max(1.0, length))
            samples = []
            cache = []
            frames = run_session(args, index, script, work, clock, samples, cache)
            seconds = frames / FRAME_RATE
            played += max(seconds, 1.0)  # a session the game quits at once still counts as one
            frames_total += frames
            session_hours = seconds / 3600.0
            # Memory is checked past the first hour of a session only: until then caches,
            # pictures and scenes are still being met for the first time.
            late = [sample for sample in samples if sample[0] >= WARM_UP_HOURS]
            checked = bool(late) and late[-1][0] - late[0][0] >= MIN_CHECKED_HOURS
            if samples:
                last_rss = samples[-1][1]
            if late and first_hour_rss is None:
                first_hour_rss = late[0][1]
            if checked:
                raw_growth = slope_per_hour(late)
                late_cache = [sample for sample in cache if late[0][0] <= sample[0] <= late[-1][0]]
                cache_growth = slope_per_hour(late_cache)
                growth = raw_growth - cache_growth
                growths.append(growth)
                cache_rise = (late_cache[-1][1] - late_cache[0][1]) if late_cache else 0.0
                rss_text = (f"RSS {late[0][1] / 1024:.1f} MiB at 1 h, {late[-1][1] / 1024:.1f} MiB at the end, "
                            f"growth {raw_growth:+.2f} MiB per virtual hour after the first, of which the picture "
                            f"cache {cache_growth:+.2f} (it held {cache[-1][1] / 1024 if cache else 0:.1f} MiB at the end): "
                            f"{growth:+.2f} MiB per virtual hour besides it")
            elif samples:
                rss_text = (f"RSS {samples[0][1] / 1024:.1f} -> {samples[-1][1] / 1024:.1f} MiB "
                            f"(no growth check: the session is shorter than {WARM_UP_HOURS + MIN_CHECKED_HOURS:g} h)")
            else:
                rss_text = "RSS not sampled"
            print(f"soak: session {index}: {frames} frames ({seconds / 60:.1f} virtual min), {rss_text}; "
                  f"{time.monotonic() - started:.0f} s so far", flush=True)
            if (checked and not args.sanitized and growth > GROWTH_LIMIT_MIB_PER_HOUR
                    and late[-1][1] - late[0][1] - cache_rise > 1024):
                raise Failure(f"resident memory keeps growing in session {index}: {growth:+.2f} MiB per virtual hour "
                              f"after the first hour besides the picture cache ({late[0][1] / 1024:.1f} -> "
                              f"{late[-1][1] / 1024:.1f} MiB)")
            clock += timedelta(seconds=seconds) + timedelta(minutes=rng.randrange(1, 48 * 60))
    except Failure as failure:
        print(f"soak: FAILED (seed {seed}, session {index}): {failure}", flush=True)
        extra = f" --screen {args.screen}" + (" --sanitized" if args.sanitized else "")
        print(f"soak: replay with: {sys.argv[0]} --seed {seed} {args.hours:g} --binary {args.binary}{extra}"
              f"; the scripts and traces are in {work}", flush=True)
        return 1
    wall = time.monotonic() - started
    worst = max(growths) if growths else 0.0
    print(f"soak: passed: seed {seed}, {index} sessions, {frames_total} frames ({played / 3600:.2f} virtual hours), "
          f"wall {wall:.0f} s ({played / max(wall, 1e-9):.1f}x real time)", flush=True)
    if last_rss is not None:
        first = f"{first_hour_rss / 1024:.1f} MiB" if first_hour_rss is not None else "not reached"
        growth = (f"worst session {worst:+.2f} MiB, mean {sum(growths) / len(growths):+.2f} MiB"
                  if growths else "not measured (no session ran past its first hour)")
        print(f"soak: RSS at the end of the first virtual hour {first}, last {last_rss / 1024:.1f} MiB; "
              f"growth per virtual hour after the first, besides the picture cache: {growth}", flush=True)
    if not args.keep and not args.work:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    signal.signal(signal.SIGINT, signal.default_int_handler)
    sys.exit(main())

#!/usr/bin/env python3
"""Plays one scenario through the shipped binary and checks what it left behind.

A scenario is tests/scenarios/scripts/<name>.json: one or more runs of
`skyhunt play --headless --script`, each on the scenario's own data and config
folders (so two runs share the progress and the pass key), with checks on the
run's exit status, its trace, the `ui dump` files its script wrote and the save
as `skyhunt save dump` reads it afterwards. The file format is described in
tests/scenarios/README.md.

Usage: run_scenario.py --skyhunt BIN --scenario FILE --work DIR [--content DIR] [--fixtures DIR]
"""
import argparse
import fnmatch
import json
import os
import shutil
import subprocess
import sys
import time

# Trace check keys that name a kind and the record field they match.
SHORTHANDS = {
    "event": ("event", "name"),
    "screen": ("screen", "id"),
    "scene": ("scene", "name"),
    "state": ("state", "state"),
    "log": ("log", "text"),
    "qr": ("qr", "text"),
    "audio": ("audio", "event"),
    "sound": ("audio", "sound"),
    "web": ("web", "op"),
}
QUANTIFIERS = ("count", "min", "max", "after", "before", "order", "note")

# The sweep of every run: the game traces each widget that is drawn, active and
# interactable but that a tap at its centre would not reach ("reach" records,
# game/screens/ReachWatch.h). These are the only ones covered on purpose, as
# (widget, what covers it, why), fnmatch patterns of screen paths; any other
# fails the scenario.
REACH_EXCEPTIONS = [
    ("DadIvuvAR/*", "HUDCollectionMenu/Panel/CollectionMenu*",
     "the open collection menu lies over the hunt's buttons; its own close button closes it"),
    ("MainMenu/Panel/*", "MainMenu/ContestWebView*",
     "the contest page lies over the menu until its close control or the back key closes it"),
    ("HUDCollectionMenu/Panel/BtnOpenMenu", "HUDCollectionMenu/Panel/CollectionMenu*",
     "the open collection menu lies over the button that opens it"),
]


class ScenarioFailure(Exception):
    """One failed check, already worded for the reader."""


def short(value, limit=300):
    text = json.dumps(value, ensure_ascii=False)
    return text if len(text) <= limit else text[: limit - 3] + "..."


class Run:
    """One run of the game: its script, options, results and where they are."""

    def __init__(self, scenario, index, spec):
        self.scenario = scenario
        self.index = index
        self.spec = spec
        self.folder = os.path.join(scenario.work, "run%d" % (index + 1))
        name = spec.get("script", scenario.name + ".txt")
        self.script_source = os.path.join(scenario.folder, name)
        self.script_path = os.path.join(self.folder, os.path.basename(name))
        self.trace_path = os.path.join(self.folder, "trace.jsonl")
        self.lines = []
        self.trace = []

    def label(self):
        return "%s, run %d (%s)" % (self.scenario.name, self.index + 1, os.path.basename(self.script_source))

    def step_text(self, line):
        if 1 <= line <= len(self.lines):
            return "step %d `%s`" % (line, self.lines[line - 1].strip())
        return "step %d" % line

    def env(self):
        env = dict(os.environ)
        env["XDG_CONFIG_HOME"] = self.scenario.config
        env["XDG_DATA_HOME"] = os.path.join(self.scenario.work, "xdg-data")
        env.pop("SKYHUNT_SAVE_PASSKEY", None)
        key = self.spec.get("passKey", self.scenario.spec.get("passKey"))
        if key is not None:
            env["SKYHUNT_SAVE_PASSKEY"] = key
        env["SKYHUNT_REACH_WATCH"] = "1"  # the sweep, below
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        return env

    def play(self):
        os.makedirs(self.folder, exist_ok=True)
        with open(self.script_source, encoding="utf-8") as f:
            text = f.read()
        text = self.scenario.expand(text)
        self.lines = text.split("\n")
        with open(self.script_path, "w", encoding="utf-8") as f:
            f.write(text)
        fixture = self.spec.get("saveFixture")
        if fixture:
            save_dir = os.path.join(self.scenario.data, "Save")
            os.makedirs(save_dir, exist_ok=True)
            shutil.copyfile(os.path.join(self.scenario.fixtures, fixture), os.path.join(save_dir, "GameData.foo"))
        args = [self.scenario.skyhunt, "play", "--data-dir", self.scenario.data,
                "--content", self.scenario.content, "--script", self.script_path,
                "--trace", self.trace_path, "--screenshot-dir", self.folder] + self.spec.get("args", [])
        env = self.env()
        if self.spec.get("window", False):
            # The desktop window on a virtual display, in real time; no sound card is needed.
            xvfb = shutil.which("xvfb-run")
            if not xvfb:
                raise ScenarioFailure("%s: the window run needs xvfb-run (package xvfb, scripts/setup)" % self.label())
            args = [xvfb, "-a", "-s", "-screen 0 1280x1024x24"] + args
            env["SDL_AUDIODRIVER"] = "dummy"
            # The window's desktop-bus connection keeps a buffer libdbus never frees:
            # not ours, so a sanitizer build's leak check leaves it out.
            suppressions = os.path.join(self.folder, "lsan.supp")
            with open(suppressions, "w") as out:
                out.write("leak:libdbus-1.so\n")
            env["LSAN_OPTIONS"] = ":".join(filter(None, [env.get("LSAN_OPTIONS", ""), "suppressions=" + suppressions]))
        else:
            args.insert(2, "--headless")
        started = time.monotonic()
        proc = subprocess.run(args, cwd=self.folder, env=env, capture_output=True, text=True,
                              errors="replace", timeout=self.spec.get("timeout", 120))
        self.seconds = time.monotonic() - started
        self.stderr = proc.stderr
        self.read_trace()
        print("%s: exit %d in %.1f s wall, %s virtual" %
              (self.label(), proc.returncode, self.seconds, self.virtual_time()))
        return proc.returncode

    def read_trace(self):
        self.trace = []
        if not os.path.exists(self.trace_path):
            return
        with open(self.trace_path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                try:
                    self.trace.append(json.loads(line))
                except ValueError as error:
                    raise ScenarioFailure("%s: trace line %d is not JSON (%s): %s" %
                                          (self.label(), number, error, line.strip()))

    def virtual_time(self):
        return "%.1f s" % self.trace[-1].get("time", 0) if self.trace else "no trace"

    # The index in the trace of the script record of a step: a line number, or
    # the first line whose command starts with the given text.
    def step_index(self, step):
        line = step
        if isinstance(step, str):
            line = next((n for n, text in enumerate(self.lines, 1) if text.strip().startswith(step)), None)
            if line is None:
                raise ScenarioFailure("%s: no script line starts with `%s`" % (self.label(), step))
        for i, record in enumerate(self.trace):
            if record.get("kind") == "script" and record.get("line") == line:
                return i, line
        raise ScenarioFailure("%s: %s never ran (no script record in the trace)" % (self.label(), self.step_text(line)))

    def window(self, check):
        begin, end = 0, len(self.trace)
        where = []
        if "after" in check:
            begin, line = self.step_index(check["after"])
            begin += 1
            where.append("after " + self.step_text(line))
        if "before" in check:
            end, line = self.step_index(check["before"])
            where.append("before " + self.step_text(line))
        return begin, end, " and ".join(where)


def matcher(check):
    """The record fields a trace check asks for (its shorthands expanded)."""
    want = {}
    for key, value in check.items():
        if key in QUANTIFIERS:
            continue
        if key in SHORTHANDS:
            kind, field = SHORTHANDS[key]
            want["kind"] = kind
            want[field] = value
        else:
            want[key] = value
    return want


def matches(record, want):
    for key, value in want.items():
        if key not in record:
            return False
        if record["kind"] == "log" and key == "text":
            if value not in record[key]:
                return False
        elif record[key] != value:
            return False
    return True


def seen_like(records, want):
    """What the trace held instead: records of the same kind and name, briefly."""
    kind = want.get("kind")
    same = [r for r in records if kind is None or r.get("kind") == kind]
    names = [field for k, field in SHORTHANDS.values() if k == kind and field in want]
    named = [r for r in same if all(r.get(f) == want[f] for f in names)]
    if names and named:
        same, fields = named, [k for k in want if k != "kind"]
    else:
        fields = names or [k for k in want if k != "kind"]
    seen = []
    for r in same:
        value = {k: r.get(k) for k in fields} if fields else r
        if value not in seen:
            seen.append(value)
    if not seen:
        return "no %s records" % (kind or "")
    return "; ".join(short(v, 120) for v in seen[:15]) + (" ..." if len(seen) > 15 else "")


def check_trace(run, number, check):
    begin, end, where = run.window(check)
    records = run.trace[begin:end]
    place = "%s, trace check %d%s" % (run.label(), number, (" (" + where + ")") if where else "")
    if "note" in check:
        place += " [" + check["note"] + "]"
    if "order" in check:
        position = 0
        for item in check["order"]:
            want = matcher(item)
            found = next((i for i in range(position, len(records)) if matches(records[i], want)), None)
            if found is None:
                raise ScenarioFailure("%s: expected, in order, %s; %s did not follow (at frame %s); saw: %s" % (
                    place, short(check["order"]), short(want),
                    records[position - 1].get("frame") if position else "start",
                    seen_like(records[position:], want)))
            position = found + 1
        return
    want = matcher(check)
    count = sum(1 for r in records if matches(r, want))
    low = check.get("count", check.get("min", 1 if "max" not in check else 0))
    high = check.get("count", check.get("max"))
    if count < low or (high is not None and count > high):
        expected = ("exactly %d" % high) if high == low else ("at least %d" % low) if high is None else (
            "%d to %d" % (low, high))
        raise ScenarioFailure("%s: expected %s record(s) like %s, saw %d; records of that kind: %s" % (
            place, expected, short(want), count, seen_like(records, want)))


def dump_line(run, name):
    line = next((n for n, text in enumerate(run.lines, 1)
                 if text.split("#")[0].split() == ["ui", "dump", name]), None)
    return run.step_text(line) if line else "`ui dump %s`" % name


def check_dump(run, name, checks):
    path = os.path.join(run.folder, name)
    step = dump_line(run, name)
    if not os.path.exists(path):
        raise ScenarioFailure("%s, %s: expected the dump %s, which was not written" % (run.label(), step, name))
    with open(path, encoding="utf-8") as f:
        dump = json.load(f)
    screens = {s["id"]: s for s in dump.get("screens", [])}
    objects = {}
    for s in dump.get("screens", []):
        for o in s.get("objects", []):
            objects[o["path"]] = o
    place = "%s, %s" % (run.label(), step)
    for screen in checks.get("@live", []):
        if screen not in screens:
            raise ScenarioFailure("%s: expected screen %s live, saw %s" % (place, screen, short(sorted(screens))))
    for screen in checks.get("@gone", []):
        if screen in screens:
            raise ScenarioFailure("%s: expected screen %s gone, saw %s" % (place, screen, short(sorted(screens))))
    if "@order" in checks:
        order = [p for s in dump.get("screens", []) for p in (o["path"] for o in s.get("objects", []))]
        wanted = checks["@order"]
        missing = [p for p in wanted if p not in objects]
        if missing:
            raise ScenarioFailure("%s: expected %s in the dump, it is not there" % (place, missing[0]))
        seen = sorted(wanted, key=order.index)
        if seen != wanted:
            raise ScenarioFailure("%s: expected the objects in the order %s, saw %s" % (place, short(wanted, 600),
                                                                                          short(seen, 600)))
    for key, want in checks.items():
        if key.startswith("@"):
            continue
        obj = objects.get(key)
        if want is None:
            if obj is not None:
                raise ScenarioFailure("%s: expected no object %s, saw %s" % (place, key, short(obj)))
            continue
        if obj is None:
            screen = key.split("/")[0]
            near = [p for p in objects if p.startswith(screen + "/")][:12]
            raise ScenarioFailure("%s: expected object %s, it is not in the dump; %s has: %s" % (
                place, key, screen, short(near) if near else "no such live screen"))
        for field, value in want.items():
            if obj.get(field) != value:
                raise ScenarioFailure("%s: expected %s %s = %s, saw %s" % (
                    place, key, field, short(value), short(obj.get(field))))


def lookup(data, dotted):
    value = data
    for part in dotted.split("."):
        if isinstance(value, list):
            value = value[int(part)] if part.lstrip("-").isdigit() and -len(value) <= int(part) < len(value) else None
        elif isinstance(value, dict):
            value = value.get(part, None)
        else:
            return None
    return value


def check_save(run, checks):
    proc = subprocess.run([run.scenario.skyhunt, "save", "dump", "--data-dir", run.scenario.data],
                          env=run.env(), capture_output=True, text=True, errors="replace", timeout=60)
    place = "%s, save dump after the run" % run.label()
    try:
        dump = json.loads(proc.stdout)
    except ValueError:
        raise ScenarioFailure("%s: expected JSON, saw (exit %d) %s %s" % (place, proc.returncode,
                                                                           proc.stdout[:300], proc.stderr[:300]))
    for key, want in checks.items():
        seen = lookup(dump, key)
        if seen != want:
            raise ScenarioFailure("%s: expected %s = %s, saw %s" % (place, key, short(want), short(seen)))


def check_run(run, status):
    spec = run.spec
    failed = [r for r in run.trace if r.get("kind") == "script" and r.get("ok") is False]
    expected_failures = spec.get("failedSteps", [])
    for record in failed:
        if record.get("line") not in expected_failures:
            raise ScenarioFailure("%s, %s failed: %s" % (run.label(), run.step_text(record.get("line", 0)),
                                                         record.get("message")))
    for line in expected_failures:
        if not any(r.get("line") == line for r in failed):
            raise ScenarioFailure("%s, %s: expected it to fail, it did not" % (run.label(), run.step_text(line)))
    want_status = spec.get("exit", 1 if expected_failures else 0)
    if status != want_status:
        raise ScenarioFailure("%s: expected exit status %d, saw %d; stderr: %s" % (
            run.label(), want_status, status, run.stderr[-1500:]))
    if not spec.get("errorsAllowed", False):
        errors = [r for r in run.trace if r.get("kind") == "log" and r.get("level") == "error"]
        if errors:
            raise ScenarioFailure("%s: expected no error log lines, saw at frame %s: %s" % (
                run.label(), errors[0].get("frame"), errors[0].get("text")))
    if not run.trace:
        raise ScenarioFailure("%s: the run left no trace" % run.label())
    check_reach(run)
    for number, check in enumerate(spec.get("trace", []), 1):
        check_trace(run, number, check)
    for name, checks in spec.get("dumps", {}).items():
        check_dump(run, name, checks)
    for name in spec.get("files", []):
        path = os.path.join(run.folder, name)
        if not os.path.isfile(path) or os.path.getsize(path) == 0:
            raise ScenarioFailure("%s: expected the file %s, which was not written" % (run.label(), name))
    if "save" in spec:
        check_save(run, spec["save"])


def check_reach(run):
    for record in run.trace:
        if record.get("kind") != "reach":
            continue
        path, by = record.get("path", ""), record.get("by", "")
        if any(fnmatch.fnmatchcase(path, w) and fnmatch.fnmatchcase(by, c) for w, c, _ in REACH_EXCEPTIONS):
            continue
        steps = [r for r in run.trace if r.get("kind") == "script" and r.get("frame", 0) <= record.get("frame", 0)]
        where = "after %s" % run.step_text(steps[-1].get("line", 0)) if steps else "before the first step"
        raise ScenarioFailure("%s: %s is shown and interactable, but a tap at its centre does not reach it "
                              "(frame %s, %s): %s" % (run.label(), path, record.get("frame"), where, record.get("why")))


SCENARIO_KEYS = {"about", "passKey", "runs"}
RUN_KEYS = {"about", "script", "args", "window", "passKey", "saveFixture", "exit", "failedSteps", "errorsAllowed", "timeout",
            "trace", "dumps", "files", "save"}


def check_keys(where, spec, known):
    unknown = sorted(set(spec) - known)
    if unknown:
        raise ScenarioFailure("%s: unknown key(s) %s (known: %s)" % (where, ", ".join(unknown), ", ".join(sorted(known))))


class Scenario:
    def __init__(self, options):
        self.file = os.path.abspath(options.scenario)
        self.folder = os.path.dirname(self.file)
        self.name = os.path.splitext(os.path.basename(self.file))[0]
        self.skyhunt = os.path.abspath(options.skyhunt)
        self.content = os.path.abspath(options.content)
        self.fixtures = os.path.abspath(options.fixtures)
        self.work = os.path.abspath(options.work)
        self.data = os.path.join(self.work, "data")
        self.config = os.path.join(self.work, "config")
        with open(self.file, encoding="utf-8") as f:
            self.spec = json.load(f)
        with open(os.path.join(self.content, "venue.json"), encoding="utf-8") as f:
            venue = json.load(f)
        self.words = {"${venue}": venue["venueAddress"], "${contest}": venue.get("contestUrl", "")}
        self.spec = self.expand(self.spec)

    # ${venue} and ${contest} read as the venue's addresses in content/venue.json.
    def expand(self, value):
        if isinstance(value, str):
            for word, text in self.words.items():
                value = value.replace(word, text)
            return value
        if isinstance(value, list):
            return [self.expand(v) for v in value]
        if isinstance(value, dict):
            return {k: self.expand(v) for k, v in value.items()}
        return value

    def play(self):
        check_keys(self.name, self.spec, SCENARIO_KEYS)
        for index, spec in enumerate(self.spec.get("runs", [{}])):
            check_keys("%s, run %d" % (self.name, index + 1), spec, RUN_KEYS)
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.work)
        for index, spec in enumerate(self.spec.get("runs", [{}])):
            run = Run(self, index, spec)
            status = run.play()
            check_run(run, status)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(os.path.dirname(here))
    parser.add_argument("--skyhunt", required=True)
    parser.add_argument("--scenario", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--content", default=os.path.join(root, "content"))
    parser.add_argument("--fixtures", default=os.path.join(root, "tests", "data"))
    options = parser.parse_args()
    scenario = Scenario(options)
    started = time.monotonic()
    try:
        scenario.play()
    except ScenarioFailure as failure:
        sys.stdout.flush()
        print("FAILED %s" % failure, file=sys.stderr)
        print("(files of the run: %s)" % scenario.work, file=sys.stderr)
        return 1
    except subprocess.TimeoutExpired as timeout:
        print("FAILED %s: the run did not end within %s s" % (scenario.name, timeout.timeout), file=sys.stderr)
        return 1
    print("%s passed in %.1f s wall" % (scenario.name, time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())

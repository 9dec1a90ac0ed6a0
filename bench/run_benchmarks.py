#!/usr/bin/env python3
"""Runs the lesson's process benchmarks against their floors, measured in the same run.

  startup  time from process start to the main window's first paint, and peak memory (max RSS),
           of the lesson against an empty maximised Qt main window
  idle     CPU time (user + system) over a stretch with the lesson open and a plan point counting
           down, against an empty Qt window with two 100 ms timers

The probes of each pair are run alternately, each in a fresh temporary folder, and the medians are
compared. Without a display the script runs itself again under xvfb-run (or, when that is missing,
on Qt's offscreen platform). Only the Python standard library is used.
"""

import argparse
import os
import shutil
import signal
import statistics
import sys
import tempfile
import threading
import time

PROBES = {
    "startup": ("bench_startup_lesson", "bench_startup_floor"),
    "idle": ("bench_idle_lesson", "bench_idle_floor"),
}
UNDER_XVFB = "LESSON_BENCH_UNDER_XVFB"


def parse_args():
    here = os.path.dirname(os.path.abspath(__file__))
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("which", nargs="?", choices=["startup", "idle", "all"], default="all")
    p.add_argument("--bin", default=here, help="folder holding the probe executables (default: this script's)")
    p.add_argument("--runs", type=int, default=15, help="start-up runs of each probe (default 15)")
    p.add_argument("--idle-runs", type=int, default=3, help="idle runs of each probe (default 3)")
    p.add_argument("--duration", type=float, default=30, help="measured idle stretch in seconds (default 30)")
    p.add_argument("--warmup", type=float, default=2,
                   help="seconds between the first paint and the idle measurement (default 2)")
    p.add_argument("--discard", type=int, default=1,
                   help="pairs run first and not counted, to warm the disk cache (default 1)")
    p.add_argument("--screen", default="1280x1024x24", help="Xvfb screen when one is started (default 1280x1024x24)")
    p.add_argument("--settings", metavar="FILE",
                   help="a settings file copied into every run folder (default none: the lesson then shows its "
                        "missing-settings box, which the probes answer at once)")
    p.add_argument("--timeout", type=float, default=60, help="seconds a start-up probe may take (default 60)")
    return p.parse_args()


def ensure_display(args):
    """Re-runs this script under xvfb-run when there is no display; returns a note on the display used."""
    if os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY") or os.environ.get("QT_QPA_PLATFORM"):
        return "display %s" % (os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY")
                               or "platform " + os.environ["QT_QPA_PLATFORM"])
    if os.environ.get(UNDER_XVFB) != "1" and shutil.which("xvfb-run"):
        env = dict(os.environ, **{UNDER_XVFB: "1"})
        cmd = ["xvfb-run", "-a", "-s", "-screen 0 " + args.screen, sys.executable, os.path.abspath(__file__)]
        os.execvpe("xvfb-run", cmd + sys.argv[1:], env)
    os.environ["QT_QPA_PLATFORM"] = "offscreen"
    return "no display and no xvfb-run: Qt offscreen platform (no real X server)"


def spawn_and_wait(exe, argv, timeout, settings=None):
    """Runs one probe in a fresh temporary folder. Returns (seconds, rusage, status, stdout, stderr)."""
    folder = tempfile.mkdtemp(prefix="lesson-bench-")
    try:
        if settings:
            shutil.copyfile(settings, os.path.join(folder, os.path.basename(settings)))
        out_path, err_path = os.path.join(folder, ".probe-out"), os.path.join(folder, ".probe-err")
        actions = [
            (os.POSIX_SPAWN_OPEN, 0, "/dev/null", os.O_RDONLY, 0),
            (os.POSIX_SPAWN_OPEN, 1, out_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600),
            (os.POSIX_SPAWN_OPEN, 2, err_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600),
        ]
        cwd = os.getcwd()
        os.chdir(folder)  # the lesson looks for its settings file in its current folder
        try:
            start = time.perf_counter()
            pid = os.posix_spawn(exe, [exe] + argv, os.environ, file_actions=actions)
        finally:
            os.chdir(cwd)
        killer = threading.Timer(timeout, lambda: os.kill(pid, signal.SIGKILL))
        killer.start()
        _, status, usage = os.wait4(pid, 0)
        elapsed = time.perf_counter() - start
        killer.cancel()
        with open(out_path, encoding="utf-8", errors="replace") as f:
            out = f.read()
        with open(err_path, encoding="utf-8", errors="replace") as f:
            err = f.read()
        return elapsed, usage, status, out, err
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def check_status(exe, status, err):
    if os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0:
        return
    why = ("exit code %d" % os.WEXITSTATUS(status)) if os.WIFEXITED(status) else (
        "signal %d (killed after the time-out?)" % os.WTERMSIG(status))
    sys.exit("%s failed: %s\n%s" % (os.path.basename(exe), why, err))


def notes_from(err):
    return [line for line in err.splitlines() if line.startswith("bench: ")]


def alternate(args, pair, runs, run_one):
    """Runs the pair alternately; returns {probe: [result...]} without the discarded pairs."""
    results = {name: [] for name in pair}
    for i in range(args.discard + runs):
        order = pair if i % 2 == 0 else pair[::-1]
        for name in order:
            r = run_one(os.path.join(args.bin, name))
            if i >= args.discard:
                results[name].append(r)
    return results


def ratio(a, b):
    return a / b if b > 0 else float("nan")


def startup(args):
    lesson, floor = PROBES["startup"]
    notes = set()

    def run_one(exe):
        elapsed, usage, status, _, err = spawn_and_wait(exe, [], args.timeout, args.settings)
        check_status(exe, status, err)
        notes.update(notes_from(err))
        return elapsed * 1000.0, usage.ru_maxrss / 1024.0  # ms, MiB (ru_maxrss is in KiB)

    results = alternate(args, (lesson, floor), args.runs, run_one)
    med = {name: (statistics.median(t for t, _ in rs), statistics.median(m for _, m in rs))
           for name, rs in results.items()}
    spread = {name: (min(t for t, _ in rs), max(t for t, _ in rs)) for name, rs in results.items()}
    print("\nStart-up to first paint, %d runs each (alternating, %d pair(s) discarded), medians:" %
          (args.runs, args.discard))
    print("  %-22s %12s %18s %14s" % ("probe", "time ms", "time min..max ms", "max RSS MiB"))
    for name in (lesson, floor):
        print("  %-22s %12.1f %8.1f..%-9.1f %14.1f" % (name, med[name][0], spread[name][0], spread[name][1],
                                                      med[name][1]))
    time_ratio = ratio(med[lesson][0], med[floor][0])
    rss_ratio = ratio(med[lesson][1], med[floor][1])
    print("  time ratio   lesson/floor = %.2f   (goal: at most 1.3)%s" % (time_ratio,
                                                                          "" if time_ratio <= 1.3 else "  OVER"))
    print("  memory ratio lesson/floor = %.2f" % rss_ratio)
    for note in sorted(notes):
        print("  note: " + note)
    return time_ratio, rss_ratio


def idle(args):
    lesson, floor = PROBES["idle"]
    probe_args = ["--warmup-ms", str(int(args.warmup * 1000)), "--duration-ms", str(int(args.duration * 1000))]
    notes = set()

    def run_one(exe):
        _, _, status, out, err = spawn_and_wait(exe, probe_args, args.warmup + args.duration + args.timeout,
                                              args.settings)
        check_status(exe, status, err)
        notes.update(notes_from(err))
        fields = dict(item.split("=", 1) for item in out.split() if "=" in item)
        if "user_us" not in fields:
            sys.exit("%s printed no measurement:\n%s%s" % (os.path.basename(exe), out, err))
        if "start_point" in fields:
            counted = int(fields["start_seconds_left"]) - int(fields["end_seconds_left"])
            if fields["start_point"] != "1" or int(fields["end_seconds_left"]) <= 0 or \
                    abs(counted - args.duration) > 2:
                sys.exit("%s: the plan point did not count down for the whole stretch: %s" %
                         (os.path.basename(exe), out.strip()))
        user, system = int(fields["user_us"]) / 1000.0, int(fields["sys_us"]) / 1000.0
        return user, system, int(fields["wall_us"]) / 1e6

    results = alternate(args, (lesson, floor), args.idle_runs, run_one)
    print("\nIdle CPU over %g s (after %g s of warm-up), %d runs each (alternating), medians:" %
          (args.duration, args.warmup, args.idle_runs))
    print("  %-22s %10s %10s %12s %14s" % ("probe", "user ms", "sys ms", "user+sys ms", "CPU % of core"))
    total = {}
    for name in (lesson, floor):
        rs = results[name]
        user = statistics.median(u for u, _, _ in rs)
        system = statistics.median(s for _, s, _ in rs)
        total[name] = statistics.median(u + s for u, s, _ in rs)
        wall = statistics.median(w for _, _, w in rs)
        print("  %-22s %10.1f %10.1f %12.1f %14.3f" % (name, user, system, total[name], total[name] / 10.0 / wall))
    r = ratio(total[lesson], total[floor])
    print("  CPU ratio lesson/floor = %.2f   (goal: within 1.5)%s" % (r, "" if r <= 1.5 else "  OVER"))
    for note in sorted(notes):
        print("  note: " + note)
    return r


def main():
    args = parse_args()
    where = ensure_display(args)
    for pair in PROBES.values():
        for name in pair:
            if not os.access(os.path.join(args.bin, name), os.X_OK):
                sys.exit("probe %s not found in %s (build first, or pass --bin)" % (name, args.bin))
    if args.settings:
        args.settings = os.path.abspath(args.settings)
        if not os.path.isfile(args.settings):
            sys.exit("settings file %s not found" % args.settings)
    print("Display: %s%s" % (where, " (xvfb-run, screen %s)" % args.screen if os.environ.get(UNDER_XVFB) else ""))
    print("Settings file: %s" % (args.settings or "none (the lesson's missing-settings box is answered at once)"))
    if args.which in ("startup", "all"):
        startup(args)
    if args.which in ("idle", "all"):
        idle(args)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Runs the lesson's process benchmarks against their floors, measured in the same run.

  startup  time from process start to the end of the first complete frame (every visible widget of
           the main window painted and the frame flushed), and peak memory (max RSS) at that moment,
           of the lesson against a maximised Qt main window holding one text label, and an empty one
  idle     CPU time (user + system) of the process and of its X server over a stretch, with the
           lesson open and a plan point counting down (early and late in the point), and with the
           workspace open and a task clock running (with and without the caret in the answer field),
           against floor windows that each do what that state must: a frame a second, a clock, a caret
  typing   CPU time (process + X server) of one key sent through the X server to the workspace's answer
           field holding an answer of 0, 16 and 150 KiB, against a plain text field of the same size
           holding the same text
  timing   a plan point's viewing time and a task hint's due time on the wall clock, against what the
           model's ticks promise, with CPU hogs running beside the lesson

The probes of each group run in turn, each in a fresh temporary folder, and the medians are compared.
The X server is an Xvfb started by this script (its CPU time is read from /proc in the same stretch),
unless DISPLAY is set and --xserver-pid names its server. Only the Python standard library is used.
"""

import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

FLOOR = "floor+label"
MENU_FLOOR = "floor+menu"    # the labelled floor with the lesson's menu bar
# The idle floors, each named for what it is. None of them shares code with the lesson.
BARE = "bare window"          # a maximised empty main window, no timer
IDLE_FLOOR = "label+timers"   # one line of text in a label, two idle 100 ms timers
FRAME_FLOOR = "frame floor"   # the same, redrawing a small ellipse once a second
CLOCK_FLOOR = "clock floor"   # the frame floor with a label counting mm:ss down every second
CARET_FLOOR = "caret floor"   # the clock floor with a plain text field holding the focus, its caret blinking
# The lesson's idle rows.
POINT_EARLY = "point early"   # plan point 1 counting down, its first seconds
POINT_LATE = "point late"     # the same point's last seconds, the time ribbon long
WORKSPACE = "workspace"       # the workspace with task 1's clock running
WORKSPACE_CARET = "ws+caret"  # the same with the keyboard focus in the answer field
GROUPS = {
    "startup": [("lesson", "bench_startup_lesson", []), (FLOOR, "bench_startup_floor", ["--label"]),
                ("floor", "bench_startup_floor", []), (MENU_FLOOR, "bench_startup_floor", ["--label", "--menu"])],
    # The idle group's point rows take their point's length and their place in it from the options
    # (idle_group), the others run as they stand.
    "idle": [(POINT_EARLY, "bench_idle_lesson", []), (POINT_LATE, "bench_idle_lesson", []),
             (WORKSPACE, "bench_idle_lesson", ["--workspace"]),
             (WORKSPACE_CARET, "bench_idle_lesson", ["--workspace", "--caret"]),
             (BARE, "bench_idle_floor", ["--no-timers"]), (IDLE_FLOOR, "bench_idle_floor", ["--label"]),
             (FRAME_FLOOR, "bench_idle_floor", ["--label", "--frame"]),
             (CLOCK_FLOOR, "bench_idle_floor", ["--label", "--clock"]),
             (CARET_FLOOR, "bench_idle_floor", ["--label", "--clock", "--field"])],
    "typing": [(("answer" if side == [] else "plain") + " %d KiB" % kib, "bench_typing", ["--kb", str(kib)] + side)
               for kib in (0, 16, 150) for side in ([], ["--plain"])],
    "timing": [("timing", "bench_timing", [])],
}
TYPING_SIZES = (0, 16, 150)
STARTUP_TIME_GOAL = 1.15   # lesson / labelled floor
STARTUP_RSS_GOAL_MIB = 4   # lesson - labelled floor
STARTUP_MENU_TIME_GOAL = 1.05  # lesson / labelled floor with the lesson's menu bar
STARTUP_MENU_RSS_GOAL_MIB = 3  # lesson - labelled floor with the lesson's menu bar
IDLE_GOAL = 1.3            # (process + X server) every lesson row / label+timers
FRAME_GOAL = 1.1           # (process + X server) a point, early or late / frame floor
CLOCK_GOAL = 1.1           # (process + X server) the workspace / clock floor
CARET_GOAL = 1.2           # (process + X server) the workspace with the caret / caret floor
EARLY_SKIP_SECONDS = 5     # the seconds of the point run at once before the early row's warm-up
TYPING_GOAL = 1.2          # CPU per key, answer field / plain field, at the largest answer


def parse_args():
    here = os.path.dirname(os.path.abspath(__file__))
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("which", nargs="?", choices=["startup", "idle", "typing", "timing", "all"], default="all",
                   help="all = startup, idle and typing (timing loads the machine, so it runs only when named)")
    p.add_argument("--bin", default=here, help="folder holding the probe executables (default: this script's)")
    p.add_argument("--runs", type=int, default=15, help="start-up runs of each probe (default 15)")
    p.add_argument("--idle-runs", type=int, default=3, help="idle runs of each probe (default 3)")
    p.add_argument("--duration", type=float, default=60, help="measured idle stretch in seconds (default 60)")
    p.add_argument("--late-point-seconds", type=int, default=206,
                   help="idle: the point's length, at least (default 206); the late row measures its end")
    p.add_argument("--typing-runs", type=int, default=5, help="typing runs of each probe (default 5)")
    p.add_argument("--keys", type=int, default=400, help="typing: keys delivered in a run (default 400)")
    p.add_argument("--warmup", type=float, default=2,
                   help="seconds between the first frame and the idle measurement (default 2)")
    p.add_argument("--discard", type=int, default=1,
                   help="rounds run first and not counted, to warm the disk cache (default 1)")
    p.add_argument("--screen", default="1280x1024x24", help="screen of the Xvfb started (default 1280x1024x24)")
    p.add_argument("--display", help="display number for the Xvfb started, e.g. :81 (default: a free one)")
    p.add_argument("--xserver-pid", type=int,
                   help="with DISPLAY set: the process id of its X server, whose CPU time is then counted")
    p.add_argument("--settings", metavar="FILE",
                   help="start-up: a settings file copied into every run folder (default none: the lesson then "
                        "shows its missing-settings box, which the probe answers at once); the idle and timing "
                        "probes run without one, setting what their clocks need in the store")
    p.add_argument("--hogs", default="0,%d" % os.cpu_count(),
                   help="timing: comma-separated numbers of CPU hogs to run beside it (default 0,<cores>)")
    p.add_argument("--point-seconds", type=int, default=20, help="timing: the point's viewing time (default 20)")
    p.add_argument("--hint-seconds", type=int, default=10, help="timing: the task's hint delay (default 10)")
    p.add_argument("--timeout", type=float, default=60, help="seconds a start-up probe may take (default 60)")
    return p.parse_args()


class XServer:
    """The X server the probes run on: an Xvfb of our own, the one DISPLAY names, or none (offscreen)."""

    def __init__(self, args):
        self.process = None
        self.pid = args.xserver_pid
        if os.environ.get("DISPLAY") and not args.display:
            self.note = "display %s (%s)" % (os.environ["DISPLAY"], "X server pid %d" % self.pid if self.pid
                                             else "its CPU is not counted: pass --xserver-pid")
            return
        if not shutil.which("Xvfb"):
            os.environ["QT_QPA_PLATFORM"] = "offscreen"
            self.note = "no Xvfb: Qt offscreen platform (no X server, none counted)"
            return
        cmd = ["Xvfb", "-screen", "0", args.screen, "-nolisten", "tcp", "-noreset"]
        if args.display:
            cmd.insert(1, args.display)
            self.process = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            display = args.display
            time.sleep(0.5)
        else:
            read_end, write_end = os.pipe()
            self.process = subprocess.Popen(cmd + ["-displayfd", str(write_end)], pass_fds=(write_end,),
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write_end)
            with os.fdopen(read_end) as f:
                display = ":" + f.readline().strip()
        if self.process.poll() is not None:
            sys.exit("Xvfb did not start on %s" % display)
        os.environ["DISPLAY"] = display
        os.environ.pop("WAYLAND_DISPLAY", None)
        self.pid = self.process.pid
        self.note = "Xvfb %s, screen %s, pid %d (its CPU is counted)" % (display, args.screen, self.pid)

    def close(self):
        if self.process:
            self.process.terminate()
            self.process.wait()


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


def fields_of(out):
    return dict(item.split("=", 1) for item in out.split() if "=" in item)


def in_turn(args, group, runs, run_one):
    """Runs every probe of the group once per round, the order rotating; returns {name: [result...]}."""
    results = {name: [] for name, _, _ in group}
    for i in range(args.discard + runs):
        k = i % len(group)
        for name, exe, argv in group[k:] + group[:k]:
            r = run_one(os.path.join(args.bin, exe), argv)
            if i >= args.discard:
                results[name].append(r)
    return results


def ratio(a, b):
    return a / b if b > 0 else float("nan")


def verdict(ok):
    return "" if ok else "  OVER"


def startup(args):
    group = GROUPS["startup"]
    notes = set()

    def run_one(exe, argv):
        elapsed, usage, status, _, err = spawn_and_wait(exe, argv, args.timeout, args.settings)
        check_status(exe, status, err)
        notes.update(notes_from(err))
        return elapsed * 1000.0, usage.ru_maxrss / 1024.0  # ms, MiB (ru_maxrss is in KiB)

    results = in_turn(args, group, args.runs, run_one)
    med = {n: (statistics.median(t for t, _ in rs), statistics.median(m for _, m in rs)) for n, rs in results.items()}
    print("\nStart-up to the end of the first complete frame, %d runs each (in turn, %d round(s) discarded), "
          "medians:" % (args.runs, args.discard))
    print("  %-12s %10s %18s %14s" % ("probe", "time ms", "time min..max ms", "max RSS MiB"))
    for name, _, _ in group:
        times = [t for t, _ in results[name]]
        print("  %-12s %10.1f %8.1f..%-9.1f %14.1f" % (name, med[name][0], min(times), max(times), med[name][1]))
    t_label, t_empty = ratio(med["lesson"][0], med[FLOOR][0]), ratio(med["lesson"][0], med["floor"][0])
    rss_over = med["lesson"][1] - med[FLOOR][1]
    print("  time  lesson/%s = %.2f (goal at most %.2f)%s; lesson/floor = %.2f" %
          (FLOOR, t_label, STARTUP_TIME_GOAL, verdict(t_label <= STARTUP_TIME_GOAL), t_empty))
    print("  RSS   lesson - %s = %+.1f MiB (goal at most +%d)%s; lesson/floor = %.2f, lesson/%s = %.2f" %
          (FLOOR, rss_over, STARTUP_RSS_GOAL_MIB, verdict(rss_over <= STARTUP_RSS_GOAL_MIB),
           ratio(med["lesson"][1], med["floor"][1]), FLOOR, ratio(med["lesson"][1], med[FLOOR][1])))
    t_menu, rss_menu = ratio(med["lesson"][0], med[MENU_FLOOR][0]), med["lesson"][1] - med[MENU_FLOOR][1]
    print("  with the lesson's menu bar: lesson/%s = %.2f (goal at most %.2f)%s, lesson - %s = %+.1f MiB "
          "(goal at most +%d)%s; %s/%s = %.2f, %+.1f MiB" %
          (MENU_FLOOR, t_menu, STARTUP_MENU_TIME_GOAL, verdict(t_menu <= STARTUP_MENU_TIME_GOAL), MENU_FLOOR,
           rss_menu, STARTUP_MENU_RSS_GOAL_MIB, verdict(rss_menu <= STARTUP_MENU_RSS_GOAL_MIB), MENU_FLOOR, FLOOR,
           ratio(med[MENU_FLOOR][0], med[FLOOR][0]), med[MENU_FLOOR][1] - med[FLOOR][1]))
    for note in sorted(notes):
        print("  note: " + note)


def check_counting(exe, fields, out, duration):
    """The lesson probes report their clock at both ends: it must have run for the whole stretch."""
    if "start_point" in fields:
        counted = int(fields["start_seconds_left"]) - int(fields["end_seconds_left"])
        ok = fields["start_point"] == "1" and int(fields["end_seconds_left"]) > 0 and abs(counted - duration) <= 2
    elif "start_task_seconds_left" in fields:
        counted = int(fields["start_task_seconds_left"]) - int(fields["end_task_seconds_left"])
        ok = fields["end_timer"] == "1" and abs(counted - duration) <= 2
    else:
        return
    if not ok:
        sys.exit("%s: the clock did not count down for the whole stretch: %s" % (os.path.basename(exe), out.strip()))


def idle_group(args):
    """The idle group with the point rows' arguments: a point long enough for both rows, the early one
    measured from its first seconds, the late one over its last stretch before it ends."""
    point = max(args.late_point_seconds, int(args.warmup + args.duration + EARLY_SKIP_SECONDS + 15))
    late_skip = max(EARLY_SKIP_SECONDS, int(point - 8 - args.warmup - args.duration))
    rows = {POINT_EARLY: EARLY_SKIP_SECONDS, POINT_LATE: late_skip}
    group = [(name, exe, argv + (["--point-seconds", str(point), "--skip-seconds", str(rows[name])]
                                 if name in rows else []))
             for name, exe, argv in GROUPS["idle"]]
    return group, point, rows


def idle(args):
    group, point, skips = idle_group(args)
    probe_args = ["--warmup-ms", str(int(args.warmup * 1000)), "--duration-ms", str(int(args.duration * 1000))]
    notes = set()

    def run_one(exe, argv):
        # No settings file: the probe turns on what its clock needs in the store, which a file would undo.
        skip = int(argv[argv.index("--skip-seconds") + 1]) if "--skip-seconds" in argv else 0
        _, _, status, out, err = spawn_and_wait(exe, probe_args + argv,
                                                args.warmup + args.duration + args.timeout + skip / 10.0)
        check_status(exe, status, err)
        notes.update(notes_from(err))
        fields = fields_of(out)
        if "user_us" not in fields:
            sys.exit("%s printed no measurement:\n%s%s" % (os.path.basename(exe), out, err))
        check_counting(exe, fields, out, args.duration)
        process = (int(fields["user_us"]) + int(fields["sys_us"])) / 1000.0
        xserver = max(0, int(fields.get("xserver_us", "-1"))) / 1000.0
        return process, xserver, int(fields["paints"])

    results = in_turn(args, group, args.idle_runs, run_one)
    print("\nIdle CPU over %g s (after %g s of warm-up), %d runs each (in turn), in ms a second; a point of %d s, "
          "the early row from its second %d, the late one from its second %d:" %
          (args.duration, args.warmup, args.idle_runs, point, skips[POINT_EARLY] + args.warmup,
           skips[POINT_LATE] + args.warmup))
    print("  %-13s %10s %10s %10s %16s %8s" % ("probe", "process", "X server", "total", "total min..max",
                                                 "paints"))
    totals = {name: [(p + x) / args.duration for p, x, _ in rs] for name, rs in results.items()}
    for name, _, _ in group:
        rs = results[name]
        print("  %-13s %10.3f %10.3f %10.3f %7.3f..%-8.3f %8d" % (
            name, statistics.median(p for p, _, _ in rs) / args.duration,
            statistics.median(x for _, x, _ in rs) / args.duration, statistics.median(totals[name]),
            min(totals[name]), max(totals[name]), statistics.median(n for _, _, n in rs)))

    def compare(name, floor, goal):
        # Each round's ratio, the probes of a round having run side by side in time; the median and range.
        per_round = [ratio(a, b) for a, b in zip(totals[name], totals[floor])]
        r = statistics.median(per_round)
        print("  %-13s / %-12s = %.2f [%.2f..%.2f]%s%s" % (
            name, floor, r, min(per_round), max(per_round),
            " (goal at most %.2f)" % goal if goal else "", verdict(r <= goal) if goal else ""))

    for name, floor, goal in ((POINT_EARLY, FRAME_FLOOR, FRAME_GOAL), (POINT_LATE, FRAME_FLOOR, FRAME_GOAL),
                              (POINT_LATE, POINT_EARLY, None), (WORKSPACE, CLOCK_FLOOR, CLOCK_GOAL),
                              (WORKSPACE_CARET, CARET_FLOOR, CARET_GOAL)):
        compare(name, floor, goal)
    for name in (POINT_EARLY, POINT_LATE, WORKSPACE, WORKSPACE_CARET):
        compare(name, IDLE_FLOOR, IDLE_GOAL)
    for floor, below in ((FRAME_FLOOR, IDLE_FLOOR), (CLOCK_FLOOR, FRAME_FLOOR), (CARET_FLOOR, CLOCK_FLOOR),
                         (IDLE_FLOOR, BARE)):
        compare(floor, below, None)
    for note in sorted(notes):
        print("  note: " + note)


def typing(args):
    group = GROUPS["typing"]
    notes = set()

    def run_one(exe, argv):
        _, _, status, out, err = spawn_and_wait(exe, argv + ["--keys", str(args.keys)], args.timeout)
        check_status(exe, status, err)
        notes.update(n for n in notes_from(err) if "message box" not in n)
        fields = fields_of(out)
        if "user_us" not in fields:
            sys.exit("%s printed no measurement:\n%s%s" % (os.path.basename(exe), out, err))
        total = int(fields["user_us"]) + int(fields["sys_us"]) + max(0, int(fields.get("xserver_us", "-1")))
        return total / int(fields["keys"])

    results = in_turn(args, group, args.typing_runs, run_one)
    med = {name: statistics.median(rs) for name, rs in results.items()}
    print("\nCPU per key (process + X server), %d keys a run, %d runs each (in turn), medians:" %
          (args.keys, args.typing_runs))
    print("  %-10s %16s %16s %8s" % ("answer", "answer field us", "plain field us", "ratio"))
    for kib in TYPING_SIZES:
        lesson, plain = med["answer %d KiB" % kib], med["plain %d KiB" % kib]
        goal = "" if kib != TYPING_SIZES[-1] else " (goal at most %.2f)%s" % (
            TYPING_GOAL, verdict(ratio(lesson, plain) <= TYPING_GOAL))
        print("  %6d KiB %16.1f %16.1f %8.2f%s" % (kib, lesson, plain, ratio(lesson, plain), goal))
    first, last = TYPING_SIZES[0], TYPING_SIZES[-1]
    print("  growth per KiB of answer: answer field %+.3f us, plain field %+.3f us" %
          ((med["answer %d KiB" % last] - med["answer %d KiB" % first]) / (last - first),
           (med["plain %d KiB" % last] - med["plain %d KiB" % first]) / (last - first)))
    for note in sorted(notes):
        print("  note: " + note)


def timing(args):
    exe = os.path.join(args.bin, GROUPS["timing"][0][1])
    argv = ["--point-seconds", str(args.point_seconds), "--hint-seconds", str(args.hint_seconds)]
    print("\nTiming accuracy on the wall clock, point of %d s, hint after %d s:" %
          (args.point_seconds, args.hint_seconds))
    print("  %5s %14s %14s %10s %14s %14s %10s" % ("hogs", "point wall s", "point model s", "error s",
                                                   "hint wall s", "hint model s", "error s"))
    for hogs in [int(h) for h in args.hogs.split(",") if h.strip()]:
        spinners = [subprocess.Popen([sys.executable, "-c", "while True: pass"]) for _ in range(hogs)]
        try:
            timeout = args.point_seconds + args.hint_seconds + args.timeout
            _, _, status, out, err = spawn_and_wait(exe, argv, timeout)
        finally:
            for s in spinners:
                s.kill()
                s.wait()
        check_status(exe, status, err)
        f = fields_of(out)
        if "hint_wall_s" not in f:
            sys.exit("%s printed no measurement:\n%s%s" % (os.path.basename(exe), out, err))
        pw, pm, hw, hm = (float(f[k]) for k in ("point_wall_s", "point_model_s", "hint_wall_s", "hint_model_s"))
        print("  %5d %14.3f %14.3f %+10.3f %14.3f %14.3f %+10.3f" % (hogs, pw, pm, pw - pm, hw, hm, hw - hm))


def main():
    args = parse_args()
    # A termination request ends the run through the finally below, so that the Xvfb started goes too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("terminated"))
    for name in {exe for group in GROUPS.values() for _, exe, _ in group}:
        if not os.access(os.path.join(args.bin, name), os.X_OK):
            sys.exit("probe %s not found in %s (build first, or pass --bin)" % (name, args.bin))
    if args.settings:
        args.settings = os.path.abspath(args.settings)
        if not os.path.isfile(args.settings):
            sys.exit("settings file %s not found" % args.settings)
    server = XServer(args)
    if server.pid:
        os.environ["LESSON_BENCH_XSERVER_PID"] = str(server.pid)
    try:
        print("Display: %s" % server.note)
        print("Start-up settings file: %s" % (args.settings or "none (the missing-settings box is answered at once)"))
        if args.which in ("startup", "all"):
            startup(args)
        if args.which in ("idle", "all"):
            idle(args)
        if args.which in ("typing", "all"):
            typing(args)
        if args.which == "timing":
            timing(args)
    finally:
        server.close()


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Checks of the real-window harness itself.

    /usr/bin/python3 harness_test.py --lesson PROGRAM --settings-tool TOOL

A window manager that ends at its start, and again on each new display the harness gives it, fails the
case with the reason, and leaves no X server or other process of the case running.
"""

import argparse
import os
import signal
import subprocess
import sys
import tempfile
import time
import uuid

HERE = os.path.dirname(os.path.abspath(__file__))
# The driver beside this script is imported from the source tree, which stays as git checked it out.
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
import lesson_driver  # noqa: E402  (the harness whose tries are counted)


def marked_processes(mark):
    """The processes whose environment holds LESSON_HARNESS_MARK=mark, as {pid: command line}."""
    found = {}
    wanted = ("LESSON_HARNESS_MARK=%s" % mark).encode()
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/environ" % entry, "rb") as f:
                if wanted not in f.read().split(b"\0"):
                    continue
            with open("/proc/%s/cmdline" % entry, "rb") as f:
                found[int(entry)] = f.read().replace(b"\0", b" ").decode(errors="replace").strip()
        except OSError:  # gone meanwhile, or not ours to read
            continue
    return found


def window_manager_that_fails(options):
    """openbox ending at once: the display is started once more, the case fails and says why, and neither
    Xvfb started is left running."""
    mark = uuid.uuid4().hex
    with tempfile.TemporaryDirectory(prefix="harness-check-") as tools:
        fake = os.path.join(tools, "openbox")
        with open(fake, "w") as f:
            f.write("#!/bin/sh\nexit 3\n")
        os.chmod(fake, 0o755)
        env = dict(os.environ, PATH=tools + os.pathsep + os.environ.get("PATH", ""), LESSON_HARNESS_MARK=mark)
        run = subprocess.run([sys.executable, os.path.join(HERE, "real_window_test.py"), "--lesson", options.lesson,
                              "--settings-tool", options.settings_tool, "--case", "exit", "--artifacts", tools],
                             env=env, capture_output=True, text=True, timeout=120)
    problems = []
    if run.returncode != 1:
        problems.append("the harness ended with status %d, not 1" % run.returncode)
    if "FAILED exit" not in run.stdout:
        problems.append("the case was not reported as failed")
    said = run.stdout + run.stderr
    if (said.count("openbox ended with status 3") != lesson_driver.WINDOW_MANAGER_STARTS
            or "once more on a new display" not in said):
        problems.append("the reason, openbox's end, was not given for the first start and each retry")
    # What the harness ends, it waits for; a moment more lets a process that it only signalled go.
    deadline = time.monotonic() + 3
    left = marked_processes(mark)
    while left and time.monotonic() < deadline:
        time.sleep(0.1)
        left = marked_processes(mark)
    if left:
        problems.append("processes left running: %s" % "; ".join("%d %s" % item for item in sorted(left.items())))
        for pid in left:
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
    if problems:
        print("the harness's output:\n" + run.stdout + run.stderr)
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lesson", required=True)
    parser.add_argument("--settings-tool", required=True)
    options = parser.parse_args()
    problems = window_manager_that_fails(options)
    for problem in problems:
        print("FAILED: " + problem)
    if not problems:
        print("ok window_manager_that_fails")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env bash
# Runs the lesson (or another of the project's window programs) in the current X display from the
# current folder, waits until its windows have drawn, saves a screenshot of the screen, then ends the
# program. Prints the titles of its visible windows, one a line. Exit status 0 when the program came up
# and ended when told to. SCREENSHOT_WAIT: seconds to wait for the first frame (default 60).
#   scripts/lesson-screenshot.sh SCREENSHOT.png PROGRAM [ARGUMENT...]
set -euo pipefail
shot=$1
program=$2
shift 2
limit=${SCREENSHOT_WAIT:-60}
log=$(mktemp)
trial=$(mktemp --suffix=.png)
cleanup() { rm -f "$log" "$trial"; }
trap cleanup EXIT

"$program" "$@" >"$log" 2>&1 &
pid=$!
fail() {
  echo "lesson-screenshot.sh: $(basename "$program"): $1" >&2
  sed 's/^/  | /' "$log" >&2
  kill "$pid" 2>/dev/null || true
  exit 1
}

# The program has come up when one of its windows is visible and the screen is no longer one colour.
deadline=$((SECONDS + limit))
while :; do
  kill -0 "$pid" 2>/dev/null || fail "ended by itself before it was shown"
  [ $SECONDS -lt $deadline ] || fail "no window was drawn within $limit seconds"
  if [ -n "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)" ] && import -window root "$trial" 2>/dev/null &&
    [ "$(convert "$trial" -format '%[fx:standard_deviation>0]' info:)" = 1 ]; then
    break
  fi
  sleep 0.5
done
sleep 1  # the rest of the first frame
import -window root "$shot"
for window in $(xdotool search --onlyvisible --pid "$pid"); do
  xdotool getwindowname "$window"
done

# The programs end on SIGTERM like any desktop program when its session ends.
kill -TERM "$pid"
for _ in $(seq 1 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  kill -KILL "$pid"
  fail "did not end within 5 seconds of SIGTERM"
fi
status=0
wait "$pid" || status=$?
# 143 = ended by SIGTERM; anything else (a crash signal, an error status) is a fault.
[ "$status" -eq 143 ] || [ "$status" -eq 0 ] || fail "ended with status $status"

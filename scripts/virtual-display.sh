#!/usr/bin/env bash
# Runs a command in a virtual X display of its own (Xvfb, 1280x800, 24 bits), ended with it; the
# command's exit status is the script's. The display number follows the one rule of every virtual
# display of the tests and scripts: the first number from LESSON_TEST_DISPLAY_BASE (default 20) up that
# no X server holds (no /tmp/.X<n>-lock, no /tmp/.X11-unix/X<n>), the next free one when another server
# takes it first.
#   scripts/virtual-display.sh COMMAND [ARGUMENT...]
set -euo pipefail
[ $# -gt 0 ] || {
  echo "usage: scripts/virtual-display.sh COMMAND [ARGUMENT...]" >&2
  exit 2
}
number=${LESSON_TEST_DISPLAY_BASE:-20}
[[ "$number" =~ ^[0-9]+$ ]] || {
  echo "virtual-display.sh: LESSON_TEST_DISPLAY_BASE=\"$number\" is not a display number" >&2
  exit 2
}
announced=$(mktemp)
server=""
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -f "$announced"
}
trap cleanup EXIT
for _ in $(seq 1 20); do
  last=$((number + 200))
  while [ "$number" -lt "$last" ] && { [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; }; do
    number=$((number + 1))
  done
  [ "$number" -lt "$last" ] || break
  # Xvfb writes its display number to the file once it accepts clients, and ends at once when the
  # number is taken.
  Xvfb ":$number" -screen 0 1280x800x24 -nolisten tcp -displayfd 3 3>"$announced" 2>/dev/null &
  server=$!
  while kill -0 "$server" 2>/dev/null && ! [ -s "$announced" ]; do sleep 0.05; done
  if [ -s "$announced" ] && kill -0 "$server" 2>/dev/null; then
    break
  fi
  wait "$server" 2>/dev/null || true
  server=""
  number=$((number + 1))
done
[ -n "$server" ] || {
  echo "virtual-display.sh: no virtual display could be started (is Xvfb installed?)" >&2
  exit 1
}
status=0
env -u WAYLAND_DISPLAY DISPLAY=":$(tr -d "\n" <"$announced")" "$@" || status=$?
exit "$status"

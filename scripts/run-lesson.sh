#!/usr/bin/env bash
# Installs what is needed, builds the lesson and opens it in LESSON-FOLDER (default build/lesson-folder),
# where the teacher's settings file FOS9.UFG lies and the answers are written. A lesson folder this
# script creates gets a settings file for a 45-minute class, so the lesson opens ready to use.
# Without a display the lesson runs in a virtual one: the script saves a screenshot of it in the lesson
# folder, says where, and ends.
#   scripts/run-lesson.sh [LESSON-FOLDER]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
folder=${1:-"$top/build/lesson-folder"}
build="$top/build"
# shellcheck source=scripts/quiet-step.bash
. "$top/scripts/quiet-step.bash"
"$top/scripts/install-deps.sh" run
# Configuring and building are quiet, with a line of progress now and then; when one fails, the end of
# its log is shown and where it lies.
mkdir -p "$build"
echo "run-lesson.sh: building the lesson in $build"
quiet_step run-lesson.sh configuring "$build/configure.log" cmake -S "$top" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DLESSON_BUILD_BENCHMARKS=OFF
quiet_step run-lesson.sh building "$build/build.log" cmake --build "$build"

# A new lesson folder gets the settings of a 45-minute class (or, from a tool without presets, the
# built-in settings with the plan opened), written by the teacher's tool.
if [ ! -e "$folder" ]; then
  mkdir -p "$folder"
  description="$folder/settings-description.txt"
  if "$build/lesson-settings" template --preset class45 >"$description" 2>/dev/null; then
    made="the settings of a 45-minute class"
  else
    "$build/lesson-settings" template | sed -E 's/^flag 10 = 0( |$)/flag 10 = 1\1/' >"$description"
    grep -Eq '^flag 10 = 1( |$)' "$description" || {
      echo "run-lesson.sh: the settings template has no line \"flag 10 = 0\" to open the plan with" >&2
      exit 1
    }
    made="the built-in settings with the plan opened"
  fi
  "$build/lesson-settings" write "$description" "$folder/FOS9.UFG" >/dev/null
  echo "New lesson folder $folder: FOS9.UFG holds $made ($description describes it)."
  # The tasks' data files, which the tasks' texts say lie in the lesson's folder danni.
  mkdir -p "$folder/danni"
  cp -n "$build/danni/"* "$folder/danni/"
fi
folder=$(cd "$folder" && pwd)
cd "$folder"
[ -f FOS9.UFG ] || echo "No FOS9.UFG in $folder: the lesson opens locked down and works in your documents folder (see README)."

# A DISPLAY that does not answer (ssh without working X forwarding) counts as none.
if [ -n "${DISPLAY:-}" ] && ! timeout 10 xdotool getdisplaygeometry >/dev/null 2>&1; then
  echo "The display $DISPLAY does not answer."
  unset DISPLAY
fi
# So does a WAYLAND_DISPLAY that names no compositor's socket (a name is found in XDG_RUNTIME_DIR).
if [ -n "${WAYLAND_DISPLAY:-}" ]; then
  wayland_socket=$WAYLAND_DISPLAY
  [ "${wayland_socket#/}" != "$wayland_socket" ] || wayland_socket="${XDG_RUNTIME_DIR:-/nonexistent}/$wayland_socket"
  if [ ! -S "$wayland_socket" ]; then
    echo "The Wayland display $WAYLAND_DISPLAY is not there (no socket $wayland_socket)."
    unset WAYLAND_DISPLAY
  fi
fi
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/lesson"
fi
echo "No display here that can be used: running the lesson in a virtual display for a screenshot."
shot="$folder/lesson-screenshot.png"
"$top/scripts/virtual-display.sh" "$top/scripts/lesson-screenshot.sh" "$shot" "$build/lesson" >/dev/null
echo "The lesson came up; screenshot: $shot"
echo "To use the lesson, run scripts/run-lesson.sh on a desktop, or over ssh -X from one."

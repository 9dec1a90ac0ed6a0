#!/usr/bin/env bash
# Installs what is needed, builds the lesson and opens it (in a virtual display when there is none).
# The lesson runs in the folder given as the first argument (default: build/lesson-folder), where the
# teacher's settings file and the students' answer files live.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$top/build" --target lesson lesson-settings
folder=${1:-"$top/build/lesson-folder"}
mkdir -p "$folder"
cd "$folder"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$top/build/lesson"
else
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$top/build/lesson"
fi

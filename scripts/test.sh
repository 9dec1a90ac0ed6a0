#!/usr/bin/env bash
# Installs what is needed, builds everything (programs, tests, benchmarks) and runs the tests. Each step
# is quiet, with its output in a log in the build folder and a line of progress now and then; at the end
# it names the tests that failed with the end of their output, gives the count and the whole log's path.
#   scripts/test.sh      (BUILD_DIR: build folder, default build-tests; CMAKE_ARGS: more cmake options)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-"$top/build-tests"}
# shellcheck source=scripts/quiet-step.bash
. "$top/scripts/quiet-step.bash"
echo "test.sh: installs the Debian packages that the build and the tests need, configures and builds"
echo "  everything in $build and runs the tests there: unit (the lesson's logic), qt (the Qt"
echo "  adapter offscreen), real-window (the real lesson under Xvfb with a window manager) and content;"
echo "  each step's whole output goes to its log in that folder"
"$top/scripts/install-deps.sh"
mkdir -p "$build"
# shellcheck disable=SC2086  # CMAKE_ARGS holds several options
quiet_step test.sh "configuring" "$build/configure.log" \
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLESSON_WERROR=ON -DBUILD_TESTING=ON \
  -DLESSON_BUILD_BENCHMARKS=ON ${CMAKE_ARGS:-}
quiet_step test.sh "building (a few minutes on a fresh machine)" "$build/build.log" cmake --build "$build"

log="$build/test.log"
total=$(ctest --test-dir "$build" -N 2>/dev/null | sed -n 's/^Total Tests: //p')
status=0
QUIET_STEP_TAIL=0 quiet_step test.sh "running the ${total:+$total }tests" "$log" \
  ctest --test-dir "$build" --output-on-failure -j2 || status=$?

tests_summary test.sh "$log"
exit "$status"

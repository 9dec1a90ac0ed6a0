#!/usr/bin/env bash
# Installs what is needed, builds everything (programs, tests, benchmarks) and runs the tests. The
# configure and build steps are quiet; when one fails, the end of its log is shown and where it lies.
#   scripts/test.sh      (BUILD_DIR: build folder, default build-tests; CMAKE_ARGS: more cmake options)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-"$top/build-tests"}
"$top/scripts/install-deps.sh"
mkdir -p "$build"
# Runs a step with its output in LOG; on failure shows the end of it and its path.
step() {
  local what=$1 log=$2
  shift 2
  echo "test.sh: $what"
  if ! "$@" >"$log" 2>&1; then
    echo "test.sh: $what failed; the last lines of its log $log:" >&2
    tail -n 40 "$log" | sed 's/^/  | /' >&2
    exit 1
  fi
}
# shellcheck disable=SC2086  # CMAKE_ARGS holds several options
step "configuring $build" "$build/configure.log" \
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLESSON_WERROR=ON -DBUILD_TESTING=ON \
  -DLESSON_BUILD_BENCHMARKS=ON ${CMAKE_ARGS:-}
step "building" "$build/build.log" cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j2

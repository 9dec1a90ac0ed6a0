#!/usr/bin/env bash
# Installs what is needed, builds everything (programs, tests, benchmarks) and runs the tests.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-"$top/build-tests"}
"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLESSON_WERROR=ON -DBUILD_TESTING=ON \
  -DLESSON_BUILD_BENCHMARKS=ON ${CMAKE_ARGS:-}
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j2

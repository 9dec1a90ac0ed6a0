#!/usr/bin/env bash
# Builds the readers' fuzz targets (fuzz/) with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in a build folder of their own, and runs each on a copy of its seeds
# (fuzz/seeds/NAME) for SECONDS seconds (default 60); a finding stops the run, and the input that made
# it is kept in the build folder. Where clang is missing it says so and ends with 0.
#   scripts/fuzz.sh [SECONDS] [NAME...]    (BUILD_DIR: build folder, default build-fuzz)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-"$top/build-fuzz"}
seconds=${1:-60}
shift || true
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz.sh: clang++ is not installed (scripts/install-deps.sh test installs it); no fuzzing here"
  exit 0
fi
names=("$@")
[ ${#names[@]} -eq 0 ] && names=(settings_file description answer_files user_dirs key_file class_folder)
mkdir -p "$build"
# shellcheck source=scripts/quiet-step.bash
source "$top/scripts/quiet-step.bash"
quiet_step fuzz.sh "configuring $build" "$build/configure.log" \
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DLESSON_BUILD_FUZZERS=ON -DLESSON_BUILD_QT=OFF -DBUILD_TESTING=OFF -DLESSON_BUILD_BENCHMARKS=OFF
targets=()
for name in "${names[@]}"; do targets+=("${name}_fuzz"); done
quiet_step fuzz.sh "building the fuzz targets" "$build/build.log" cmake --build "$build" --target "${targets[@]}"
for name in "${names[@]}"; do
  corpus="$build/corpus/$name"
  mkdir -p "$corpus" "$build/findings/$name"
  cp -n "$top/fuzz/seeds/$name"/* "$corpus"/
  echo "fuzz.sh: $name for ${seconds} s"
  if ! (cd "$build/findings/$name" &&
    ASAN_OPTIONS=detect_leaks=0 "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -max_len=65536 "$corpus" >"$build/fuzz-$name.log" 2>&1); then
    echo "fuzz.sh: $name found a fault; the end of $build/fuzz-$name.log (the input is in $build/findings/$name):" >&2
    tail -n 40 "$build/fuzz-$name.log" | sed 's/^/  | /' >&2
    exit 1
  fi
  tail -n 1 "$build/fuzz-$name.log" | sed 's/^/  /'
done

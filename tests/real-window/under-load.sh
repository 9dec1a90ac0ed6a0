#!/usr/bin/env bash
# Runs the real-window layer several times in a row on two cores that busy loops keep loaded, as on a
# small CI machine, and counts how often each case passed. Not part of the ordinary test run: a
# developer runs it after changing a case's waits or bounds, or the lesson's timing.
#   tests/real-window/under-load.sh [-b BUILD] [-n RUNS] [-c CORES] [-l LOOPS] [-j JOBS] [-R REGEX]
# BUILD: a configured and built test folder (default build-tests); RUNS: how many times the layer runs
# (default 10); CORES: the cores everything is pinned to, as taskset takes them (default 0,1); LOOPS:
# busy loops on those cores (default 4, two a core); JOBS: cases side by side (default 2, as the test
# command runs them); REGEX: only the cases it matches. Exit status 0 when every run passed.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build="$top/build-tests"
runs=10
cores=0,1
loops=4
jobs=2
regex=""
while getopts "b:n:c:l:j:R:" option; do
  case "$option" in
    b) build=$OPTARG ;;
    n) runs=$OPTARG ;;
    c) cores=$OPTARG ;;
    l) loops=$OPTARG ;;
    j) jobs=$OPTARG ;;
    R) regex=$OPTARG ;;
    *)
      sed -n '5p' "$0" >&2
      exit 2
      ;;
  esac
done
[ -f "$build/CTestTestfile.cmake" ] || {
  echo "under-load.sh: $build is no built test folder (cmake --build it first, or name one with -b)" >&2
  exit 2
}
command -v taskset >/dev/null || {
  echo "under-load.sh: taskset (package util-linux) is missing" >&2
  exit 2
}

busy=()
runner=""
logs=$(mktemp -d)
stop_loops() {
  # A run cut short ends its ctest and the cases it started, a process group of their own (each case
  # closes its own lesson and display).
  if [ -n "$runner" ]; then
    kill -- "-$runner" 2>/dev/null || true
    wait "$runner" 2>/dev/null || true
    runner=""
  fi
  for pid in "${busy[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${busy[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  busy=()
}
trap 'stop_loops; rm -rf "$logs"' EXIT
trap 'exit 130' INT TERM
for _ in $(seq 1 "$loops"); do
  taskset -c "$cores" sh -c 'while :; do :; done' &
  busy+=($!)
done

selection=(-L real-window)
[ -z "$regex" ] || selection+=(-R "$regex")
failed_runs=0
started=$(date +%s)
for run in $(seq 1 "$runs"); do
  began=$(date +%s)
  status=0
  setsid taskset -c "$cores" ctest --test-dir "$build" "${selection[@]}" -j"$jobs" --output-on-failure -V \
    >"$logs/run-$run.log" 2>&1 &
  runner=$!
  wait "$runner" || status=$?
  runner=""
  took=$(($(date +%s) - began))
  load=$(cut -d' ' -f1 /proc/loadavg)
  # What a case retried once, saying why, passes; it is shown all the same.
  grep -E 'once more' "$logs/run-$run.log" | sed "s/^/  run $run retried: /" || true
  if [ "$status" -eq 0 ]; then
    echo "run $run: passed in ${took} s (load $load)"
  else
    failed_runs=$((failed_runs + 1))
    echo "run $run: FAILED in ${took} s (load $load); its failures:"
    grep -E 'FAILED|Failure|Expected|timed out' "$logs/run-$run.log" | sed 's/^/  | /' || true
    cp "$logs/run-$run.log" "$build/under-load-run-$run.log"
    echo "  the whole output: $build/under-load-run-$run.log"
  fi
done
stop_loops

echo "each case, passed of $runs runs on cores $cores with $loops busy loops:"
cat "$logs"/run-*.log | sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) \.+ *([A-Za-z*]+).*/\1 \2/p' |
  awk -v runs="$runs" '{ seen[$1] = 1; if ($2 == "Passed") passed[$1]++ }
    END { for (name in seen) printf "  %-80s %d/%d\n", name, passed[name], runs }' | sort
echo "$((runs - failed_runs)) of $runs runs passed, in $(($(date +%s) - started)) s"
[ "$failed_runs" -eq 0 ]

#!/usr/bin/env bash
# The project's commands' quiet steps (scripts/quiet-step.bash): a step's lines of progress and its
# end, a failed step's log, and what a real ctest run with a failure, a pass and a skip comes to.
#   quiet_step_test.sh SOURCE-DIR CTEST
set -euo pipefail
source_dir=$1 ctest=$2
# The settings of the run this test itself is part of (the test command shows only its log's path).
unset QUIET_STEP_TAIL QUIET_STEP_EVERY
# shellcheck source=scripts/quiet-step.bash
. "$source_dir/scripts/quiet-step.bash"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
faults=0
expect() {
  local what=$1 pattern=$2 text=$3
  if ! grep -qE -- "$pattern" <<<"$text"; then
    echo "FAULT: $what: no line matches /$pattern/ in:"
    sed 's/^/  | /' <<<"$text"
    faults=$((faults + 1))
  fi
}
refuse() {
  local what=$1 pattern=$2 text=$3
  if grep -qE -- "$pattern" <<<"$text"; then
    echo "FAULT: $what: a line matches /$pattern/ in:"
    sed 's/^/  | /' <<<"$text"
    faults=$((faults + 1))
  fi
}

# A long build step: its step of the total now and then, then how long it took.
out=$(QUIET_STEP_EVERY=1 quiet_step t "building" "$work/build.log" \
  sh -c 'echo "[1/4] one"; sleep 2.5; echo "[3/4] three"; sleep 2.5' 2>&1)
expect "the step says what it does" '^t: building$' "$out"
expect "progress of the build" '^t:   \.\.\. step 1 of 4, [0-9]+ s so far$' "$out"
expect "later progress of the build" '^t:   \.\.\. step 3 of 4, [0-9]+ s so far$' "$out"
expect "the step's end" '^t:   done in [0-9]+ s$' "$out"
refuse "the step's own output" '^\[[0-9]/4\]' "$out"

# A step that fails: the end of its log and where it lies, and status 1.
status=0
out=$(quiet_step t "building" "$work/failed.log" sh -c 'echo "[1/2] one"; echo "the last words"; exit 3' 2>&1) ||
  status=$?
[ "$status" -eq 1 ] || {
  echo "FAULT: a failed step gave status $status, not 1"
  faults=$((faults + 1))
}
expect "a failed step names its log" "^t: building failed after [0-9]+ s; the last lines of its log $work/failed.log:$" "$out"
expect "a failed step shows the end of its log" '^  \| the last words$' "$out"

# A real ctest run: one test fails with GoogleTest's frame around its message, one passes, one is skipped.
mkdir "$work/tests"
cat >"$work/tests/CTestTestfile.cmake" <<'TESTS'
add_test(Suite.Passes "/bin/sh" "-c" "echo fine")
add_test(Suite.Fails "/bin/sh" "-c" "echo '[==========] Running 1 test'; echo '[ RUN      ] Suite.Fails'; echo 'x.cpp:7: Failure'; echo 'Expected equality'; echo '[  FAILED  ] Suite.Fails (1 ms)'; echo '[  FAILED  ] 1 test, listed below:'; echo '[  FAILED  ] Suite.Fails'; exit 1")
add_test(Suite.Skipped "/bin/sh" "-c" "echo 'needs root'; exit 77")
set_tests_properties(Suite.Skipped PROPERTIES SKIP_RETURN_CODE 77)
TESTS
QUIET_STEP_TAIL=0 quiet_step t "running the tests" "$work/test.log" \
  "$ctest" --test-dir "$work/tests" --output-on-failure -j2 >/dev/null 2>&1 && {
  echo "FAULT: a ctest run with a failed test passed"
  faults=$((faults + 1))
}
expect "the tests' progress" '^3 of 3 tests run, 1 failed, $' "$(quiet_step_progress "$work/test.log")"
out=$(tests_summary t "$work/test.log")
expect "the failed test is named" '^t: FAILED [0-9]+/3 Test +#2: Suite\.Fails .*\*\*\*Failed' "$out"
expect "its message is shown" '^    x\.cpp:7: Failure$' "$out"
expect "its last line is shown" '^    \[  FAILED  \] Suite\.Fails \(1 ms\)$' "$out"
refuse "GoogleTest's frame" 'Running 1 test|\[ RUN|listed below' "$out"
refuse "the tests that passed or were skipped" 'Suite\.Passes|Suite\.Skipped|fine|needs root' "$out"
expect "the count with the skipped" '^t: [0-9]+% tests passed, 1 tests failed out of 3; 1 skipped where this machine cannot$' "$out"
expect "the log's path" "^t: the whole log: $work/test.log$" "$out"

[ "$faults" -eq 0 ] || exit 1
echo "the quiet steps print what they should"

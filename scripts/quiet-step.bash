# Sourced by the project's commands (bash): a long step that runs with its output in a log. It says
# what it does, shows a line of progress every 20 seconds while it runs (the build's step of its total,
# the tests run of their total and how many failed so far), and when it fails shows the end of its log
# and the log's path (QUIET_STEP_TAIL=0: the path alone), and returns 1. QUIET_STEP_EVERY: seconds
# between the lines of progress (default 20).
#   quiet_step NAME WHAT LOG COMMAND [ARGUMENT...]     (NAME: the command's own name, for its lines)

# What the log shows of the step's progress so far: ninja's "[n/N]", ctest's "n/N Test #".
quiet_step_progress() {
  local log=$1 at
  at=$(grep -oE '^\[[0-9]+/[0-9]+\]' "$log" 2>/dev/null | tail -n 1 | tr -d '[]') || true
  if [ -n "$at" ]; then
    echo "step ${at%/*} of ${at#*/}, "
    return
  fi
  at=$(grep -oE '^ *[0-9]+/[0-9]+ Test +#' "$log" 2>/dev/null | tail -n 1 | grep -oE '[0-9]+/[0-9]+') || true
  if [ -n "$at" ]; then
    local failed
    failed=$(grep -E '^ *[0-9]+/[0-9]+ Test +#.*\*\*\*' "$log" 2>/dev/null | grep -cv '\*\*\*Skipped') || true
    echo "${at%/*} of ${at#*/} tests run, ${failed:-0} failed, "
  fi
}

quiet_step() {
  local name=$1 what=$2 log=$3
  shift 3
  echo "$name: $what"
  # The progress comes from a companion that ends with the step, or within 5 s of this shell's end.
  local began=$SECONDS self=$$ every=${QUIET_STEP_EVERY:-20}
  (
    tick=$((every < 5 ? every : 5)) waited=0
    while sleep "$tick" && kill -0 "$self" 2>/dev/null; do
      waited=$((waited + tick))
      if [ $((waited % every)) -eq 0 ]; then
        echo "$name:   ... $(quiet_step_progress "$log")$((SECONDS - began)) s so far"
      fi
    done
  ) &
  local companion=$! status=0
  "$@" >"$log" 2>&1 || status=$?
  kill "$companion" 2>/dev/null || true
  wait "$companion" 2>/dev/null || true
  if [ "$status" -ne 0 ]; then
    if [ "${QUIET_STEP_TAIL:-1}" = 0 ]; then
      echo "$name: $what failed after $((SECONDS - began)) s; its log: $log" >&2
    else
      echo "$name: $what failed after $((SECONDS - began)) s; the last lines of its log $log:" >&2
      tail -n 40 "$log" | sed 's/^/  | /' >&2
    fi
    return 1
  fi
  echo "$name:   done in $((SECONDS - began)) s"
}

# What a ctest run whose output is in LOG came to: each failed test with the end of its output, the
# count, and the log's path.
#   tests_summary NAME LOG
tests_summary() {
  local name=$1 log=$2 skipped summary
  # Each failed test with the end of its output (ctest writes the output after the test's line), without
  # GoogleTest's frame lines around it.
  awk -v name="$name" '
    function flush(first) {
      first = n > 30 ? n - 29 : 1
      if (first > 1) print "    (" first - 1 " lines more before these in the log)"
      for (i = first; i <= n; i++) print "    " lines[i]
      n = 0
    }
    /^(\[(==========|----------| RUN      |  PASSED  )\]|Running main\(\)|Note: Google Test filter)/ { next }
    /^(\[  FAILED  \] [0-9]+ tests?, listed below| *[0-9]+ FAILED TESTS?$)/ { listed = 1; next }
    listed && /^\[  FAILED  \] / { next }
    { listed = 0 }
    /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: .*\*\*\*/ && !/\*\*\*Skipped/ {
      if (open) flush()
      sub(/^ */, "")
      print name ": FAILED " $0
      open = 1
      next
    }
    open && (/^ *Start +[0-9]+: / || /^ *[0-9]+\/[0-9]+ Test +#/ || /^[0-9]+% tests passed/) { flush(); open = 0 }
    open && !/^ *$/ { lines[++n] = $0 }
    END { if (open) flush() }
  ' "$log"
  skipped=$(sed -n '/^The following tests did not run:/,/^$/p' "$log" | grep -c '(Skipped)') || true
  [ "$skipped" != 0 ] || skipped=""
  summary=$(grep -E '^[0-9]+% tests passed' "$log" | tail -n 1) || true
  echo "$name: ${summary:-the tests did not run to their end}${skipped:+; $skipped skipped where this machine cannot}"
  echo "$name: the whole log: $log"
}

# Sourced by the project's commands (bash): a long step that runs with its output in a log. It says
# what it does, shows a line of progress every 20 seconds while it runs (the build's step of its total,
# the tests run of their total and how many failed so far), and when it fails shows the end of its log
# and the log's path (QUIET_STEP_TAIL=0: the path alone), and returns 1.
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
    failed=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#.*\*\*\*' "$log" 2>/dev/null) || true
    echo "${at%/*} of ${at#*/} tests run, ${failed:-0} failed, "
  fi
}

quiet_step() {
  local name=$1 what=$2 log=$3
  shift 3
  echo "$name: $what"
  # The progress comes from a companion that ends with the step, or within 5 s of this shell's end.
  local began=$SECONDS self=$$
  (
    waited=0
    while sleep 5 && kill -0 "$self" 2>/dev/null; do
      waited=$((waited + 5))
      [ $((waited % 20)) -eq 0 ] && echo "$name:   ... $(quiet_step_progress "$log")$((SECONDS - began)) s so far"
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

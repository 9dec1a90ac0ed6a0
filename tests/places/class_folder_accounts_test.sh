#!/bin/bash
# Several lessons, each run by an account of its own, end into one class folder made by the recipe
# (lesson-settings class-folder), on each file system this machine can mount: a tmpfs, a loop-mounted
# ext4 image and a FUSE mount (bindfs, which has no no-replace rename, as NFS and SMB lack it). Checks
# that every run's files are there, owned by their student and readable by the teachers' group, and
# that no student can list the folder, read another's files, or remove or replace them.
#
# class_folder_accounts_test.sh LESSON LESSON-SETTINGS
# Needs root (it makes accounts and mounts); ends with 77 (skipped) without it. Everything it makes
# is removed at the end.
set -u
lesson=$1
tool=$2
skip=77

if [ "$(id -u)" != 0 ]; then
  echo "skipped: making accounts and mounting file systems needs root"
  exit $skip
fi
for command in useradd userdel groupadd groupdel setpriv mount umount; do
  command -v "$command" >/dev/null || { echo "skipped: $command is missing"; exit $skip; }
done

tag=$$
students=("f9s${tag}a" "f9s${tag}b" "f9s${tag}c")
teacher="f9t${tag}"
teachers="f9t${tag}g" # the teachers' group
pupils="f9s${tag}g"   # the students' group
work=$(mktemp -d /tmp/class-folder-accounts.XXXXXX)
chmod 755 "$work"
mounts=()
loops=()
faults=0

cleanup() {
  cd /
  for m in "${mounts[@]}"; do umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null; done
  for l in "${loops[@]}"; do losetup -d "$l" 2>/dev/null; done
  for u in "${students[@]}" "$teacher"; do
    pkill -KILL -u "$u" 2>/dev/null
    userdel "$u" 2>/dev/null
  done
  groupdel "$teachers" 2>/dev/null
  groupdel "$pupils" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fault() {
  echo "FAULT: $*"
  faults=$((faults + 1))
}

groupadd "$teachers" && groupadd "$pupils" || { echo "groups could not be made"; exit 1; }
for u in "${students[@]}"; do
  useradd -M -N -g "$pupils" -d "$work/home/$u" -s /usr/sbin/nologin "$u" || { echo "account $u not made"; exit 1; }
done
useradd -M -N -g "$teachers" -d "$work/home/$teacher" -s /usr/sbin/nologin "$teacher" || exit 1
# A build in a folder closed to other accounts (root's home, as in a fresh root) cannot be run by them.
for program in "$lesson" "$tool"; do
  setpriv --reuid="$teacher" --regid="$(id -g "$teacher")" --init-groups test -x "$program" ||
    { echo "skipped: the test's accounts cannot reach $program"; exit $skip; }
done

# The settings file of the class hour, with the summary on, in every student's own lesson folder.
"$tool" template --preset class45 >"$work/class45.txt" && "$tool" write "$work/class45.txt" "$work/FOS9.UFG" >/dev/null ||
  { echo "the settings file could not be written"; exit 1; }

as() { # as ACCOUNT COMMAND...: runs the command with the account's own rights alone
  local account=$1
  shift
  setpriv --reuid="$account" --regid="$(id -g "$account")" --init-groups "$@"
}

# Runs one lesson as `account` and ends it with `signal` once its ending watch is in place.
run_lesson() {
  local account=$1 signal=$2 home="$work/home/$1"
  # setpriv and env each replace themselves with the next program, so the job's process is the lesson.
  setpriv --reuid="$account" --regid="$(id -g "$account")" --init-groups \
    env -i HOME="$home" XDG_CONFIG_DIRS="$work/xdg" XDG_RUNTIME_DIR="$home/run" \
    QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 PATH=/usr/bin:/bin "$lesson" 2>>"$home/lesson.log" &
  local pid=$!
  # The watch is in place once the lesson itself (not the shell or setpriv before it) catches SIGTERM
  # (bit 15 of SigCgt).
  local ready=0 program
  program=$(readlink -f "$lesson")
  for _ in $(seq 1 400); do
    local caught
    caught=$(awk '/^SigCgt:/ {print $2}' "/proc/$pid/status" 2>/dev/null) || break
    if [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$program" ] && [ -n "$caught" ] && (((0x$caught >> 14) & 1)); then
      ready=1
      break
    fi
    sleep 0.05
  done
  [ $ready = 1 ] || fault "the lesson of $account did not start"
  kill "-$signal" "$pid"
  # A lesson that does not end by itself is ended, so that its account can be removed.
  for _ in $(seq 1 400); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$pid" 2>/dev/null && { fault "the lesson of $account did not end"; kill -KILL "$pid"; }
  wait "$pid"
  local status=$?
  [ $status = 0 ] || fault "the lesson of $account ended with status $status: $(tail -3 "$home/lesson.log")"
}

check_folder() { # check_folder KIND MOUNTPOINT
  local kind=$1 klas="$2/klas"
  echo "== $kind"
  rm -rf "$work/xdg" "$work/home"
  # The lab's folder of the test's own, never the machine's.
  if ! XDG_CONFIG_DIRS="$work/xdg" "$tool" class-folder "$klas" --group "$teachers" >"$work/setup.log" 2>&1; then
    fault "$kind: class-folder failed: $(cat "$work/setup.log")"
    return
  fi
  grep -qx "class-folder=$klas" "$work/xdg/fos9-lesson/lab.conf" || fault "$kind: lab.conf does not name the folder"
  [ "$(stat -c '%a %G' "$klas")" = "3773 $teachers" ] || fault "$kind: the folder is $(stat -c '%a %G' "$klas")"

  for u in "${students[@]}"; do
    local home="$work/home/$u"
    mkdir -p "$home/Documents/FOS9" "$home/run"
    cp "$work/FOS9.UFG" "$home/Documents/FOS9/FOS9.UFG"
    printf 'answer of %s\r\n' "$u" >"$home/Documents/FOS9/FOS9_03.TXT"
    chown -R "$u:$pupils" "$home"
    chmod 700 "$home" "$home/run"
  done
  # Two runs of the first student, one of each other; SIGTERM and SIGHUP both end a lesson.
  run_lesson "${students[0]}" TERM
  run_lesson "${students[1]}" HUP
  run_lesson "${students[2]}" TERM
  run_lesson "${students[0]}" HUP

  # Every run's files are there, owned by the student, in the teachers' group, 0640, with the contents
  # of the home copies; nothing else is (no temporary file left behind).
  local total=0
  for u in "${students[@]}"; do
    local runs expected=1
    [ "$u" = "${students[0]}" ] && expected=2
    runs=$(find "$klas" -maxdepth 1 -name "$u+*+run.txt" | wc -l)
    [ "$runs" = $expected ] || fault "$kind: $u has $runs run records, not $expected"
    for record in "$klas/$u"+*+run.txt; do
      [ -e "$record" ] || continue
      local prefix=${record%+run.txt}
      grep -qx "account=$u" "$record" || fault "$kind: $record names another account"
      grep -qx "end=signal" "$record" || fault "$kind: $record does not say the lesson ended by a signal"
      grep -qx "settings=$work/home/$u/Documents/FOS9/FOS9.UFG" "$record" || fault "$kind: $record: settings line"
      grep -qx "settings-sha256=$(sha256sum <"$work/FOS9.UFG" | cut -d' ' -f1)" "$record" ||
        fault "$kind: $record: the settings file's checksum"
      grep -q "^answer=FOS9_03.TXT " "$record" || fault "$kind: $record does not list the answer file"
      local summary
      summary=$(sed -n 's/^summary=//p' "$record")
      [ -n "$summary" ] || fault "$kind: $record names no summary"
      for f in "$record" "$prefix+FOS9_03.TXT" "$prefix+$summary"; do
        [ -f "$f" ] || { fault "$kind: $f is missing"; continue; }
        [ "$(stat -c '%U %G %a' "$f")" = "$u $teachers 640" ] ||
          fault "$kind: $f is $(stat -c '%U %G %a' "$f")"
        total=$((total + 1))
      done
      cmp -s "$prefix+FOS9_03.TXT" "$work/home/$u/Documents/FOS9/FOS9_03.TXT" || fault "$kind: the answer's copy differs"
      cmp -s "$prefix+$summary" "$work/home/$u/Documents/FOS9/$summary" ||
        fault "$kind: the summary's copy differs"
    done
  done
  local present
  present=$(find "$klas" -mindepth 1 | wc -l)
  [ "$present" = $total ] || fault "$kind: $present files in the class folder, $total expected: $(ls -a "$klas")"

  # No student lists the folder, reads, removes or replaces another's file, or plants a link at a
  # name; the teacher, by the group alone, lists and reads everything.
  local other
  other=$(ls "$klas"/"${students[1]}"+*+FOS9_03.TXT | head -1)
  as "${students[0]}" ls "$klas" >/dev/null 2>&1 && fault "$kind: a student lists the class folder"
  as "${students[0]}" cat "$other" >/dev/null 2>&1 && fault "$kind: a student reads another's file"
  as "${students[0]}" rm -f "$other" 2>/dev/null
  [ -f "$other" ] || fault "$kind: a student removed another's file"
  as "${students[0]}" sh -c "echo x > '$work/home/${students[0]}/x' && mv -f '$work/home/${students[0]}/x' '$other'" 2>/dev/null
  cmp -s "$other" "$work/home/${students[1]}/Documents/FOS9/FOS9_03.TXT" || fault "$kind: a student replaced another's file"
  as "${students[0]}" cat "$(ls "$klas"/"${students[0]}"+*+FOS9_03.TXT | head -1)" >/dev/null ||
    fault "$kind: a student cannot read back their own copy"
  [ "$(as "$teacher" ls "$klas" | wc -l)" = $total ] || fault "$kind: the teacher does not see every file"
  as "$teacher" cat "$other" >/dev/null || fault "$kind: the teacher cannot read a student's file"

  # The teacher's view, with the teacher's rights alone, finds the folder through lab.conf and shows
  # every run once, under its own account, with its answer and nothing marked.
  local view="$work/view-$teacher"
  mkdir -p "$view" && chown "$teacher" "$view"
  if ! as "$teacher" env -i HOME="$view" XDG_CONFIG_DIRS="$work/xdg" LANG=C.UTF-8 PATH=/usr/bin:/bin \
    "$tool" collect --csv "$view/class.csv" >"$work/collect.out" 2>"$work/collect.err"; then
    fault "$kind: the teacher's collect failed: $(cat "$work/collect.err")"
  fi
  local runs_shown
  runs_shown=$(sed -n '/^Уроци:$/,/^$/p' "$work/collect.out" | grep -c '^  ')
  [ "$runs_shown" = 4 ] || fault "$kind: the teacher's view shows $runs_shown runs, not 4: $(cat "$work/collect.out")"
  for u in "${students[@]}"; do
    local expected=1 shown
    [ "$u" = "${students[0]}" ] && expected=2
    shown=$(sed -n '/^Уроци:$/,/^$/p' "$work/collect.out" | grep -c "^  $u, .*сигнал за край")
    [ "$shown" = $expected ] || fault "$kind: the teacher's view shows $shown runs of $u ended by a signal, not $expected"
    grep -q "answer of $u" "$view/class.csv" || fault "$kind: the teacher's table lacks the answer of $u"
  done
  # A marked run carries its marks after " – " (another account's files, other settings).
  sed -n '/^Уроци:$/,/^$/p' "$work/collect.out" | grep -q ' – ' &&
    fault "$kind: the teacher's view marks a run: $(cat "$work/collect.out")"
}

# tmpfs
mkdir -p "$work/tmpfs"
if mount -t tmpfs -o size=16m,mode=0755 tmpfs "$work/tmpfs" 2>/dev/null; then
  mounts+=("$work/tmpfs")
  check_folder tmpfs "$work/tmpfs"
else
  echo "tmpfs: cannot mount here, not tried"
fi

# A loop-mounted ext4 image.
mkdir -p "$work/ext4"
if command -v mkfs.ext4 >/dev/null && truncate -s 32M "$work/ext4.img" && mkfs.ext4 -q -F "$work/ext4.img" &&
  loop=$(losetup -f --show "$work/ext4.img" 2>/dev/null) && loops+=("$loop") && mount "$loop" "$work/ext4" 2>/dev/null; then
  mounts=("$work/ext4" "${mounts[@]}")
  chmod 755 "$work/ext4"
  check_folder "loop ext4" "$work/ext4"
else
  echo "loop ext4: cannot mount here, not tried"
fi

# FUSE: bindfs over a plain folder.
mkdir -p "$work/fuse-back" "$work/fuse"
if command -v bindfs >/dev/null && bindfs "$work/fuse-back" "$work/fuse" 2>/dev/null; then
  mounts=("$work/fuse" "${mounts[@]}")
  check_folder "FUSE bindfs" "$work/fuse"
else
  echo "FUSE bindfs: cannot mount here, not tried"
fi

if [ ${#mounts[@]} = 0 ]; then
  echo "skipped: no file system could be mounted"
  exit $skip
fi
[ $faults = 0 ] && echo "every check passed" && exit 0
exit 1

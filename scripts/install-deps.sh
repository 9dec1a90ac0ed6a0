#!/usr/bin/env bash
# Installs the Debian packages the project needs (Debian 12 or 13), by group:
#   scripts/install-deps.sh run            build and run the lesson and the teacher's tool
#   scripts/install-deps.sh                the same and the tests and benchmarks (run test)
#   scripts/install-deps.sh run test package   and the package checks of .ci/run
#   scripts/install-deps.sh pictures       redrawing the lesson's pictures (draw_pictures.py)
#   scripts/install-deps.sh root           making a fresh Debian root for .ci/run's Debian 13 stage
# Quiet unless something fails; then it names the log of apt-get.
set -euo pipefail
# Building and running the programs (libxcb1-dev: the windows' hints to an X window manager; libxlsxwriter:
# the teacher's tool writes the class's workbook with it; on Debian 13 its pkg-config file names zlib and minizip, whose -dev packages it does not bring);
# the virtual display, screenshot and window tools let the run command show the lesson on a machine
# without a display.
run_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libxcb1-dev qt6-translations-l10n libicu-dev libxlsxwriter-dev zlib1g-dev libminizip-dev librsvg2-bin
  xvfb imagemagick xdotool fonts-liberation fonts-dejavu-core
)
# The tests, the benchmarks and the checks of the code (openpyxl reads the teacher's workbook back; the
# typing benchmark sends its keys through the X server's test extension, libXtst). The sanitizer runtime
# of clang is added below, in the version of the release's clang. bindfs and e2fsprogs give the class
# folder's test, run as root, a FUSE mount and a loop-mounted ext4 image.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev libxtst-dev
  clang clang-format
  openbox xfwm4 xclip x11-utils dbus dbus-x11 at-spi2-core python3 python3-pyatspi python3-openpyxl locales
  weston xwayland wl-clipboard qt6-wayland
  mount bubblewrap
  bindfs e2fsprogs
)
# Making and checking the Debian package.
package_packages=(
  dpkg-dev file desktop-file-utils appstream lintian
)
# Redrawing the lesson's pictures: Pillow for /usr/bin/python3, the fonts the drawings use, ImageMagick
# for the GIF picture.
picture_packages=(
  python3 python3-pil fonts-dejavu-core fonts-dejavu-extra fonts-liberation imagemagick
)
# Making a fresh root of a Debian release from Debian's archive.
root_packages=(
  mmdebstrap debian-archive-keyring git
)
groups=("$@")
[ ${#groups[@]} -eq 0 ] && groups=(run test)
packages=()
for group in "${groups[@]}"; do
  case "$group" in
    run) packages+=("${run_packages[@]}") ;;
    test) packages+=("${test_packages[@]}") ;;
    package) packages+=("${package_packages[@]}") ;;
    pictures) packages+=("${picture_packages[@]}") ;;
    root) packages+=("${root_packages[@]}") ;;
    *)
      echo "install-deps.sh: unknown group \"$group\" (run, test, package, pictures, root)" >&2
      exit 2
      ;;
  esac
done

log=$(mktemp --tmpdir lesson-install-deps.XXXXXX.log)
keep_log=""
trap '[ -n "$keep_log" ] || rm -f "$log"' EXIT
# Runs a command with its output in the log; on failure shows the end of the log and where it is, and
# keeps it.
quietly() {
  if ! "$@" >>"$log" 2>&1; then
    keep_log=yes
    echo "install-deps.sh: \"$*\" failed; the last lines of its log $log:" >&2
    tail -n 25 "$log" | sed 's/^/  | /' >&2
    exit 1
  fi
}
# Runs a command as root, quietly; through sudo for another user, asked for its password first, before
# the output goes to the log where a prompt would not be seen.
sudo_asked=""
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    quietly "$@"
  else
    [ -n "$sudo_asked" ] || sudo -v
    sudo_asked=yes
    quietly sudo "$@"
  fi
}
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
# The package lists, read once before the first question to them (a fresh root may have none).
lists_read=""
read_lists() {
  [ -n "$lists_read" ] && return
  as_root apt-get update
  lists_read=yes
}

# clang's sanitizer runtime comes in a package named after clang's major version (libclang-rt-14-dev on
# Debian 12, libclang-rt-19-dev on Debian 13): the version of the clang this release installs.
if [[ " ${groups[*]} " == *" test "* ]]; then
  clang_depends=$(apt-cache depends clang 2>/dev/null || true)
  if ! grep -Eq 'Depends: clang-[0-9]+$' <<<"$clang_depends"; then
    read_lists
    clang_depends=$(apt-cache depends clang 2>/dev/null || true)
  fi
  clang_major=$(sed -nE 's/^ *Depends: clang-([0-9]+)$/\1/p' <<<"$clang_depends" | head -n 1)
  if [ -z "$clang_major" ]; then
    echo "install-deps.sh: apt knows no package clang depending on a clang-N; is this Debian 12 or 13?" >&2
    exit 1
  fi
  packages+=("libclang-rt-$clang_major-dev")
fi

missing=()
for p in "${packages[@]}"; do
  installed "$p" || [[ " ${missing[*]} " == *" $p "* ]] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps.sh: installing with apt-get: ${missing[*]}"
  read_lists
  # sudo drops the caller's environment: the setting goes through it as an argument.
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    "${missing[@]}"
fi
# The tests run the lesson under a Bulgarian locale too, whose numbers have a decimal comma.
if [[ " ${groups[*]} " == *" test "* ]] && ! locale -a 2>/dev/null | grep -qi '^bg_BG\.utf-\?8$'; then
  as_root localedef -i bg_BG -f UTF-8 bg_BG.UTF-8
fi

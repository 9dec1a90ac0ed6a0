#!/usr/bin/env bash
# Builds the Debian package and checks it: the menu entries and AppStream data validate, lintian finds
# nothing to report, the package unpacks and, as root, installs with apt; the installed lesson starts
# in a virtual display from the menu's point of view (no lesson folder as the current folder), finds
# the settings file where the README says, and ends when told to; the package is removed without
# leftovers.
#   scripts/check-package.sh        (BUILD_DIR: build folder, default build-package;
#                                    LESSON_INSTALL_CHECK=0: never install on this machine)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-"$top/build-package"}
package=fos9-lesson
"$top/scripts/install-deps.sh" run package

say() { echo "== $*"; }
fail() {
  echo "check-package.sh: $*" >&2
  exit 1
}

say "package build"
# Debian's own compiler and linker flags (hardening included), as a Debian package build uses them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF -DLESSON_BUILD_BENCHMARKS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" >/dev/null
cmake --build "$build"
rm -rf "$build/package"
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/package/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb in $build/package"
deb=${debs[0]}
echo "$deb"

say "menu entries and AppStream data"
# Both entries are checked, also the teacher's one that is installed only with the settings editor.
desktop-file-validate "$build"/packaging/*.desktop
appstreamcli validate --no-net --pedantic "$build"/packaging/*.metainfo.xml

say "lintian"
# Informational tags count too: the package is expected to be clean.
lintian_status=0
lintian_out=$(lintian --info --fail-on error,warning,info "$deb" 2>&1) || lintian_status=$?
grep -v 'running with root privileges is not recommended' <<<"$lintian_out" || true
[ "$lintian_status" -eq 0 ] || fail "lintian reports errors, warnings or informational tags"

scratch=$(mktemp -d)
installed_for_real=""
cleanup() {
  if [ -n "$installed_for_real" ]; then apt-get purge -y -qq "$package" >/dev/null 2>&1 || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

say "unpacked into a scratch root"
dpkg -x "$deb" "$scratch/root"
for path in usr/bin/lesson usr/bin/lesson-settings usr/share/man/man1/lesson.1.gz \
  usr/share/man/man1/lesson-settings.1.gz usr/share/doc/$package/copyright usr/share/doc/$package/changelog.gz; do
  [ -f "$scratch/root/$path" ] || fail "the package lacks /$path"
done
desktop-file-validate "$scratch"/root/usr/share/applications/*.desktop
appstreamcli validate --no-net --pedantic "$scratch"/root/usr/share/metainfo/*.metainfo.xml
for size in 16 22 24 32 48 64 128 256; do
  for icon in "$scratch"/root/usr/share/icons/hicolor/${size}x${size}/apps/*.png; do
    [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "$icon is not ${size}x${size}"
  done
done

# Starts the lesson `program` from the root folder, as a desktop's menu does, with a home folder of its
# own; `expect` is a pattern the titles of its windows must match. With `settings` given, the teacher
# first puts a settings file into <documents>/FOS9 with `tool`, as the README says.
start_installed() {
  local program=$1 tool=$2 settings=$3 expect=$4 home="$scratch/home-$RANDOM"
  mkdir -p "$home/.config"
  echo 'XDG_DOCUMENTS_DIR="$HOME/Документи"' >"$home/.config/user-dirs.dirs"
  if [ "$settings" = settings ]; then
    mkdir -p "$home/Документи/FOS9"
    "$tool" template | sed -E 's/^flag 10 = 0( |$)/flag 10 = 1\1/' >"$scratch/description.txt"
    "$tool" write "$scratch/description.txt" "$home/Документи/FOS9/FOS9.UFG" >/dev/null
  fi
  local titles
  titles=$(cd / && env HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    xvfb-run -a -s "-screen 0 1280x800x24" "$top/scripts/lesson-screenshot.sh" "$program" "$scratch/shot.png")
  echo "$titles" | sed 's/^/  window: /'
  grep -Eq "$expect" <<<"$titles" || fail "$program: no window titled like \"$expect\""
  [ -d "$home/Документи/FOS9" ] || fail "$program did not make its folder $home/Документи/FOS9"
}

say "the unpacked lesson, started as from the menu"
# The caption shows the version from the settings file; without one, message 1 comes first.
start_installed "$scratch/root/usr/bin/lesson" "$scratch/root/usr/bin/lesson-settings" settings '^Tavin.*Версия'
start_installed "$scratch/root/usr/bin/lesson" "$scratch/root/usr/bin/lesson-settings" none '^Електронен урок$'

if [ "$(id -u)" -ne 0 ] || [ "${LESSON_INSTALL_CHECK:-1}" = 0 ]; then
  say "the package is not installed on this machine (not root, or LESSON_INSTALL_CHECK=0)"
  exit 0
fi

say "apt install, start, purge"
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q installed; then
  fail "$package is already installed here; remove it first (apt-get purge $package)"
fi
installed_for_real=yes
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >"$scratch/apt.log" 2>&1 ||
  { cat "$scratch/apt.log" >&2; fail "apt could not install $deb"; }
dpkg -L "$package" >"$scratch/files"
start_installed /usr/bin/lesson /usr/bin/lesson-settings settings '^Tavin.*Версия'
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "$package" >"$scratch/apt.log" 2>&1 ||
  { cat "$scratch/apt.log" >&2; fail "apt could not remove $package"; }
installed_for_real=""
leftovers=()
while read -r path; do
  [ -e "$path" ] || continue
  # A folder that another package also owns stays; anything else of ours is a leftover.
  if [ -d "$path" ] && dpkg-query -S "$path" >/dev/null 2>&1; then continue; fi
  leftovers+=("$path")
done <"$scratch/files"
[ ${#leftovers[@]} -eq 0 ] || fail "left behind after purge: ${leftovers[*]}"
echo "installed, started and removed without leftovers"

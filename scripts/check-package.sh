#!/usr/bin/env bash
# Builds the Debian package and checks it: the menu entries and AppStream data validate, lintian finds
# nothing to report, the package unpacks, and the unpacked lesson and settings window start in a
# virtual display as from the menu (no lesson folder as the current folder), find the settings file
# where the README says, and end when told to. Run as root, it then installs the package on this
# machine for real with apt, starts the installed programs the same way and purges the package,
# checking that nothing of it is left behind; LESSON_INSTALL_CHECK=0 skips that part. A package that is
# already installed stops it before anything is built (remove it first, or skip the install check).
#   scripts/check-package.sh              (BUILD_DIR: build folder, default build-package)
#   scripts/check-package.sh --preflight  only the check that the install check can run here
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-"$top/build-package"}
package=fos9-lesson

say() { echo "== $*"; }
fail() {
  echo "check-package.sh: $*" >&2
  exit 1
}

install_check=yes
if [ "$(id -u)" -ne 0 ] || [ "${LESSON_INSTALL_CHECK:-1}" = 0 ]; then install_check=""; fi
state=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
if [ -n "$install_check" ] && [ -n "$state" ] && [ "$state" != not-installed ]; then
  fail "$package is already on this machine ($state), and the install check installs and purges it: remove it" \
    "first (apt-get purge $package), or skip the install check with LESSON_INSTALL_CHECK=0"
fi
[ "${1:-}" = --preflight ] && exit 0

"$top/scripts/install-deps.sh" run package

say "package build"
# Debian's own compiler and linker flags (hardening included), as a Debian package build uses them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
mkdir -p "$build"
# Quiet, with a line of progress now and then; when a step fails, the end of its log and where it lies.
# shellcheck source=scripts/quiet-step.bash
. "$top/scripts/quiet-step.bash"
quietly() {
  quiet_step check-package.sh "$@" || fail "$1 failed; its log: $2"
}
quietly configuring "$build/configure.log" cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF \
  -DLESSON_BUILD_BENCHMARKS=OFF -DCMAKE_INSTALL_PREFIX=/usr "-DCMAKE_CXX_FLAGS=$cxxflags" \
  "-DCMAKE_EXE_LINKER_FLAGS=$ldflags"
quietly building "$build/build.log" cmake --build "$build"
rm -rf "$build/package"
(cd "$build" && quietly "making the package" "$build/cpack.log" cpack -G DEB)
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

say "dependencies"
# What the lesson cannot do without comes with it, also where apt installs no recommended packages.
needed=(qt6-translations-l10n fonts-liberation)
depends=$(dpkg-deb -f "$deb" Depends)
echo "$depends"
for p in "${needed[@]}"; do
  grep -Eq "(^|, )$p( |,|$)" <<<"$depends" || fail "the package does not depend on $p"
done

# The check of the students' programs (lesson-settings collect --check) needs the compilers and the sandbox.
recommends=$(dpkg-deb -f "$deb" Recommends)
for p in gcc g++ bubblewrap; do
  sed -E 's/ *\([^)]*\)//g; s/, */\n/g' <<<"$recommends" | grep -Fxq "$p" || fail "the package does not recommend $p"
done

say "unpacked into a scratch root"
dpkg -x "$deb" "$scratch/root"
for path in usr/bin/lesson usr/bin/lesson-settings usr/bin/lesson-settings-editor usr/share/man/man1/lesson.1.gz \
  usr/share/man/man1/lesson-settings.1.gz usr/share/doc/$package/copyright usr/share/doc/$package/changelog.gz \
  usr/share/fos9-lesson/danni/chisla.txt usr/share/fos9-lesson/danni/chisla.bin \
  usr/share/fos9-lesson/danni/uchenici.dat; do
  [ -f "$scratch/root/$path" ] || fail "the package lacks /$path"
done
entries=("$scratch"/root/usr/share/applications/*.desktop)
[ ${#entries[@]} -eq 2 ] || fail "the package has ${#entries[@]} menu entries, not the lesson's and the settings window's"
desktop-file-validate "${entries[@]}"
appstreamcli validate --no-net --pedantic "$scratch"/root/usr/share/metainfo/*.metainfo.xml
for size in 16 22 24 32 48 64 128 256; do
  for icon in "$scratch"/root/usr/share/icons/hicolor/${size}x${size}/apps/*.png; do
    [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "$icon is not ${size}x${size}"
  done
done

# A home folder of its own whose documents folder is "Документи", as on a Bulgarian desktop.
new_home() {
  local home="$scratch/home-$RANDOM$RANDOM"
  mkdir -p "$home/.config"
  echo 'XDG_DOCUMENTS_DIR="$HOME/Документи"' >"$home/.config/user-dirs.dirs"
  echo "$home"
}

# Runs a window program from the root folder, as a desktop's menu does, in a virtual display with the
# home folder HOME and system configuration folders of its own, empty: a settings file that an
# administrator installed on this machine (lesson-settings install) is never read; checks that a
# window titled like PATTERN comes up.
#   from_menu HOME PATTERN PROGRAM [ARGUMENT...]
from_menu() {
  local home=$1 pattern=$2 titles
  shift 2
  mkdir -p "$home/system-config"
  titles=$(cd / && env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CONFIG_DIRS="$home/system-config" \
    "$top/scripts/virtual-display.sh" "$top/scripts/lesson-screenshot.sh" "$scratch/shot.png" "$@")
  echo "$titles" | sed 's/^/  window: /'
  grep -Eq "$pattern" <<<"$titles" || fail "$*: no window titled like \"$pattern\""
}

# The installed programs in BIN, started as from the menu.
check_installed() {
  local bin=$1 home
  # The teacher puts the settings file into <documents>/FOS9, as the README says: the lesson reads it
  # (its caption shows the file's version; without a file, message 1 comes first).
  home=$(new_home)
  mkdir -p "$home/Документи/FOS9"
  "$bin/lesson-settings" template --preset class45 >"$scratch/description.txt"
  "$bin/lesson-settings" write "$scratch/description.txt" "$home/Документи/FOS9/FOS9.UFG" >/dev/null
  from_menu "$home" '^Tavin.*Версия' "$bin/lesson"
  # Without a settings file the lesson makes that folder for the teacher and opens locked down.
  home=$(new_home)
  from_menu "$home" '^Електронен урок$' "$bin/lesson"
  [ -d "$home/Документи/FOS9" ] || fail "the lesson did not make its folder $home/Документи/FOS9"
  # ...with a copy of the tasks' data files, from the package's own folder beside the program.
  [ -f "$home/Документи/FOS9/danni/chisla.bin" ] || fail "the lesson's new folder has no danni/chisla.bin"
  # The settings window opens the settings file of that same folder, and makes the folder only when
  # it saves into it.
  if [ -x "$bin/lesson-settings-editor" ]; then
    home=$(new_home)
    from_menu "$home" 'FOS9\.UFG' "$bin/lesson-settings" edit
    [ ! -e "$home/Документи/FOS9" ] || fail "the settings window made $home/Документи/FOS9 before anything was saved"
  fi
}

say "the unpacked programs, started as from the menu"
check_installed "$scratch/root/usr/bin"

if [ -z "$install_check" ]; then
  say "the package is not installed on this machine (not root, or LESSON_INSTALL_CHECK=0)"
  exit 0
fi

say "apt install, start, purge"
lacking=()
for p in "${needed[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || lacking+=("$p")
done
installed_for_real=yes
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >"$scratch/apt.log" 2>&1 ||
  { cat "$scratch/apt.log" >&2; fail "apt could not install $deb"; }
# On a machine that lacked them, installing the package brought them.
for p in ${lacking[@]+"${lacking[@]}"}; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || fail "installing did not bring $p"
  echo "  $p came with the package"
done
dpkg -L "$package" >"$scratch/files"
check_installed /usr/bin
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

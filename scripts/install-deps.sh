#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs, by group:
#   scripts/install-deps.sh run            build and run the lesson and the teacher's tool
#   scripts/install-deps.sh                the same and the tests and benchmarks (run test)
#   scripts/install-deps.sh run test package   and the package checks of .ci/run
#   scripts/install-deps.sh pictures       redrawing the lesson's pictures (draw_pictures.py)
set -euo pipefail
# Building and running the programs; the virtual display, screenshot and window tools let the run
# command show the lesson on a machine without a display.
run_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-translations-l10n libicu-dev librsvg2-bin
  xvfb xauth imagemagick xdotool fonts-liberation fonts-dejavu-core
)
# The tests, the benchmarks and the checks of the code.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format libclang-rt-14-dev
  openbox xclip x11-utils dbus dbus-x11 at-spi2-core python3 python3-pyatspi locales
  weston xwayland wl-clipboard qt6-wayland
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
groups=("$@")
[ ${#groups[@]} -eq 0 ] && groups=(run test)
packages=()
for group in "${groups[@]}"; do
  case "$group" in
    run) packages+=("${run_packages[@]}") ;;
    test) packages+=("${test_packages[@]}") ;;
    package) packages+=("${package_packages[@]}") ;;
    pictures) packages+=("${picture_packages[@]}") ;;
    *)
      echo "install-deps.sh: unknown group \"$group\" (run, test, package, pictures)" >&2
      exit 2
      ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
if [ ${#missing[@]} -gt 0 ]; then
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The tests run the lesson under a Bulgarian locale too, whose numbers have a decimal comma.
if [[ " ${groups[*]} " == *" test "* ]] && ! locale -a 2>/dev/null | grep -qi '^bg_BG\.utf-\?8$'; then
  "${sudo_cmd[@]}" localedef -i bg_BG -f UTF-8 bg_BG.UTF-8
fi

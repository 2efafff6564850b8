#!/usr/bin/env bash
# Installs the Debian packages that are missing for one purpose:
#   scripts/deps.sh game    what building and playing the game needs
#   scripts/deps.sh web     what building the game for a web page needs
#                           (emscripten, and what builds the libraries for it
#                           from Debian's sources)
#   scripts/deps.sh dev     game and web, and what the tests, fuzzers, API
#                           reference and package checks need
set -euo pipefail

game=(build-essential cmake ninja-build pkg-config
  libsdl2-dev libx11-dev libxrandr-dev libgl-dev libgl1-mesa-dri
  libstb-dev libjpeg62-turbo-dev libpng-dev libvorbis-dev libogg-dev libopenmpt-dev
  libdecor-0-plugin-1-cairo)
web=(emscripten cmake ninja-build pkg-config make dpkg-dev autotools-dev libstb-dev)
dev=(libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
  xvfb xauth xdotool x11-utils x11-apps x11-xserver-utils dbus-x11
  xserver-xorg-core xserver-xorg-video-dummy
  desktop-file-utils appstream dpkg-dev lintian imagemagick doxygen
  sway grim weston xwayland mutter kwin-wayland kwin-style-breeze
  chromium nodejs)

case "${1:-}" in
  game) packages=("${game[@]}") ;;
  web) packages=("${web[@]}") ;;
  dev) packages=("${game[@]}" "${web[@]}" "${dev[@]}") ;;
  *) echo "usage: $0 game|web|dev" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The browser tests install their driver with npm, which some builds of
# nodejs carry within and Debian's packages apart.
if [ "${1:-}" = dev ] && ! command -v npm >/dev/null 2>&1; then missing+=(npm); fi
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "These Debian packages are missing and installing them needs root: ${missing[*]}" >&2
  exit 1
fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

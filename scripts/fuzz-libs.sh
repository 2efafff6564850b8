#!/usr/bin/env bash
# Builds the decoding libraries the engine reads sounds with (libogg,
# libvorbis, libopenmpt) from Debian's own source packages, at the versions
# installed, with the fuzzer's coverage, AddressSanitizer and
# UndefinedBehaviorSanitizer, so that the fuzz targets see inside them.
# Prints the install prefix (lib/, include/, lib/pkgconfig/) on its last line.
#   scripts/fuzz-libs.sh
# The build is cached outside the source tree, in
# ${QUARVEL_CACHE:-${XDG_CACHE_HOME:-~/.cache}/quarvel}/fuzz-libs/KEY, KEY
# naming the three source versions: a fresh machine builds them once, and
# every later run (and every later checkout) reuses them until Debian's
# versions change. Needs root (or sudo) once, to add the deb-src lines.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/debian-source.sh

packages=(libogg libvorbis libopenmpt)
key=
for p in "${packages[@]}"; do
  v=$(dpkg-query -W -f '${source:Version}' "$p-dev" 2>/dev/null | head -n 1)
  [ -n "$v" ] || { echo "fuzz-libs: $p-dev is not installed (scripts/deps.sh dev)" >&2; exit 1; }
  key+="${key:+_}$p-$v"
done
cache=${QUARVEL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quarvel}/fuzz-libs
prefix=$cache/$key
if [ -e "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

debian_source_lines

start=$(date +%s)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$prefix"
mkdir -p "$prefix"
export CC=clang CXX=clang++
flags="-g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined"
export CFLAGS="$flags" CXXFLAGS="$flags" LDFLAGS="-fsanitize=address,undefined"
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 2 ] || jobs=2

for p in "${packages[@]}"; do
  v=$(dpkg-query -W -f '${source:Version}' "$p-dev" | head -n 1)
  echo "fuzz-libs: building $p $v" >&2
  src=$(debian_source_fetch "$p" "$v" "$work" | sed -n 1p)
  options=(--prefix="$prefix" --libdir="$prefix/lib" --enable-static --disable-shared)
  case $p in
  libvorbis) options+=(--disable-examples --disable-docs) ;;
  libopenmpt)
    # The library alone: no player, no examples, no tests, none of the
    # codecs it could use for MO3 or plugins.
    options+=(--disable-openmpt123 --disable-examples --disable-tests --disable-doxygen-doc
      --without-zlib --without-mpg123 --without-ogg --without-vorbis --without-vorbisfile
      --without-portaudio --without-portaudiocpp --without-pulseaudio --without-sndfile --without-flac)
    ;;
  esac
  if ! (cd "$src" && ./configure "${options[@]}" && make -j"$jobs" && make install) >"$work/$p.log" 2>&1; then
    tail -n 40 "$work/$p.log" >&2
    exit 1
  fi
  rm -rf "$src"
done

# Coverage inside the libraries, or the fuzzers would see none there.
for lib in libogg libvorbis libopenmpt; do
  if ! nm "$prefix/lib/$lib.a" 2>/dev/null | grep -c __sanitizer_cov >/dev/null; then
    echo "fuzz-libs: $lib.a carries no fuzzer coverage" >&2
    exit 1
  fi
done
touch "$prefix/.complete"
echo "fuzz-libs: built in $(($(date +%s) - start)) s into $prefix" >&2
echo "$prefix"

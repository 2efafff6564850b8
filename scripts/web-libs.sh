#!/usr/bin/env bash
# Builds what the engine links on the web for WebAssembly, with emscripten,
# from Debian's own source packages: SDL2 (it carries its Emscripten back
# end), zlib, libpng, libjpeg-turbo, libogg, libvorbis and libopenmpt, as
# static libraries at -O2. Prints the install prefix (lib/, include/,
# lib/pkgconfig/) on its last line, the folder cmake/WebToolchain.cmake takes
# as QUARVEL_WEB_LIBS.
#   scripts/web-libs.sh
# The build is cached outside the source tree, in
# ${QUARVEL_CACHE:-${XDG_CACHE_HOME:-~/.cache}/quarvel}/web-libs/KEY, KEY
# naming the source versions, emscripten's version and the recipe's own
# version: a fresh machine builds them once, every later run and checkout
# reuses them, and a new Debian version, emscripten or recipe builds them
# again. A run that fails keeps the libraries it finished, and the next run
# goes on from the one that failed. The versions are those of the Linux
# packages installed (the newest the archive lists where none is), or where
# the archive no longer has one, the newest it has; the prefix's "versions"
# file says which were built. Needs root (or sudo) once, to add the deb-src
# lines.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/debian-source.sh
# emcc runs "python3" from PATH: Debian's own, not a user's pyenv shim or
# virtual environment, which makes each of SDL's 300 configure checks slower.
[ -x /usr/bin/python3 ] && export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}

# Source package, and the Linux package whose version to follow.
packages=(libsdl2:libsdl2-dev zlib:zlib1g-dev libpng1.6:libpng-dev libjpeg-turbo:libjpeg62-turbo-dev
  libogg:libogg-dev libvorbis:libvorbis-dev libopenmpt:libopenmpt-dev)
command -v emcc >/dev/null || { echo "web-libs: emcc is missing (scripts/deps.sh web)" >&2; exit 1; }

# Only dpkg on the way to a built cache: asking apt takes seconds a package.
declare -A version
key=
for entry in "${packages[@]}"; do
  p=${entry%%:*}
  version[$p]=$(dpkg-query -W -f '${source:Version}' "${entry#*:}" 2>/dev/null | head -n 1 || true)
  if [ -z "${version[$p]}" ]; then
    debian_source_lines
    version[$p]=$(debian_source_versions "$p" | head -n 1)
  fi
  key+="${key:+_}$p-${version[$p]}"
done
emscripten=$(dpkg-query -W -f '${Version}' emscripten 2>/dev/null || emcc -dumpversion)
# Raise when the way the libraries are built changes (options, flags, the
# toolchain file's effect on them), so that caches built the old way are
# left unused.
recipe=2
key+="_emscripten-${emscripten}_recipe-$recipe"
# An epoch's colon would split the prefix in PKG_CONFIG_LIBDIR-style lists.
key=${key//:/_}
cache=${QUARVEL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quarvel}/web-libs
prefix=$cache/$key
# One build at a time into a prefix: the test command and a developer may
# well ask for the libraries at once. The second waits, then finds them.
mkdir -p "$cache"
exec 9>"$prefix.lock"
flock 9
if [ -e "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

debian_source_lines
start=$(date +%s)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$prefix/lib/pkgconfig"
toolchain=$PWD/cmake/WebToolchain.cmake
export CFLAGS=-O2 CXXFLAGS=-O2 CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib"
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=
# emcc's optimiser needs Node's modules from Debian's folder (see the
# toolchain file); configure scripts link their checks through it too.
export NODE_PATH=/usr/share/nodejs
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 2 ] || jobs=2

# The library folder is given relative to the prefix, as the projects'
# pkg-config files expect (SDL's puts it after its prefix), and typed: an
# untyped one would be made absolute from the current folder by a project
# that declares it a path.
cmake_build() {
  (cd "$1" && cmake -S . -B build-web -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQUARVEL_WEB_LIBS="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE=-O2 -DCMAKE_CXX_FLAGS_RELEASE=-O2 \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR:PATH=lib "${@:2}" &&
    cmake --build build-web -j "$jobs" && cmake --install build-web)
}
# Autotools' configure would try to run what emcc makes, unless it knows it
# builds for another machine. (zlib's own configure takes no --host.) Older
# packages' config.sub do not know that machine: Debian's own builds swap in
# the current one from autotools-dev, and so do we.
host=--host=wasm32-unknown-emscripten
configure_build() {
  find "$1" -name config.sub -exec cp /usr/share/misc/config.sub {} \; \
    -execdir cp /usr/share/misc/config.guess . \;
  (cd "$1" && emconfigure ./configure --prefix="$prefix" --libdir="$prefix/lib" "${@:2}" &&
    emmake make -j"$jobs" && emmake make install)
}

# SDL's Emscripten back end calls two of emscripten's JavaScript library
# functions that this emscripten only puts in a page when asked; without
# them the page stops at its first sound ("autoResumeAudioContext is not
# defined"). Asked for in sdl2.pc and on SDL2's CMake target, so every
# program linking SDL2 through pkg-config or find_package gets them; the
# names start with "$", which CMake mangles on a command line, so they come
# from a file.
sdl2_library_funcs() {
  local funcs=-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@
  printf '["$autoResumeAudioContext", "$dynCall"]\n' >"$prefix/lib/sdl2-library-funcs.json"
  sed -i "/^Libs:/s|\$| $funcs\${libdir}/sdl2-library-funcs.json|" "$prefix/lib/pkgconfig/sdl2.pc"
  cat >>"$prefix/lib/cmake/SDL2/SDL2Config.cmake" <<EOF
set_property(TARGET SDL2::SDL2-static APPEND PROPERTY
  INTERFACE_LINK_OPTIONS "$funcs\${CMAKE_CURRENT_LIST_DIR}/../../sdl2-library-funcs.json")
EOF
}

for entry in "${packages[@]}"; do
  p=${entry%%:*}
  [ ! -e "$prefix/.built-$p" ] || continue
  { read -r src; read -r built; } < <(debian_source_fetch "$p" "${version[$p]}" "$work") ||
    { echo "web-libs: cannot fetch the source of $p" >&2; exit 1; }
  echo "web-libs: building $p $built" >&2
  case $p in
  libsdl2) build=(cmake_build "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF) ;;
  zlib) build=(configure_build "$src" --static) ;;
  libpng1.6) build=(configure_build "$src" "$host" --enable-static --disable-shared
    --disable-hardware-optimizations) ;;
  libjpeg-turbo) build=(cmake_build "$src" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF
    -DWITH_TURBOJPEG=OFF) ;;
  libogg) build=(configure_build "$src" "$host" --enable-static --disable-shared) ;;
  libvorbis) build=(configure_build "$src" "$host" --enable-static --disable-shared --disable-examples --disable-docs) ;;
  libopenmpt)
    # The library alone, as for the fuzzers: no player, no examples, no
    # tests, none of the codecs it could use for MO3 or plugins.
    build=(configure_build "$src" "$host" --enable-static --disable-shared
      --disable-openmpt123 --disable-examples --disable-tests --disable-doxygen-doc
      --without-zlib --without-mpg123 --without-ogg --without-vorbis --without-vorbisfile
      --without-portaudio --without-portaudiocpp --without-pulseaudio --without-sndfile --without-flac)
    ;;
  esac
  if ! "${build[@]}" >"$work/$p.log" 2>&1; then
    tail -n 40 "$work/$p.log" >&2
    exit 1
  fi
  [ "$p" != libsdl2 ] || sdl2_library_funcs
  rm -rf "$src"
  echo "$p $built" >>"$prefix/versions"
  touch "$prefix/.built-$p"
done

touch "$prefix/.complete"
echo "web-libs: built in $(($(date +%s) - start)) s into $prefix" >&2
echo "$prefix"

#!/usr/bin/env bash
# Builds the game as a web page: installs what is missing from Debian, builds
# the libraries for WebAssembly once (scripts/web-libs.sh, cached outside the
# tree), then the page into BUILD_DIR: quarvel.html with its .js, .wasm and
# .data (the game's data/ preloaded), and the example programs' pages into
# BUILD_DIR/examples/.
#   scripts/web-build.sh [SOURCE_DIR [BUILD_DIR]]
# SOURCE_DIR defaults to this tree and BUILD_DIR to SOURCE_DIR/build-web;
# further cmake options can follow. The page needs a web server (browsers
# refuse to load WebAssembly from file://); the last lines say how.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source_dir=$(cd "${1:-$here}" && pwd)
build_dir=${2:-$source_dir/build-web}
shift $(($# < 2 ? $# : 2))

"$here/scripts/deps.sh" web
# Debian's emcc runs "python3" from PATH; a Python of the user's own found
# first (pyenv's shims, a virtual environment) makes every compile several
# times slower or lacks what emscripten needs. Its own Python is Debian's.
[ -x /usr/bin/python3 ] && export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}
prefix=$("$here/scripts/web-libs.sh" | tail -n 1)
# Release: no debug information in the page, which would make its
# WebAssembly several times larger. This tree's examples are asked for by
# name, so that a folder configured before they had pages makes them too
# (a game of one's own that holds the engine keeps its own choice).
own=()
[ "$source_dir" = "$here" ] && own=(-DQUARVEL_BUILD_EXAMPLES=ON)
cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/cmake/WebToolchain.cmake" \
  -DQUARVEL_WEB_LIBS="$prefix" -DCMAKE_BUILD_TYPE=Release "${own[@]}" "$@" >/dev/null
cmake --build "$build_dir"

build_dir=$(cd "$build_dir" && pwd)
page=$build_dir/quarvel.html
[ -e "$page" ] || { echo "web-build: the build made no $page" >&2; exit 1; }
echo "The page: $page"
echo "Serve it with:  python3 -m http.server -d $build_dir -b 127.0.0.1 8000"
echo "and open:       http://127.0.0.1:8000/quarvel.html"

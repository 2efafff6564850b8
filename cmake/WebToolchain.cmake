# Builds a game on the engine (or the engine itself) for a web page, with
# Debian's emscripten:
#   cmake -S mygame -B build-web -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=<engine>/cmake/WebToolchain.cmake \
#     -DQUARVEL_WEB_LIBS=$(<engine>/scripts/web-libs.sh | tail -n 1)
#   cmake --build build-web
# QUARVEL_WEB_LIBS is the folder scripts/web-libs.sh prints: SDL2 and the
# decoding libraries built for WebAssembly. Libraries and pkg-config modules
# are looked for there and in emscripten's own sysroot, never on the host.
#
# Emscripten's own toolchain file does the rest; this one only mends what
# Debian's emscripten needs on a machine like ours, so that nobody has to set
# anything in their environment before building.

if(NOT QUARVEL_WEB_LIBS)
  message(FATAL_ERROR "WebToolchain.cmake: pass -DQUARVEL_WEB_LIBS=<prefix>, the folder "
    "scripts/web-libs.sh prints on its last line.")
endif()
get_filename_component(QUARVEL_WEB_LIBS "${QUARVEL_WEB_LIBS}" ABSOLUTE)
if(NOT EXISTS "${QUARVEL_WEB_LIBS}/lib/pkgconfig")
  message(FATAL_ERROR "WebToolchain.cmake: ${QUARVEL_WEB_LIBS} holds no lib/pkgconfig; "
    "it must be the folder scripts/web-libs.sh prints.")
endif()
# CMake's check programs (try_compile, try_run) read this file again in a
# project of their own: hand them the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUARVEL_WEB_LIBS)

# CMake runs its check programs (try_run: type sizes and the like) in Node.
# Node 20 has fetch(), so emscripten's output takes itself for a page and
# fetches its .wasm from a file path, which fails: every check program
# fails and every type size comes out wrong. Set before emscripten's file,
# which keeps an emulator already chosen.
find_program(QUARVEL_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${QUARVEL_NODE};--no-experimental-fetch")

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Ahead of emscripten's sysroot, whose SDL2 package stands for its ports,
# which cannot build here.
list(PREPEND CMAKE_FIND_ROOT_PATH "${QUARVEL_WEB_LIBS}")
set(ENV{PKG_CONFIG_LIBDIR} "${QUARVEL_WEB_LIBS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Debian's emscripten runs its JavaScript optimiser (any -O above 0) with
# Node modules that Node only finds through NODE_PATH. The link is where it
# runs, so only the link goes through env; a compiler launcher such as ccache
# stays the developer's own.
foreach(lang C CXX)
  set(CMAKE_${lang}_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
endforeach()

# Debian's emscripten calls its HTML minifier with broken arguments, so a
# link to .html fails unless the minifier is left out. (CMake reads this file
# more than once: append once.)
if(NOT CMAKE_EXE_LINKER_FLAGS_INIT MATCHES "MINIFY_HTML")
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -sMINIFY_HTML=0")
endif()

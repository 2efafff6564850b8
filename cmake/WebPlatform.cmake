# What the engine stands on in a web page, where Emscripten's toolchain
# (cmake/WebToolchain.cmake) builds it: OpenGL 1.x is Emscripten's emulation
# of it on WebGL 2, and there are no threads (no SharedArrayBuffer, so the
# page runs from any plain static server). Each stands in for the desktop's
# package under the same target name, so the engine's own rules stay one.
add_library(OpenGL::GL INTERFACE IMPORTED)
# RGBA8 textures and reading the frame back need WebGL 2.
set_property(TARGET OpenGL::GL PROPERTY INTERFACE_LINK_OPTIONS
  -sLEGACY_GL_EMULATION=1 -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2)
add_library(Threads::Threads INTERFACE IMPORTED)

# stb's headers (libstb-dev) are plain C, the same for any target, and the
# engine compiles their code itself; the web build takes them from the
# host's /usr/include/stb, never anything else of /usr/include.
find_path(QUARVEL_STB_PARENT stb/stb_image.h PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT QUARVEL_STB_PARENT)
  message(FATAL_ERROR "libstb-dev is needed for the picture formats (stb/stb_image.h)")
endif()
set(QUARVEL_STB_INCLUDE ${CMAKE_BINARY_DIR}/stb-include)
file(MAKE_DIRECTORY ${QUARVEL_STB_INCLUDE})
file(CREATE_LINK ${QUARVEL_STB_PARENT}/stb ${QUARVEL_STB_INCLUDE}/stb SYMBOLIC)

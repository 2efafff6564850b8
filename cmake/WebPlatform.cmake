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

# Installing the engine for people who write their own games on it, and the
# Debian development package `libquarvel-dev` (install component "dev").
# An install holds:
#
#   include/quarvel/*.h                     the public headers, side by side
#   LIB/libquarvel-engine.a                 the engine
#   LIB/cmake/Quarvel/                      find_package(Quarvel): Quarvel::engine
#   LIB/pkgconfig/quarvel-engine.pc         pkg-config --static quarvel-engine
#   share/doc/libquarvel-dev/copyright      the licence (zlib), the change log
#   share/doc/libquarvel-dev/html/          the API reference (where Doxygen is found)
#   share/doc/libquarvel-dev/getting-started.md   the guide
#   share/doc/libquarvel-dev/examples/template/   a game of one's own to start from
#
# LIB is lib/<multiarch triplet> where the compiler has one (a static
# library is built for one architecture; CMake and pkg-config look there),
# else lib. Every path in the CMake package and the pkg-config file is
# relative to the file itself, so the install can be moved.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

if(CMAKE_LIBRARY_ARCHITECTURE)
  set(QUARVEL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE})
else()
  set(QUARVEL_LIBDIR ${CMAKE_INSTALL_LIBDIR})
endif()
set(QUARVEL_CMAKE_DIR ${QUARVEL_LIBDIR}/cmake/Quarvel)
set(QUARVEL_PC_DIR ${QUARVEL_LIBDIR}/pkgconfig)

install(TARGETS quarvel_engine EXPORT QuarvelTargets
  ARCHIVE DESTINATION ${QUARVEL_LIBDIR} COMPONENT dev)
install(FILES ${QUARVEL_PUBLIC_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quarvel COMPONENT dev)
install(EXPORT QuarvelTargets NAMESPACE Quarvel:: DESTINATION ${QUARVEL_CMAKE_DIR} COMPONENT dev)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/QuarvelConfig.cmake.in
  ${PROJECT_BINARY_DIR}/QuarvelConfig.cmake INSTALL_DESTINATION ${QUARVEL_CMAKE_DIR})
# Games written for 1.x build on any later 1.x.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QuarvelConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QuarvelConfig.cmake ${PROJECT_BINARY_DIR}/QuarvelConfigVersion.cmake
  DESTINATION ${QUARVEL_CMAKE_DIR} COMPONENT dev)

file(RELATIVE_PATH QUARVEL_PC_TO_PREFIX /prefix/${QUARVEL_PC_DIR} /prefix)
configure_file(${PROJECT_SOURCE_DIR}/cmake/quarvel-engine.pc.in ${PROJECT_BINARY_DIR}/quarvel-engine.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/quarvel-engine.pc DESTINATION ${QUARVEL_PC_DIR} COMPONENT dev)

# Debian wants the copyright file and the change log (compressed
# reproducibly; changelog.gz, as the package is its own upstream) in the
# package's own documentation folder.
set(QUARVEL_DEV_DOC ${CMAKE_INSTALL_DATAROOTDIR}/doc/libquarvel-dev)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${QUARVEL_DEV_DOC} COMPONENT dev)
find_program(QUARVEL_GZIP gzip REQUIRED)
configure_file(${PROJECT_SOURCE_DIR}/packaging/libquarvel-dev.changelog.in
  ${PROJECT_BINARY_DIR}/libquarvel-dev/changelog @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/libquarvel-dev/changelog.gz
  COMMAND ${QUARVEL_GZIP} -9n -c changelog > changelog.gz
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/libquarvel-dev
  DEPENDS ${PROJECT_BINARY_DIR}/libquarvel-dev/changelog)
add_custom_target(quarvel_dev_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/libquarvel-dev/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/libquarvel-dev/changelog.gz DESTINATION ${QUARVEL_DEV_DOC} COMPONENT dev)

# The Debian package, made beside the game's by the same `cpack -G DEB` run,
# or alone by the engine's own build.
# A static library leaves dpkg-shlibdeps nothing to read, so its
# dependencies are the development packages that hold what the library and
# its headers need, each found by asking dpkg which package owns the file
# the build used. (Where dpkg is missing the names are the Debian ones.)
set(QUARVEL_DEV_DEPENDS)
foreach(entry "sdl2;libsdl2-dev" "x11;libx11-dev" "xrandr;libxrandr-dev" "gl;libgl-dev" "libpng;libpng-dev"
              "libjpeg;libjpeg-dev" "vorbisfile;libvorbis-dev" "ogg;libogg-dev" "libopenmpt;libopenmpt-dev")
  list(GET entry 0 what)
  list(GET entry 1 package)
  execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --variable=pcfiledir ${what}
    OUTPUT_VARIABLE dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  set(file ${dir}/${what}.pc)
  execute_process(COMMAND dpkg-query -S ${file} OUTPUT_VARIABLE owner RESULT_VARIABLE rc ERROR_QUIET)
  if(rc EQUAL 0 AND owner MATCHES "^([^:,]+)")
    set(package ${CMAKE_MATCH_1})
  endif()
  list(APPEND QUARVEL_DEV_DEPENDS ${package})
endforeach()
# pkg-config reads quarvel-engine.pc and the CMake package asks it for the
# libraries above.
list(APPEND QUARVEL_DEV_DEPENDS "pkgconf | pkg-config")
list(JOIN QUARVEL_DEV_DEPENDS ", " QUARVEL_DEV_DEPENDS)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game dev)  # the engine's own build: dev alone, below
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPackComponents.cmake)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME quarvel)
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libquarvel-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "${QUARVEL_DEV_DEPENDS}")
set(CPACK_DEBIAN_DEV_PACKAGE_SUGGESTS cmake)
set(CPACK_COMPONENT_DEV_DESCRIPTION "Quarvel game engine, development files
Quarvel's small 2D game engine, for writing games of your own on it: a
window or full screen with an OpenGL context and frame pacing, pictures
drawn with rotation, zoom, tint and blending, live keyboard, mouse and
gamepads, sound samples, tracker music and Ogg Vorbis streams.
.
This package holds the headers, the static library, a CMake package
(find_package(Quarvel), target Quarvel::engine) and a pkg-config file
(quarvel-engine).")

# The guide and the template beside the licence: what a developer reads and
# copies first.
install(FILES ${PROJECT_SOURCE_DIR}/docs/getting-started.md DESTINATION ${QUARVEL_DEV_DOC} COMPONENT dev)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/template DESTINATION ${QUARVEL_DEV_DOC}/examples COMPONENT dev)

# The API reference, from the installed headers, the guide and the pages in
# docs/api, with the examples' sources and screenshots; any Doxygen warning
# is an error. Built with everything where Doxygen is found, so the install
# and the package carry it (HTML in BUILD/docs/html; on its own:
# `cmake --build BUILD --target quarvel_api_docs`).
find_program(QUARVEL_DOXYGEN doxygen)
if(QUARVEL_DOXYGEN)
  set(QUARVEL_DOCS_DIR ${PROJECT_BINARY_DIR}/docs)
  list(JOIN QUARVEL_PUBLIC_HEADERS " " QUARVEL_DOXYGEN_INPUT)
  string(APPEND QUARVEL_DOXYGEN_INPUT " ${PROJECT_SOURCE_DIR}/docs/api")
  string(APPEND QUARVEL_DOXYGEN_INPUT " ${PROJECT_SOURCE_DIR}/docs/getting-started.md")
  configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${PROJECT_BINARY_DIR}/Doxyfile @ONLY)
  file(GLOB QUARVEL_DOC_PAGES ${PROJECT_SOURCE_DIR}/docs/api/*)
  file(GLOB QUARVEL_DOC_EXAMPLES ${PROJECT_SOURCE_DIR}/examples/*.cpp ${PROJECT_SOURCE_DIR}/examples/*.png
       ${PROJECT_SOURCE_DIR}/examples/template/main.cpp ${PROJECT_SOURCE_DIR}/examples/template/screenshot.png)
  add_custom_command(OUTPUT ${QUARVEL_DOCS_DIR}/html/index.html
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${QUARVEL_DOCS_DIR}/html
    COMMAND ${QUARVEL_DOXYGEN} ${PROJECT_BINARY_DIR}/Doxyfile
    DEPENDS ${QUARVEL_PUBLIC_HEADERS} ${PROJECT_SOURCE_DIR}/docs/getting-started.md ${QUARVEL_DOC_PAGES}
            ${QUARVEL_DOC_EXAMPLES} ${PROJECT_BINARY_DIR}/Doxyfile
    COMMENT "Building the API reference" VERBATIM)
  add_custom_target(quarvel_api_docs ALL DEPENDS ${QUARVEL_DOCS_DIR}/html/index.html)
  install(DIRECTORY ${QUARVEL_DOCS_DIR}/html DESTINATION ${QUARVEL_DEV_DOC} COMPONENT dev)
else()
  message(STATUS "No Doxygen: the install and libquarvel-dev carry no API reference")
endif()

include(${PROJECT_SOURCE_DIR}/cmake/CPackCommon.cmake)
# The engine built on its own (-DQUARVEL_BUILD_GAME=OFF) makes
# libquarvel-dev alone: no game, no tools, no tests are needed for it.
if(NOT QUARVEL_BUILD_GAME)
  set(CPACK_COMPONENTS_ALL dev)
  set(CPACK_PACKAGE_NAME libquarvel-dev)
  include(CPack)
endif()

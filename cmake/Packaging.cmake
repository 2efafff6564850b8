# Installing Quarvel as a desktop game, and its Debian package (`cpack -G DEB`
# in the build folder). An install holds:
#
#   bin/quarvel -> ../lib/quarvel/Quarvel/quarvel   (relative link; games/quarvel
#                                                    in a prefix named usr)
#   lib/quarvel/Quarvel/quarvel                      the game, beside ...
#   lib/quarvel/Quarvel/Contents/Resources/data/     ... its pictures and sounds
#   lib/quarvel/Quarvel/Contents/Resources/installed marks an installed copy
#   share/applications/com.example.quarvel.desktop
#   share/icons/hicolor/NxN/apps/com.example.quarvel.png
#   share/metainfo/com.example.quarvel.metainfo.xml
#   share/man/man6/quarvel.6.gz
#   share/doc/quarvel/copyright, changelog.gz
#
# The package folder stays one unit, as in the build, since the game finds its
# data from its own executable's path. The "installed" marker sends each
# player's best score to their own data folder: the installed files belong to
# root and are never written into. The replay tool and the examples are
# developer programs and are not installed.

set(QUARVEL_APP_ID com.example.quarvel)
set(QUARVEL_INSTALL_PACKAGE lib/quarvel/Quarvel)
set(QUARVEL_ICON_SIZES 16 24 32 48 64 128 256)
# Folders readable by every player whatever the umask of whoever installs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS quarvel RUNTIME DESTINATION ${QUARVEL_INSTALL_PACKAGE})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${QUARVEL_INSTALL_PACKAGE}/Contents/Resources/data
  PATTERN ".*" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/installed DESTINATION ${QUARVEL_INSTALL_PACKAGE}/Contents/Resources)

# The link is made in the build folder and installed as a link, so plain
# installs, DESTDIR installs and CPack all get the same relative link.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-link)
file(CREATE_LINK ../${QUARVEL_INSTALL_PACKAGE}/quarvel ${CMAKE_BINARY_DIR}/install-link/quarvel SYMBOLIC)
# Debian keeps games in /usr/games (policy 11.11, and lintian refuses a
# package of section games without it), on every user's PATH there; other
# prefixes (~/.local, /opt/...) have only bin/ on the PATH. So an install
# into a prefix named usr, the system's own or the package's staging copy of
# it, puts the link into games/, any other into bin/. The link's target is
# the same from either.
install(CODE "
  if(CMAKE_INSTALL_PREFIX MATCHES \"(^|/)usr/?$\")
    set(quarvel_link_dir games)
  else()
    set(quarvel_link_dir bin)
  endif()
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/\${quarvel_link_dir}\" TYPE FILE
       FILES \"${CMAKE_BINARY_DIR}/install-link/quarvel\")
")

install(FILES ${PROJECT_SOURCE_DIR}/packaging/${QUARVEL_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${QUARVEL_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# The manual page, the licence and the change log, where Debian and man(1)
# look for them. The package is made here from our own sources, a native
# package in Debian's terms (its version has no Debian revision), so its log
# is changelog.gz, not changelog.Debian.gz. The page and the log are
# compressed with gzip -9n (no name, no time stamp inside), so the package
# comes out the same on every build.
set(QUARVEL_DOC_DIR ${CMAKE_BINARY_DIR}/doc)
configure_file(${PROJECT_SOURCE_DIR}/packaging/quarvel.6.in ${QUARVEL_DOC_DIR}/quarvel.6 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog ${QUARVEL_DOC_DIR}/changelog COPYONLY)
add_custom_command(OUTPUT ${QUARVEL_DOC_DIR}/quarvel.6.gz ${QUARVEL_DOC_DIR}/changelog.gz
  COMMAND gzip -9nkf quarvel.6 changelog
  DEPENDS ${QUARVEL_DOC_DIR}/quarvel.6 ${QUARVEL_DOC_DIR}/changelog
  WORKING_DIRECTORY ${QUARVEL_DOC_DIR}
  COMMENT "Compressing the manual page and the change log")
add_custom_target(quarvel_manual ALL DEPENDS ${QUARVEL_DOC_DIR}/quarvel.6.gz ${QUARVEL_DOC_DIR}/changelog.gz)
install(FILES ${QUARVEL_DOC_DIR}/quarvel.6.gz DESTINATION share/man/man6)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${QUARVEL_DOC_DIR}/changelog.gz
  DESTINATION share/doc/quarvel)

# The icon, painted by artgen in every size the desktop may ask for.
set(QUARVEL_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(QUARVEL_ICONS)
foreach(size ${QUARVEL_ICON_SIZES})
  list(APPEND QUARVEL_ICONS ${QUARVEL_ICON_DIR}/quarvel-${size}.png)
  install(FILES ${QUARVEL_ICON_DIR}/quarvel-${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${QUARVEL_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${QUARVEL_ICONS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUARVEL_ICON_DIR}
  COMMAND artgen --icons ${QUARVEL_ICON_DIR} ${QUARVEL_ICON_SIZES}
  DEPENDS artgen
  COMMENT "Painting the application icon")
add_custom_target(quarvel_icons ALL DEPENDS ${QUARVEL_ICONS})

# The Debian package, with what it shares with libquarvel-dev. Its run-time dependencies come from the binary
# itself (dpkg-shlibdeps), so they follow whatever the game links.
include(${PROJECT_SOURCE_DIR}/cmake/CPackCommon.cmake)
set(CPACK_PACKAGE_NAME quarvel)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "brick-breaking arcade game")
set(CPACK_PACKAGE_DESCRIPTION "Move a bat along the bottom of the play field with the mouse and
keep one ball in play; the ball breaks the bricks of a wall at the top, and a
new line of bricks pushes the wall down ever more often. Every broken brick
scores a point, and each player's best score is kept between runs.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The one library no binary names: SDL opens libGL.so.1 itself when it makes
# the GLX context. dpkg-shlibdeps adds everything else to this.
set(CPACK_DEBIAN_PACKAGE_DEPENDS libgl1)
# SDL draws a window's title bar and close button on GNOME's Wayland through
# libdecor, which loads this plugin; without it `--windowed` has neither.
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS libdecor-0-plugin-1-cairo)
include(CPack)

# Read by cpack itself (CPACK_PROJECT_CONFIG_FILE), once per generator.
#
# CPack puts the project's one summary line at the head of every component
# package's description, and in component mode reads no package-wide
# description. Each Debian package here has its own summary, so the game's
# package takes the project's summary and description (the Debian one where
# set) as its own, and the summary is then set aside: each component's
# description carries its summary as its first line.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_DEB_COMPONENT_INSTALL)
  if(NOT DEFINED CPACK_DEBIAN_GAME_DESCRIPTION)
    if(DEFINED CPACK_DEBIAN_PACKAGE_DESCRIPTION)
      set(CPACK_DEBIAN_GAME_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}\n${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
    else()
      set(CPACK_DEBIAN_GAME_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}\n${CPACK_PACKAGE_DESCRIPTION}")
    endif()
  endif()
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CPACK_DEFAULT_PACKAGE_DESCRIPTION_SUMMARY}")
endif()

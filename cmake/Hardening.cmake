# Debian's hardening flags for what the packages ship (lintian checks the
# binaries for them): a stack protector, the C library's checked variants
# of string and memory calls, and read-only relocations bound at start.
# Taken from dpkg-buildflags where it is installed, so they follow Debian's
# own choice; only the hardening part of them, for optimised builds
# without sanitizers (the checked calls need optimisation, and sanitizers
# do their own checking).
option(QUARVEL_HARDENING "Build with Debian's hardening flags (dpkg-buildflags)" ON)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
# WebAssembly has none of them to take: the web build goes without.
if(QUARVEL_HARDENING AND DPKG_BUILDFLAGS AND NOT QUARVEL_FUZZ AND QUARVEL_SANITIZE STREQUAL ""
   AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug" AND NOT EMSCRIPTEN)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${DPKG_BUILDFLAGS} --get ${kind}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    foreach(flag IN LISTS flags)
      if(flag MATCHES "^-Wl,")
        add_link_options(${flag})
      elseif(flag MATCHES "^(-D_FORTIFY_SOURCE|-fstack-protector|-fstack-clash-protection|-fcf-protection|-Wformat|-Werror=format-security)")
        add_compile_options(${flag})
      endif()
    endforeach()
  endforeach()
endif()

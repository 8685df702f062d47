# Run by CPack before it packs. The .deb is the project's own, with its Debian
# files: a build configured without them (a plain one) makes none.
if(DEFINED CPACK_ORBIVANE_DEBIAN_DOCS AND NOT CPACK_ORBIVANE_DEBIAN_DOCS)
  message(FATAL_ERROR "The .deb needs its copyright, changelog and README.Debian: configure with "
                      "-DORBIVANE_DEBIAN_DOCS=ON (scripts/package does)")
endif()
# The DEB generator finds the programs' libraries with dpkg-shlibdeps and
# file, and without them fails with no more than "Problem compressing the
# directory".
foreach(tool dpkg-shlibdeps:dpkg-dev file:file)
  string(REPLACE ":" ";" tool ${tool})
  list(GET tool 0 program)
  list(GET tool 1 package)
  find_program(found_${program} ${program})
  if(NOT found_${program})
    message(FATAL_ERROR "The .deb needs ${program}: install ${package} (apt install ${package})")
  endif()
endforeach()

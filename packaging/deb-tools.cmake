# Run by CPack before it packs: the DEB generator finds the programs' libraries
# with dpkg-shlibdeps and file, and without them fails with no more than
# "Problem compressing the directory".
foreach(tool dpkg-shlibdeps:dpkg-dev file:file)
  string(REPLACE ":" ";" tool ${tool})
  list(GET tool 0 program)
  list(GET tool 1 package)
  find_program(found_${program} ${program})
  if(NOT found_${program})
    message(FATAL_ERROR "The .deb needs ${program}: install ${package} (apt install ${package})")
  endif()
endforeach()

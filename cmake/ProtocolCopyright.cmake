# orbivane_protocol_copyright(XML PARAGRAPH_VARIABLE NOTE_VARIABLE)
#
# The notice of a Wayland protocol description whose scanned code a program
# holds, for the DEP-5 copyright file, made from the file's own <copyright>
# element: its "Copyright © ..." lines are the holders, the rest is the
# licence's text, named by its wording (Expat, HPND-sell-variant). An element
# of another wording stops the configure: its licence wants a name, and a look.
#
# A description in the source tree gets a Files paragraph of its own path
# (PARAGRAPH_VARIABLE). One read from the system at build time is no file of
# the source, which Files paragraphs name: its notice is a part of the header's
# Comment instead (NOTE_VARIABLE), naming the system's path. The other
# variable is left empty.
include_guard(GLOBAL)

function(orbivane_protocol_copyright xml paragraph_out note_out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${xml})
  file(READ ${xml} text)
  if(NOT text MATCHES "<copyright>\n(.*[^ \n])[ \n]*</copyright>")
    message(FATAL_ERROR "${xml}: no <copyright> element")
  endif()
  set(block "\n${CMAKE_MATCH_1}")
  # The element's indentation, that of its first line, is the XML's, not the text's.
  string(REGEX MATCH "^\n *" indent "${block}")
  string(REPLACE "${indent}" "\n" block "${block}")
  string(REGEX REPLACE " +\n" "\n" block "${block}")

  string(REGEX MATCHALL "\nCopyright © [^\n]+" holders "${block}")
  if(NOT holders)
    message(FATAL_ERROR "${xml}: no \"Copyright © YEAR HOLDER\" line in <copyright>")
  endif()
  string(REPLACE "\nCopyright © " "\n " holders "${holders}")
  string(REPLACE ";" "" holders "${holders}")
  string(REGEX REPLACE "\nCopyright © [^\n]+" "" terms "${block}")
  string(REGEX REPLACE "^\n+" "" terms "${terms}")

  if(terms MATCHES "^Permission is hereby granted, free of charge,")
    set(name Expat)
  elseif(terms MATCHES "^Permission to use, copy, modify, distribute, and sell ")
    set(name HPND-sell-variant)
  else()
    message(FATAL_ERROR "${xml}: its licence is neither Expat's nor HPND-sell-variant's wording; "
                        "name it in ${CMAKE_CURRENT_FUNCTION_LIST_FILE}")
  endif()
  # A paragraph break is a line of one full stop; every line is indented once.
  string(REGEX REPLACE "\n\n+" "\n.\n" terms "${terms}")
  string(REPLACE "\n" "\n " terms " ${terms}")

  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${xml})
  if(relative MATCHES "^\\.\\./")
    set(${paragraph_out} "" PARENT_SCOPE)
    # pkg-config may hand the folder over as //usr/share/...
    string(REGEX REPLACE "//+" "/" path "${xml}")
    set(${note_out} " .\n ${path}\n (${name}), copyright:${holders}\n .\n${terms}\n" PARENT_SCOPE)
  else()
    set(${paragraph_out}
        "Files: ${relative}\nCopyright:${holders}\nComment: orbivane-wayland holds the code wayland-scanner makes of this\n protocol.\nLicense: ${name}\n${terms}\n"
        PARENT_SCOPE)
    set(${note_out} "" PARENT_SCOPE)
  endif()
endfunction()

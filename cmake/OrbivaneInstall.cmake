# How a Linux host installs its products. Every host calls these, so that
# `cmake --install`, the .deb and its tests know each installed file:
#
#   orbivane_install_program(TARGET DESTINATION)  a program, e.g. ${CMAKE_INSTALL_BINDIR}
#   orbivane_install_man_page(FILE SECTION)       a manual page, gzipped as Debian has it
#   orbivane_install_data(FILE DESTINATION)       a data file (settings description, ...)
#   orbivane_install_built(FILE DESTINATION)      a file the build makes, as it is
#   orbivane_gzip(FILE)                           makes FILE.gz at build time, as Debian has it
#
# A new host adds its folder in the top CMakeLists.txt outside if(BUILD_TESTING)
# (so the products-only build has it) and calls these; the .deb then holds its
# files. A program is installed under its target's name. FILE is relative to
# the calling folder. Manual pages and data files are
# configured first: @PROJECT_VERSION@ and @ORBIVANE_RELEASE_DATE@ (the date of
# this version's CHANGELOG.md entry) stand for the version and its date.
#
# The installed files, relative to the prefix, are listed in
# ${PROJECT_BINARY_DIR}/packaging/installed-files.txt once the whole project
# is configured; the install and .deb tests read that list.
include_guard(GLOBAL)
include(GNUInstallDirs)

# This version's entry heads CHANGELOG.md: "## VERSION (YYYY-MM-DD)".
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                                                             ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md _orbivane_release REGEX "^## " LIMIT_COUNT 1)
if(NOT _orbivane_release MATCHES "^## ([0-9.]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
  message(FATAL_ERROR "CHANGELOG.md: the first entry's heading must read \"## VERSION (YYYY-MM-DD)\", "
                      "not \"${_orbivane_release}\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG.md's first entry is ${CMAKE_MATCH_1}, but the project is ${PROJECT_VERSION}: "
                      "each version gets its entry, the newest first")
endif()
set(ORBIVANE_RELEASE_DATE ${CMAKE_MATCH_2})

find_program(ORBIVANE_GZIP gzip REQUIRED)
if(NOT CMAKE_OBJCOPY)
  message(FATAL_ERROR "no objcopy: the installed programs are stripped of .comment with it")
endif()

# Writes TEXT to FILE unless FILE holds it already (what depends on it is not remade).
function(orbivane_write_if_changed file text)
  if(EXISTS ${file})
    file(READ ${file} old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE ${file} "${text}")
endfunction()

# Records FILE (relative to the prefix) as installed.
function(_orbivane_installed file)
  set_property(GLOBAL APPEND PROPERTY ORBIVANE_INSTALLED_FILES ${file})
endfunction()

function(orbivane_install_program target destination)
  install(TARGETS ${target} RUNTIME DESTINATION ${destination})
  # A stripped install (the .deb's, `cmake --install --strip`) also drops the
  # compiler's .comment, as Debian's own packages do.
  set(installed "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/$<TARGET_FILE_NAME:${target}>")
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                          \"${installed}\" COMMAND_ERROR_IS_FATAL ANY)
endif()")
  _orbivane_installed(${destination}/${target})
endfunction()

function(orbivane_gzip file)
  get_filename_component(name ${file} NAME)
  # -n: no name or time in the header, so the bytes depend on the text alone.
  add_custom_command(OUTPUT ${file}.gz COMMAND ${ORBIVANE_GZIP} -9nkf ${file} DEPENDS ${file}
                     COMMENT "Compressing ${name}")
  add_custom_target(gzip-${name} ALL DEPENDS ${file}.gz)
endfunction()

function(orbivane_install_built file destination)
  get_filename_component(name ${file} NAME)
  install(FILES ${file} DESTINATION ${destination})
  _orbivane_installed(${destination}/${name})
endfunction()

function(orbivane_install_man_page file section)
  get_filename_component(name ${file} NAME)
  set(page ${CMAKE_CURRENT_BINARY_DIR}/man/${name})
  configure_file(${file} ${page} @ONLY)
  orbivane_gzip(${page})
  orbivane_install_built(${page}.gz ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()

function(orbivane_install_data file destination)
  get_filename_component(name ${file} NAME)
  configure_file(${file} ${CMAKE_CURRENT_BINARY_DIR}/${name} @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${name} DESTINATION ${destination})
  _orbivane_installed(${destination}/${name})
endfunction()

# Written once every folder has added its files.
function(_orbivane_write_installed_files)
  get_property(files GLOBAL PROPERTY ORBIVANE_INSTALLED_FILES)
  list(SORT files)
  list(JOIN files "\n" text)
  orbivane_write_if_changed(${PROJECT_BINARY_DIR}/packaging/installed-files.txt "${text}\n")
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _orbivane_write_installed_files)

# Debian's Emscripten, without the host's flags.
include(${CMAKE_CURRENT_LIST_DIR}/host-flags-ignored.cmake)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

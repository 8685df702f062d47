# Included by the cross toolchains: the host's flags are for the host's
# compiler (a distribution exports dpkg-buildflags' -z relro and the like, which
# neither mingw-w64's linker nor Emscripten's takes), so no cross build reads them.
foreach(flags CFLAGS CXXFLAGS CPPFLAGS LDFLAGS RCFLAGS)
  unset(ENV{${flags}})
endforeach()

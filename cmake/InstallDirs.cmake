# The folders below the prefix (GNUInstallDirs), with the libraries in the
# multiarch folder where the system has one (lib/x86_64-linux-gnu on
# Debian), for any prefix, as Debian's own packages and pkg-config expect.
if(CMAKE_LIBRARY_ARCHITECTURE AND NOT DEFINED CMAKE_INSTALL_LIBDIR)
  set(CMAKE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE} CACHE PATH "Object code libraries (lib)")
endif()
include(GNUInstallDirs)

# scripts/package: one Debian package (cpack -G DEB) of all that the
# installation holds: the game, its tools and assets, the desktop files and
# the library for developers. Its dependencies come from dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zavro)
set(CPACK_PACKAGE_VENDOR "The Zavro developers")
set(CPACK_PACKAGE_CONTACT "The Zavro developers <developers@zavro.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "portrait artillery puzzle game")
# The lines as Debian shows them, none longer than 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Sweep a two-ended cannon at the bottom of the screen and fire nine kinds"
  "of bullets into a zero-gravity playfield of devils and blocks: bullets"
  "bounce, split into fans, pass through, explode, set off chains of bombs"
  "and are relaunched by sprint blocks. Five worlds of twenty levels, stars,"
  "strength that regenerates over time, a shop and a daily check-in."
  "."
  "The package also holds the tools for designers and testers (zavro-data,"
  "zavro-sim, zavro-solve, zavro-art, zavro-compose) and the game's library"
  "with its headers, a CMake package and a pkg-config file.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The package holds libzavro.so.1 itself: the shlibs file lets others depend
# on it, the trigger has the loader's cache brought up to date.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/debian/triggers)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianLayout.cmake)
set(CPACK_ZAVRO_STRIP ${CMAKE_STRIP})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Labels need a font with Chinese characters; the game falls back without one.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei")
# zavro-java, the game in a JVM, needs a Java runtime; the game does not.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "default-jre")
include(CPack)

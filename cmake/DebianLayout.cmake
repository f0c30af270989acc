# Run by CPack on the staging folder of the Debian package, before it is
# packed. Debian keeps games in /usr/games, so the game moves there (the
# tools stay in /usr/bin); /usr/games/zavro finds /usr/share/zavro as
# /usr/bin/zavro would. CPack strips the programs and the shared library;
# the static library loses its debugging sections here.
set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(MAKE_DIRECTORY "${usr}/games")
file(RENAME "${usr}/bin/zavro" "${usr}/games/zavro")
file(GLOB_RECURSE archives "${usr}/lib/*.a")
foreach(archive IN LISTS archives)
  execute_process(COMMAND ${CPACK_ZAVRO_STRIP} --strip-debug --remove-section=.comment ${archive} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# What `cmake --install` puts below the prefix: the game and its tools in
# bin, the finished assets in share/zavro (where the programs look for them,
# beside their bin folder), the game library with its headers, a CMake
# package and a pkg-config file, and what a desktop needs: manual pages,
# the desktop entry, the icon and the AppStream metadata.
include(CMakePackageConfigHelpers)

set(ZAVRO_PROGRAMS zavro zavro-data zavro-sim zavro-solve zavro-art zavro-compose)
install(TARGETS ${ZAVRO_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The asset folder is also the build folder of assets/: its CMake files and
# the work files of the sounds stay behind. Of sound/ only the gallery's
# click is an asset.
install(DIRECTORY ${ZAVRO_ASSET_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zavro
        PATTERN CMakeFiles EXCLUDE PATTERN "*.cmake" EXCLUDE PATTERN sound EXCLUDE)
install(FILES ${ZAVRO_ASSET_DIR}/sound/click.wav DESTINATION ${CMAKE_INSTALL_DATADIR}/zavro/sound)

# The library, its headers as they stand in src (included as
# "engine/files/FileUtils.h") and the generated version header.
install(TARGETS zavro_shared zavro_static EXPORT ZavroTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zavro)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zavro
        FILES_MATCHING PATTERN "*.h")
install(FILES ${CMAKE_BINARY_DIR}/generated/config/Version.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zavro/config)

# find_package(Zavro): Zavro::zavro (shared) and Zavro::zavro_static.
set(ZAVRO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Zavro)
install(EXPORT ZavroTargets NAMESPACE Zavro:: DESTINATION ${ZAVRO_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/ZavroConfig.cmake.in
                              ${CMAKE_BINARY_DIR}/generated/package/ZavroConfig.cmake INSTALL_DESTINATION ${ZAVRO_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/generated/package/ZavroConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/generated/package/ZavroConfig.cmake ${CMAKE_BINARY_DIR}/generated/package/ZavroConfigVersion.cmake
        DESTINATION ${ZAVRO_CMAKE_DIR})

# pkg-config: the prefix is found from the file's own place, so the file
# holds for any prefix the installation is given.
set(pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH ZAVRO_PC_TO_PREFIX /prefix/${pc_dir} /prefix)
configure_file(${PROJECT_SOURCE_DIR}/packaging/zavro.pc.in ${CMAKE_BINARY_DIR}/generated/package/zavro.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/generated/package/zavro.pc DESTINATION ${pc_dir})

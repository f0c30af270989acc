# The project's version as a header every program prints with --version.
configure_file(${CMAKE_CURRENT_LIST_DIR}/Version.h.in ${CMAKE_BINARY_DIR}/generated/config/Version.h @ONLY)

# For the programs that stand on no library of the game.
add_library(zavro_version INTERFACE)
target_include_directories(zavro_version INTERFACE ${CMAKE_BINARY_DIR}/generated)

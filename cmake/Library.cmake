# The game library for other programs: every module of src but the JNI
# bridge, as one shared and one static library (libzavro.so, libzavro.a),
# each made of the modules' own objects, so the program and the tools keep
# linking the modules as they do.

set(ZAVRO_LIBRARY_MODULES stage zavro_data zavro_progress zavro_physics zavro_services zavro_core zavro_widgets
    zavro_shop zavro_battle zavro_screens zavro_host_text zavro_desktop_host zavro_launch zavro_editor zavro_program zavro_embed)
set_target_properties(${ZAVRO_LIBRARY_MODULES} PROPERTIES POSITION_INDEPENDENT_CODE ON)

# What the modules link to, found again by the installed package.
set(ZAVRO_LIBRARY_DEPENDENCIES SQLite::SQLite3 PkgConfig::STB box2d::box2d nlohmann_json::nlohmann_json SDL2::SDL2
    SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer X11::X11 tinyxml2::tinyxml2 PkgConfig::PIXMAN
    OpenSSL::Crypto)

set(module_objects)
foreach(module IN LISTS ZAVRO_LIBRARY_MODULES)
  list(APPEND module_objects $<TARGET_OBJECTS:${module}>)
endforeach()

add_library(zavro_shared SHARED ${module_objects})
add_library(zavro_static STATIC ${module_objects})
set_target_properties(zavro_shared PROPERTIES OUTPUT_NAME zavro EXPORT_NAME zavro VERSION ${PROJECT_VERSION}
                      SOVERSION ${PROJECT_VERSION_MAJOR})
set_target_properties(zavro_static PROPERTIES OUTPUT_NAME zavro EXPORT_NAME zavro_static)
foreach(library zavro_shared zavro_static)
  # The headers are included as in the source tree: "engine/files/FileUtils.h".
  target_include_directories(${library} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src>
                             $<BUILD_INTERFACE:${CMAKE_BINARY_DIR}/generated>
                             $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/zavro>)
  target_link_libraries(${library} PUBLIC ${ZAVRO_LIBRARY_DEPENDENCIES})
  target_compile_features(${library} PUBLIC cxx_std_20)
endforeach()

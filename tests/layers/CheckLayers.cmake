# Checks that every file under ROOT/src includes headers of its own module
# or of the modules below it only. Run as
#   cmake -DROOT=<folder holding src> -P CheckLayers.cmake
# Fails, naming every wrong-way include, when one runs upwards or sideways,
# or when a file lies in no known module.

cmake_minimum_required(VERSION 3.20)

# Modules by path prefix under src/, the most specific first.
set(prefixes
  "program/=application"
  "engine/=engine" "config/=data" "data/=data" "progress/=progress" "physics/=physics"
  "services/=services" "host/=host" "app/=core" "widgets/=widgets" "shop/=shop" "battle/=battle" "screens/=screens")

# What each module may include besides itself: the modules below it.
set(below_engine "")
set(below_data engine)
set(below_progress data engine)
set(below_physics progress data engine)
set(below_services progress data engine)
set(below_host services progress data engine)
set(below_core services physics progress data engine)
set(below_widgets core services physics progress data engine)
set(below_shop widgets core services physics progress data engine)
set(below_battle shop widgets core services physics progress data engine)
set(below_screens battle shop widgets core services physics progress data engine)
set(below_application host screens battle shop widgets core services physics progress data engine)

function(module_of path out)
  foreach(entry ${prefixes})
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 prefix)
    list(GET pair 1 module)
    string(FIND "${path}" "${prefix}" at)
    if(at EQUAL 0)
      set(${out} ${module} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

if(NOT ROOT OR NOT IS_DIRECTORY "${ROOT}/src")
  message(FATAL_ERROR "CheckLayers: ROOT must name a folder that holds src/")
endif()

file(GLOB_RECURSE sources RELATIVE "${ROOT}/src" "${ROOT}/src/*.h" "${ROOT}/src/*.cpp" "${ROOT}/src/*.in")
set(problems "")
foreach(source ${sources})
  module_of("${source}" from)
  if(from STREQUAL "")
    list(APPEND problems "src/${source}: lies in no module of the layer order")
    continue()
  endif()
  file(STRINGS "${ROOT}/src/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    # A header without a folder is the file's neighbour.
    if(NOT header MATCHES "/")
      continue()
    endif()
    module_of("${header}" to)
    if(to STREQUAL "" OR to STREQUAL from)
      continue()
    endif()
    if(NOT to IN_LIST below_${from})
      list(APPEND problems "src/${source}: includes ${header}: ${from} may not use ${to}")
    endif()
  endforeach()
endforeach()

if(problems)
  foreach(problem ${problems})
    message("${problem}")
  endforeach()
  list(LENGTH problems count)
  message(FATAL_ERROR "${count} wrong-way includes or stray files")
endif()
list(LENGTH sources count)
message(STATUS "${count} files, every include runs downwards")

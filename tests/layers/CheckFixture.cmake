# Runs CheckLayers.cmake on the fixture tree and passes only when the check
# fails and names exactly the fixture's wrong-way files:
#   cmake -DCHECK=<CheckLayers.cmake> -DFIXTURE=<fixture folder> -P CheckFixture.cmake
cmake_minimum_required(VERSION 3.20)

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURE} -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(report "${out}${err}")
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with wrong-way includes:\n${report}")
endif()
foreach(expected "src/data/Reader.h: includes app/GameManager.h: data may not use core"
                 "src/physics/Shop.cpp: includes services/ShopData.h: physics may not use services"
                 "src/misc/Stray.h: lies in no module")
  string(FIND "${report}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not report '${expected}':\n${report}")
  endif()
endforeach()
foreach(allowed "engine/base/Clean.h" "Geometry.h" "services/Account.cpp" "app/GameManager.h:")
  string(FIND "${report}" "src/${allowed}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the check reported an allowed include of ${allowed}:\n${report}")
  endif()
endforeach()

# One static library per folder, so that a folder being worked on breaks only what depends on it.
# bike_area_recursive takes the sources of the folder's subfolders too.
function(_bike_library name glob_kind dir deps)
  file(${glob_kind} _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  foreach(d ${deps})
    if(TARGET ${d})
      target_link_libraries(${name} PUBLIC ${d})
    endif()
  endforeach()
endfunction()

function(bike_area name dir deps)
  _bike_library(${name} GLOB ${dir} "${deps}")
endfunction()

function(bike_area_recursive name dir deps)
  _bike_library(${name} GLOB_RECURSE ${dir} "${deps}")
endfunction()

# One test program per folder of tests/, linked with what it names.
function(bike_tests name dir deps)
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main)
  foreach(d ${deps})
    if(TARGET ${d})
      target_link_libraries(${name} PRIVATE ${d})
    endif()
  endforeach()
  # Tests that run the game itself find it here. Extra arguments are test properties, e.g.
  # RESOURCE_LOCK display for tests that open windows on the one virtual screen.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "BIKERACE_BIN=$<TARGET_FILE:bikerace>" ${ARGN})
endfunction()

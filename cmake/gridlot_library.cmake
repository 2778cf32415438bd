# gridlot_library(NAME SOURCES ... LINKS ...): one static library per source folder, with
# src/ as the include root so headers are included by folder: "field/movable_controller.h".
function(gridlot_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()

# gridlot_test(NAME SOURCES ... LINKS ... [PROPERTIES ...]): one GoogleTest program per test
# folder; PROPERTIES are extra ctest properties of its tests (RUN_SERIAL TRUE, ...).
# A listed test file that does not exist is reported and left out, so one folder's
# half-written test list never stops the rest of the tree from configuring.
function(gridlot_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;PROPERTIES" ${ARGN})
  set(present_sources)
  foreach(source ${ARG_SOURCES})
    if(IS_ABSOLUTE ${source})
      set(path ${source})
    else()
      set(path ${CMAKE_CURRENT_SOURCE_DIR}/${source})
    endif()
    if(EXISTS ${path})
      list(APPEND present_sources ${source})
    else()
      message(WARNING "${name}: test source ${source} does not exist; left out")
    endif()
  endforeach()
  if(NOT present_sources)
    return()
  endif()
  add_executable(${name} ${present_sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    GRIDLOT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    GRIDLOT_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
    GRIDLOT_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    GRIDLOT_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 ${ARG_PROPERTIES})
endfunction()

# gridlot_benchmark(NAME SOURCES ... LINKS ...): a Google Benchmark program in bench/.
function(gridlot_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE GRIDLOT_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
endfunction()

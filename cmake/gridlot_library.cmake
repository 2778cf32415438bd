# Stops the configure step when a target names a source file that does not exist (or none at
# all), so a misspelt or forgotten file is an error on every machine rather than a warning.
function(gridlot_require_sources name)
  if(NOT ARGN)
    message(FATAL_ERROR "${name}: no source files")
  endif()
  foreach(source ${ARGN})
    if(IS_ABSOLUTE ${source})
      set(path ${source})
    else()
      set(path ${CMAKE_CURRENT_SOURCE_DIR}/${source})
    endif()
    if(NOT EXISTS ${path})
      message(FATAL_ERROR "${name}: source file ${source} does not exist")
    endif()
  endforeach()
endfunction()

# gridlot_library(NAME SOURCES ... LINKS ...): one static library per source folder, with
# src/ as the include root so headers are included by folder: "field/movable_controller.h".
function(gridlot_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  gridlot_require_sources(${name} ${ARG_SOURCES})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()

# gridlot_test(NAME SOURCES ... LINKS ... [PROPERTIES ...]): one GoogleTest program per test
# folder; PROPERTIES are extra ctest properties of its tests (RUN_SERIAL TRUE, ...).
function(gridlot_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;PROPERTIES" ${ARGN})
  gridlot_require_sources(${name} ${ARG_SOURCES})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    GRIDLOT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    GRIDLOT_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
    GRIDLOT_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    GRIDLOT_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${GRIDLOT_TEST_TIMEOUT} ${ARG_PROPERTIES})
endfunction()

# gridlot_benchmark(NAME SOURCES ... LINKS ...): a Google Benchmark program in bench/.
function(gridlot_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  gridlot_require_sources(${name} ${ARG_SOURCES})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE GRIDLOT_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
endfunction()

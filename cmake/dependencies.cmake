# All dependencies come from Debian packages installed by scripts/setup.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/web_dependencies.cmake)
  return()
endif()
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(SQLite3 REQUIRED)

# Debian's Bullet CMake config is broken (relative include dir); CMake's own module works.
find_package(Bullet REQUIRED)
add_library(gridlot_bullet INTERFACE)
target_include_directories(gridlot_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(gridlot_bullet INTERFACE ${BULLET_LIBRARIES})

# The desktop front end: SDL2 window, sound and text, OpenGL through epoxy.
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(PkgConfig REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
find_package(glm REQUIRED)

if(GRIDLOT_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(GRIDLOT_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()

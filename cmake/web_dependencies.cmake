# The browser build: every library was compiled for WebAssembly by scripts/web into
# GRIDLOT_WEB_LIBS (static archives and headers); the targets below carry the same names as
# the desktop's, so the game's folders link them unchanged.
if(NOT GRIDLOT_WEB_LIBS)
  message(FATAL_ERROR "the browser build needs GRIDLOT_WEB_LIBS (scripts/web sets it)")
endif()
set(web_include ${GRIDLOT_WEB_LIBS}/include)

# The toolchain's C++ library and GL headers differ from the desktop's in two places; the
# shims in cmake/web/include bridge them for every target.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web/include ${web_include})
# The game resumes routines from routines (tail calls) and throws and catches its own errors.
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)

function(web_imported_library target archive)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${GRIDLOT_WEB_LIBS}/${archive})
  target_include_directories(${target} SYSTEM INTERFACE ${ARGN})
endfunction()

web_imported_library(SDL2::SDL2 libSDL2.a ${web_include}/SDL2)
web_imported_library(gridlot_web_freetype libfreetype.a ${web_include}/freetype2)
web_imported_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a ${web_include}/SDL2)
target_link_libraries(SDL2_ttf::SDL2_ttf INTERFACE gridlot_web_freetype SDL2::SDL2)
web_imported_library(SQLite::SQLite3 libsqlite3.a ${web_include})
web_imported_library(gridlot_web_bullet libbullet.a ${web_include}/bullet)

add_library(gridlot_bullet INTERFACE)
target_link_libraries(gridlot_bullet INTERFACE gridlot_web_bullet)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${web_include})
add_library(glm::glm INTERFACE IMPORTED GLOBAL)
target_include_directories(glm::glm SYSTEM INTERFACE ${web_include})
# No loader: WebGL2's functions come with the toolchain's GL library.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
# Without threads in the page the pool runs its tasks inline; nothing to link.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

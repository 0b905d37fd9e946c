# The libraries of the WebAssembly build, under the names the native build gives them. tools/web.sh
# builds them from Debian's source packages into BRIMOZA_WEB_PREFIX; OpenAL is emscripten's own.
set(BRIMOZA_WEB_PREFIX "" CACHE PATH "Where tools/web.sh installed the libraries built for WebAssembly")
if(NOT BRIMOZA_WEB_PREFIX)
  message(FATAL_ERROR "Build for the web with tools/web.sh, which sets BRIMOZA_WEB_PREFIX")
endif()

find_package(SDL2 REQUIRED CONFIG)
find_package(freetype REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)

# SDL2_image saves PNG with its own miniz and loads nothing, yet its package file asks for libpng.
add_library(brimoza_sdl2_image STATIC IMPORTED)
set_target_properties(brimoza_sdl2_image PROPERTIES IMPORTED_LOCATION ${BRIMOZA_WEB_PREFIX}/lib/libSDL2_image.a)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2_ttf::SDL2_ttf-static brimoza_sdl2_image SDL2::SDL2-static
  freetype)

add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
target_link_options(PkgConfig::OPENAL INTERFACE -lopenal)

add_library(PkgConfig::SQLITE INTERFACE IMPORTED)
target_include_directories(PkgConfig::SQLITE INTERFACE ${BRIMOZA_WEB_PREFIX}/include)
target_link_libraries(PkgConfig::SQLITE INTERFACE ${BRIMOZA_WEB_PREFIX}/lib/libsqlite3.a)

# nlohmann/json is headers only: Debian's copy, seen through a folder of its own so that no other
# native header comes along.
file(COPY /usr/include/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/json-include)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${CMAKE_BINARY_DIR}/json-include)

add_library(Threads::Threads INTERFACE IMPORTED)

# The game reports bad input by catching exceptions, which emscripten leaves out unless asked.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# Standard headers that this emscripten's library lacks or keeps elsewhere.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/src/core/platform/web/include)

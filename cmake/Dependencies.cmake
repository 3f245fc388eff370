# One place per dependency: everything below comes from Debian packages (scripts/install-deps.sh).
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json REQUIRED CONFIG)
find_package(Threads REQUIRED)
# Unicode letter case (names): Debian's libutf8proc-dev ships no CMake package
find_path(UTF8PROC_INCLUDE_DIR utf8proc.h REQUIRED)
find_library(UTF8PROC_LIBRARY NAMES utf8proc REQUIRED)
add_library(pawdash_utf8proc INTERFACE)
target_include_directories(pawdash_utf8proc INTERFACE ${UTF8PROC_INCLUDE_DIR})
target_link_libraries(pawdash_utf8proc INTERFACE ${UTF8PROC_LIBRARY})
if(EMSCRIPTEN)
  # the static build's header would otherwise ask for the shared library's imports
  target_compile_definitions(pawdash_utf8proc INTERFACE UTF8PROC_STATIC)
endif()

add_library(pawdash_deps INTERFACE)
if(EMSCRIPTEN)
  # The web build links the static libraries that scripts/web/build-deps.sh makes for WebAssembly
  # (CMAKE_PREFIX_PATH), never emscripten's own SDL2 stand-in, which downloads a port.
  if(NOT TARGET SDL2::SDL2-static)
    message(FATAL_ERROR "web: SDL2 came from ${SDL2_DIR}, not from scripts/web/build-deps.sh's prefix")
  endif()
  target_link_libraries(pawdash_deps INTERFACE
    SDL2::SDL2-static SDL2_image::SDL2_image-static SDL2_ttf::SDL2_ttf-static SDL2_mixer::SDL2_mixer-static
    box2d::box2d SQLite::SQLite3 nlohmann_json::nlohmann_json pawdash_utf8proc)
else()
  target_link_libraries(pawdash_deps INTERFACE
    SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer
    box2d::box2d SQLite::SQLite3 nlohmann_json::nlohmann_json pawdash_utf8proc Threads::Threads)
endif()

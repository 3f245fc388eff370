# One place per dependency: everything below comes from Debian packages (scripts/install-deps.sh).
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json REQUIRED CONFIG)
find_package(Threads REQUIRED)

add_library(pawdash_deps INTERFACE)
if(EMSCRIPTEN)
  # The web build links the static libraries that scripts/web/build-deps.sh makes for WebAssembly
  # (CMAKE_PREFIX_PATH), never emscripten's own SDL2 stand-in, which downloads a port.
  if(NOT TARGET SDL2::SDL2-static)
    message(FATAL_ERROR "web: SDL2 came from ${SDL2_DIR}, not from scripts/web/build-deps.sh's prefix")
  endif()
  target_link_libraries(pawdash_deps INTERFACE
    SDL2::SDL2-static SDL2_image::SDL2_image-static SDL2_ttf::SDL2_ttf-static SDL2_mixer::SDL2_mixer-static
    box2d::box2d SQLite::SQLite3 nlohmann_json::nlohmann_json)
else()
  target_link_libraries(pawdash_deps INTERFACE
    SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer
    box2d::box2d SQLite::SQLite3 nlohmann_json::nlohmann_json Threads::Threads)
endif()

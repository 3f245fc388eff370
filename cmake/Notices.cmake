# The third-party notices of this build (build/<preset>/NOTICES), made from the licences of what it
# really contains: the desktop game links Debian's shared libraries and draws with the system's
# Nanum fonts; the page carries its own WebAssembly builds of the libraries (from the Debian source
# packages of scripts/web/build-deps.sh), the fonts and emscripten's runtime. The About panel
# shows the file; it is installed as share/doc/pawdash/NOTICES and put beside the page as NOTICES.txt.
find_program(PAWDASH_NOTICES_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT PAWDASH_NOTICES_PYTHON3)
  message(FATAL_ERROR "notices: /usr/bin/python3 is needed (scripts/install-deps.sh)")
endif()
set(PAWDASH_NOTICES ${CMAKE_BINARY_DIR}/NOTICES)
find_file(PAWDASH_JSON_HEADER nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(PAWDASH_NANUM_FONT /usr/share/fonts/truetype/nanum/NanumGothic.ttf)

if(EMSCRIPTEN)
  set(PAWDASH_WEB_SOURCES "${CMAKE_SOURCE_DIR}/build/web-deps/src" CACHE PATH
      "The Debian source trees the page's libraries were built from (scripts/web/build-deps.sh)")
  set(kind "web page")
  set(components "")
  # name|source tree|the copyright paragraphs of what the page's build of it holds: SDL2_image reads
  # pictures with its own stb_image (and writes them with miniz, qoi and tiny_jpeg), SDL2_mixer
  # decodes Ogg Vorbis with its own stb_vorbis
  foreach(entry "SDL2|libsdl2-2|*" "SDL2_image|libsdl2-image-2|*,stb_image.h,miniz.h,qoi.h,tiny_jpeg.h"
                "SDL2_ttf|libsdl2-ttf-2|*" "SDL2_mixer|libsdl2-mixer-2|*,src/codecs/stb_vorbis/*"
                "FreeType|freetype-2|*" "Box2D|box2d-2|*" "SQLite|sqlite3-3|*" "utf8proc|utf8proc-2|*")
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 name)
    list(GET entry 1 prefix)
    list(GET entry 2 files)
    file(GLOB tree LIST_DIRECTORIES true "${PAWDASH_WEB_SOURCES}/${prefix}*")
    list(FILTER tree EXCLUDE REGEX "\\.(tar|dsc|asc)")
    if(NOT tree)
      message(FATAL_ERROR "notices: no ${prefix}* source tree in ${PAWDASH_WEB_SOURCES}")
    endif()
    list(GET tree 0 tree)
    string(REPLACE ";" "," files "${files}")
    list(APPEND components "--component" "${name}|${tree}|${files}")
  endforeach()
  list(APPEND components
    "--component" "nlohmann-json|${PAWDASH_JSON_HEADER}"
    "--component" "Nanum fonts|${PAWDASH_NANUM_FONT}"
    "--component" "Emscripten runtime and C library|/usr/share/doc/emscripten/copyright|*,system/lib/libc/musl/*")
  set(notice_depends "")
else()
  set(kind "desktop game")
  set(components
    "--component" "SDL2|$<TARGET_FILE:SDL2::SDL2>"
    "--component" "SDL2_image|$<TARGET_FILE:SDL2_image::SDL2_image>"
    "--component" "SDL2_ttf|$<TARGET_FILE:SDL2_ttf::SDL2_ttf>"
    "--component" "SDL2_mixer|$<TARGET_FILE:SDL2_mixer::SDL2_mixer>"
    "--component" "Box2D|$<TARGET_FILE:box2d::box2d>"
    "--component" "SQLite|${SQLite3_LIBRARY}"
    "--component" "utf8proc|${UTF8PROC_LIBRARY}"
    "--component" "nlohmann-json|${PAWDASH_JSON_HEADER}"
    "--component" "Nanum fonts|${PAWDASH_NANUM_FONT}")
endif()

add_custom_command(
  OUTPUT ${PAWDASH_NOTICES}
  COMMAND ${PAWDASH_NOTICES_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/notices/make-notices.py ${PAWDASH_NOTICES}
          --title "pawdash ${PROJECT_VERSION}: third-party notices of the ${kind}" ${components}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/notices/make-notices.py
  COMMENT "Writing the third-party notices"
  VERBATIM)
add_custom_target(pawdash_notices DEPENDS ${PAWDASH_NOTICES})
target_compile_definitions(pd_platform PRIVATE PAWDASH_NOTICES_FILE="${PAWDASH_NOTICES}")

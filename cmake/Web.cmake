# The browser build (emscripten): pawdash.html/.js/.wasm/.data, made by scripts/web/build.sh.
# The page is web/shell.html; the data file holds the assets, the rendered sounds and the fonts.

# exceptions through WebAssembly's own instructions: no cost until one is thrown
target_compile_options(pd_platform PUBLIC -fwasm-exceptions)
# emscripten's libc++ 13 has only <experimental/coroutine>
target_compile_definitions(pd_platform PUBLIC PAWDASH_EXPERIMENTAL_COROUTINES)
target_compile_options(pd_platform PUBLIC -Wno-deprecated-experimental-coroutine)

set(PAWDASH_WEB_FONT_DIR "/usr/share/fonts/truetype/nanum" CACHE PATH "Folder of NanumGothic.ttf for the page's data")
foreach(font NanumGothic.ttf NanumGothicBold.ttf)
  if(NOT EXISTS ${PAWDASH_WEB_FONT_DIR}/${font})
    message(FATAL_ERROR "web: ${PAWDASH_WEB_FONT_DIR}/${font} is missing (Debian package fonts-nanum)")
  endif()
endforeach()

# The page is light: fonts cut to the characters the game draws (the full ones beside the page,
# fetched only when a name needs them), sounds as Ogg Vorbis.
find_program(PAWDASH_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(PAWDASH_OGGENC oggenc)
if(NOT PAWDASH_PYTHON3 OR NOT PAWDASH_OGGENC)
  message(FATAL_ERROR "web: /usr/bin/python3 (with python3-fonttools) and oggenc (vorbis-tools) are needed")
endif()
set(PAWDASH_WEB_FONTS ${CMAKE_BINARY_DIR}/web-fonts)
file(GLOB PAWDASH_LANG_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/lang/*.json)
add_custom_command(
  OUTPUT ${PAWDASH_WEB_FONTS}/NanumGothic.ttf ${PAWDASH_WEB_FONTS}/NanumGothicBold.ttf
  COMMAND ${PAWDASH_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/web/subset-fonts.py ${CMAKE_SOURCE_DIR}/assets/lang
          ${PAWDASH_WEB_FONTS} ${PAWDASH_WEB_FONT_DIR}/NanumGothic.ttf ${PAWDASH_WEB_FONT_DIR}/NanumGothicBold.ttf
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/subset-fonts.py ${PAWDASH_LANG_FILES}
  COMMENT "Cutting the fonts down to the game's characters"
  VERBATIM)
get_directory_property(PAWDASH_WEB_AUDIO_FILES DIRECTORY ${CMAKE_SOURCE_DIR}/tools/synth DEFINITION SYNTH_FILES)
set(PAWDASH_WEB_OGG_DIR ${CMAKE_BINARY_DIR}/web-audio)
set(PAWDASH_WEB_OGG_FILES "")
foreach(wav ${PAWDASH_WEB_AUDIO_FILES})
  get_filename_component(clip ${wav} NAME_WE)
  add_custom_command(
    OUTPUT ${PAWDASH_WEB_OGG_DIR}/${clip}.ogg
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PAWDASH_WEB_OGG_DIR}
    COMMAND ${PAWDASH_OGGENC} -Q -q 3 -o ${PAWDASH_WEB_OGG_DIR}/${clip}.ogg ${wav}
    DEPENDS ${wav}
    VERBATIM)
  list(APPEND PAWDASH_WEB_OGG_FILES ${PAWDASH_WEB_OGG_DIR}/${clip}.ogg)
endforeach()
add_custom_target(pawdash_web_data DEPENDS ${PAWDASH_WEB_OGG_FILES}
  ${PAWDASH_WEB_FONTS}/NanumGothic.ttf ${PAWDASH_WEB_FONTS}/NanumGothicBold.ttf)
add_dependencies(pawdash_web_data pawdash_audio)
add_dependencies(pawdash pawdash_web_data)

set_target_properties(pawdash PROPERTIES SUFFIX ".html")
target_link_options(pawdash PRIVATE
  -fwasm-exceptions
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap
  -lidbfs.js
  # CMake with Ninja mangles the '$' of JavaScript library names: they come from a file
  "@${CMAKE_SOURCE_DIR}/web/link-options.rsp"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library.js"
  -sMINIFY_HTML=0
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
  # (SHELL: keeps CMake from folding the repeated --preload-file into one)
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${PAWDASH_WEB_OGG_DIR}@/generated/audio"
  "SHELL:--preload-file ${PAWDASH_WEB_FONTS}/NanumGothic.ttf@/assets/fonts/NanumGothic.ttf"
  "SHELL:--preload-file ${PAWDASH_WEB_FONTS}/NanumGothicBold.ttf@/assets/fonts/NanumGothicBold.ttf"
  # the About page's list: the notices of what the page carries
  "SHELL:--preload-file ${PAWDASH_NOTICES}@/NOTICES")
# beside the page: its manifest, icons, the offline worker (versioned by what it caches), the full fonts
add_custom_command(TARGET pawdash POST_BUILD
  COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/web/page-files.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} ${PAWDASH_WEB_FONT_DIR}
          ${PROJECT_VERSION}
  VERBATIM)
# the page is linked again when what it packs changes
set_property(TARGET pawdash APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/web/shell.html ${CMAKE_SOURCE_DIR}/web/link-options.rsp ${CMAKE_SOURCE_DIR}/web/library.js
  ${CMAKE_SOURCE_DIR}/web/sw.js ${CMAKE_SOURCE_DIR}/web/pawdash.webmanifest)
file(GLOB_RECURSE PAWDASH_WEB_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET pawdash APPEND PROPERTY LINK_DEPENDS ${PAWDASH_WEB_ASSET_FILES} ${PAWDASH_WEB_OGG_FILES} ${PAWDASH_NOTICES}
  ${PAWDASH_WEB_FONTS}/NanumGothic.ttf ${PAWDASH_WEB_FONTS}/NanumGothicBold.ttf)

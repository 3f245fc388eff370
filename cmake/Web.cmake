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

set_target_properties(pawdash PROPERTIES SUFFIX ".html")
target_link_options(pawdash PRIVATE
  -fwasm-exceptions
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap
  -lidbfs.js
  # CMake with Ninja mangles the '$' of JavaScript library names: they come from a file
  "@${CMAKE_SOURCE_DIR}/web/link-options.rsp"
  -sMINIFY_HTML=0
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
  # (SHELL: keeps CMake from folding the repeated --preload-file into one)
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${PAWDASH_GENERATED_DIR}/audio@/generated/audio"
  "SHELL:--preload-file ${PAWDASH_WEB_FONT_DIR}/NanumGothic.ttf@/assets/fonts/NanumGothic.ttf"
  "SHELL:--preload-file ${PAWDASH_WEB_FONT_DIR}/NanumGothicBold.ttf@/assets/fonts/NanumGothicBold.ttf")
# the page is linked again when what it packs changes
set_property(TARGET pawdash APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/web/shell.html ${CMAKE_SOURCE_DIR}/web/link-options.rsp)
file(GLOB_RECURSE PAWDASH_WEB_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
get_directory_property(PAWDASH_WEB_AUDIO_FILES DIRECTORY ${CMAKE_SOURCE_DIR}/tools/synth DEFINITION SYNTH_FILES)
set_property(TARGET pawdash APPEND PROPERTY LINK_DEPENDS ${PAWDASH_WEB_ASSET_FILES} ${PAWDASH_WEB_AUDIO_FILES})

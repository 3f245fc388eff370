# Where `cmake --install` puts the desktop game, in the usual layout under the prefix:
#   bin/pawdash                            the game, which finds the rest beside it (../share)
#   share/pawdash/                         its assets, and audio/ with the rendered clips
#   share/applications/, share/metainfo/   the menu entry and the software-centre record
#   share/icons/hicolor/*/apps/pawdash.*   the icon at 48 to 512 px, and as SVG
#   share/man/man6/pawdash.6.gz            the manual page
#   share/doc/pawdash/                     NOTICES (third-party notices) and copyright
include(GNUInstallDirs)
set(PAWDASH_APP_ID example.quillmere.pawdash)
find_program(PAWDASH_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(PAWDASH_GZIP gzip REQUIRED)

# the icon: drawn from the beagle's picture, at each size a desktop asks for
set(icon_dir ${CMAKE_BINARY_DIR}/icons)
set(icon_svg ${icon_dir}/pawdash.svg)
set(icon_pngs "")
add_custom_command(OUTPUT ${icon_svg}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
  COMMAND bash ${CMAKE_SOURCE_DIR}/tools/icon/make-icon.sh ${CMAKE_SOURCE_DIR} ${icon_svg}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/icon/make-icon.sh ${CMAKE_SOURCE_DIR}/assets/art/dogs/beagle_idle.svg
  VERBATIM)
foreach(size 48 64 128 256 512)
  add_custom_command(OUTPUT ${icon_dir}/pawdash-${size}.png
    COMMAND ${PAWDASH_RSVG_CONVERT} -w ${size} -h ${size} -o ${icon_dir}/pawdash-${size}.png ${icon_svg}
    DEPENDS ${icon_svg} VERBATIM)
  list(APPEND icon_pngs ${icon_dir}/pawdash-${size}.png)
  install(FILES ${icon_dir}/pawdash-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME pawdash.png)
endforeach()
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# the manual page and the software-centre record carry the version and the release date
set(PAWDASH_RELEASE_DATE ${PAWDASH_RELEASE_DATE})
configure_file(${CMAKE_SOURCE_DIR}/dist/pawdash.6.in ${CMAKE_BINARY_DIR}/dist/pawdash.6 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/${PAWDASH_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/dist/${PAWDASH_APP_ID}.metainfo.xml @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/dist/pawdash.6.gz
  COMMAND ${PAWDASH_GZIP} -9nf -k ${CMAKE_BINARY_DIR}/dist/pawdash.6
  DEPENDS ${CMAKE_BINARY_DIR}/dist/pawdash.6 VERBATIM)
add_custom_target(pawdash_desktop_files ALL DEPENDS ${icon_svg} ${icon_pngs} ${CMAKE_BINARY_DIR}/dist/pawdash.6.gz)

install(TARGETS pawdash RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pawdash)
install(DIRECTORY ${PAWDASH_GENERATED_DIR}/audio/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pawdash/audio
        FILES_MATCHING PATTERN "*.wav")
install(FILES ${CMAKE_SOURCE_DIR}/dist/${PAWDASH_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/dist/${PAWDASH_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/dist/pawdash.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PAWDASH_NOTICES} ${CMAKE_SOURCE_DIR}/dist/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

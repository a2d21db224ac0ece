# SPDX-License-Identifier: GPL-3.0-or-later
# Installation, laid out as Debian puts games (see VELMOR_INSTALL_GAMESDIR in
# the top CMakeLists.txt): the game and its launcher in games/, the guide in
# lib/games/velmor/, the rest under share/. The game finds the guide beside
# itself (a build folder) or at the installed place relative to its own
# executable, so F1 works whatever the current folder, PATH and prefix are.
install(TARGETS velmor RUNTIME DESTINATION ${VELMOR_INSTALL_GAMESDIR})
install(TARGETS LEXIK RUNTIME DESTINATION ${VELMOR_INSTALL_GUIDEDIR})

# A stripped install (`cmake --install --strip`, and the Debian package) also
# drops the compiler's .comment section, which plain strip keeps and nothing
# at run time reads.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program ${VELMOR_INSTALL_GAMESDIR}/velmor ${VELMOR_INSTALL_GUIDEDIR}/LEXIK)
      execute_process(
        COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${program}\"
        COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")

# The desktop entry starts the launcher, which gives the game a folder of the
# player's own for its saved games.
install(PROGRAMS data/velmor-desktop DESTINATION ${VELMOR_INSTALL_GAMESDIR})
install(FILES data/velmor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon, drawn as an SVG; PNG renders of it where rsvg-convert exists.
install(FILES ${VELMOR_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
if(VELMOR_RSVG_CONVERT)
  set(velmor_icon_pngs)
  foreach(size IN ITEMS 48 128)
    set(png ${PROJECT_BINARY_DIR}/icons/${size}x${size}/velmor.png)
    velmor_icon_png(${png} ${size})
    list(APPEND velmor_icon_pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(icon_pngs ALL DEPENDS ${velmor_icon_pngs})
else()
  message(STATUS "rsvg-convert (librsvg2-bin) not found: only the SVG icon is installed")
endif()

# AppStream metainfo, named by the component's id, as software centres look
# it up.
set(VELMOR_APPSTREAM_ID invalid.velmor.velmor)
configure_file(data/velmor.metainfo.xml.in ${PROJECT_BINARY_DIR}/${VELMOR_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${VELMOR_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Documentation: the copyright file in Debian's machine-readable form and the
# changelog, both naming the maintainer set in the top CMakeLists.txt.
set(VELMOR_PACKAGE_RELEASE 1)
configure_file(data/copyright.in ${PROJECT_BINARY_DIR}/doc/copyright @ONLY)
configure_file(data/changelog.in ${PROJECT_BINARY_DIR}/doc/changelog.Debian @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/doc/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# lintian's overrides for the package, each with its reason beside it.
install(FILES data/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME velmor)

# Manual pages and the changelog are installed compressed, as distributions
# ship them; velmor-desktop(6) is a link to the page that describes both.
set(velmor_compressed_docs)
foreach(source IN ITEMS ${PROJECT_SOURCE_DIR}/data/velmor.6 ${PROJECT_BINARY_DIR}/doc/changelog.Debian)
  get_filename_component(name ${source} NAME)
  set(compressed ${PROJECT_BINARY_DIR}/doc/${name}.gz)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND gzip -9 -n -c ${source} > ${compressed}
    DEPENDS ${source}
    VERBATIM)
  list(APPEND velmor_compressed_docs ${compressed})
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${velmor_compressed_docs})
file(CREATE_LINK velmor.6.gz ${PROJECT_BINARY_DIR}/doc/velmor-desktop.6.gz SYMBOLIC)
install(FILES ${PROJECT_BINARY_DIR}/doc/velmor.6.gz ${PROJECT_BINARY_DIR}/doc/velmor-desktop.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_BINARY_DIR}/doc/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

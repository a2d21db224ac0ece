# SPDX-License-Identifier: GPL-3.0-or-later
# The site as an app: the manifest, the icon in the sizes browsers ask for
# (drawn from the game's icon, data/velmor.svg), the page's side of the
# service worker, the saved-games panel, the switches and the touch keys, and
# the worker itself, written last over the finished site.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

set(app_files)
foreach(file manifest.webmanifest offline.js panel.js options.js touch.js app.css)
  add_custom_command(
    OUTPUT ${site}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/${file} ${site}/${file}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  list(APPEND app_files ${site}/${file})
endforeach()
foreach(size 180 192 512)
  add_custom_command(
    OUTPUT ${site}/icon-${size}.png
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${site}/icon-${size}.png ${PROJECT_SOURCE_DIR}/data/velmor.svg
    DEPENDS ${PROJECT_SOURCE_DIR}/data/velmor.svg)
  list(APPEND app_files ${site}/icon-${size}.png)
endforeach()

add_custom_command(
  OUTPUT ${site}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DTEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/sw.js.in
          -P ${CMAKE_CURRENT_SOURCE_DIR}/make_sw.cmake
  DEPENDS ${site_files} ${app_files} ${site}/velmor.js ${site}/velmor.wasm
          ${CMAKE_CURRENT_SOURCE_DIR}/sw.js.in ${CMAKE_CURRENT_SOURCE_DIR}/make_sw.cmake)
add_custom_target(offline ALL DEPENDS ${site}/sw.js)
add_dependencies(offline site)

# SPDX-License-Identifier: GPL-3.0-or-later
# The game's icon, data/velmor.svg, rendered as PNGs of the sizes the desktop
# (cmake/Install.cmake) and the browser edition (web/CMakeLists.txt) ask for.
# rsvg-convert (librsvg2-bin) does it; without it only the SVG is there.
find_program(VELMOR_RSVG_CONVERT rsvg-convert)
set(VELMOR_ICON ${PROJECT_SOURCE_DIR}/data/velmor.svg)

# Adds the command that makes `png`, `size` pixels square.
function(velmor_icon_png png size)
  get_filename_component(folder ${png} DIRECTORY)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${VELMOR_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${VELMOR_ICON}
    DEPENDS ${VELMOR_ICON}
    VERBATIM)
endfunction()

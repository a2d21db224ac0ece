# SPDX-License-Identifier: GPL-3.0-or-later
# Facts kept once, as data, and the copies of them the builds make: the VGA
# palette (data/vga_palette.txt) as the console's table of red, green and
# blue. web/CMakeLists.txt writes the page's copy from VELMOR_VGA_PALETTE.
set(palette_file ${PROJECT_SOURCE_DIR}/data/vga_palette.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${palette_file})
file(STRINGS ${palette_file} VELMOR_VGA_PALETTE REGEX "^#[0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F]$")
list(LENGTH VELMOR_VGA_PALETTE colours)
if(NOT colours EQUAL 16)
  message(FATAL_ERROR "${palette_file} holds ${colours} colours as #RRGGBB, not 16")
endif()

# Included by console/terminal/terminal_output.h, from the build folder.
set(VELMOR_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
set(rows "// Made from data/vga_palette.txt by cmake/Facts.cmake.\n")
foreach(colour IN LISTS VELMOR_VGA_PALETTE)
  string(SUBSTRING ${colour} 1 2 red)
  string(SUBSTRING ${colour} 3 2 green)
  string(SUBSTRING ${colour} 5 2 blue)
  string(APPEND rows "{0x${red}, 0x${green}, 0x${blue}},\n")
endforeach()
file(CONFIGURE OUTPUT ${VELMOR_GENERATED_DIR}/console/vga_palette.inc CONTENT "${rows}" @ONLY)

# SPDX-License-Identifier: GPL-3.0-or-later
# Writes `out`, the C++ form of the code page 866 glyph table in `data`
# (src/console/cp866.txt), when the build is configured, and configures again
# when the table changes. Fails on a table that does not list the codes 00 to
# 1F, 7F and 80 to FF once each, in order.
function(velmor_cp866_table data out)
  file(STRINGS ${data} lines ENCODING UTF-8 REGEX "^[^#]")
  set(next 0)
  set(low "")
  set(upper "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^([0-9A-F][0-9A-F]) U\\+([0-9A-F][0-9A-F][0-9A-F][0-9A-F]) ")
      message(FATAL_ERROR "${data}: not a code and a character: ${line}")
    endif()
    math(EXPR code "0x${CMAKE_MATCH_1}")
    if(NOT code EQUAL next)
      math(EXPR next "${next}" OUTPUT_FORMAT HEXADECIMAL)
      message(FATAL_ERROR "${data}: ${CMAKE_MATCH_1} where ${next} is due")
    endif()
    if(code LESS 32)
      string(APPEND low " 0x${CMAKE_MATCH_2},")
    elseif(code EQUAL 127)
      set(delete "0x${CMAKE_MATCH_2}")
    else()
      string(APPEND upper " 0x${CMAKE_MATCH_2},")
    endif()
    if(code EQUAL 31)
      set(next 127)
    else()
      math(EXPR next "${code} + 1")
    endif()
  endforeach()
  if(NOT next EQUAL 256)
    message(FATAL_ERROR "${data}: the table ends before FF")
  endif()
  file(CONFIGURE OUTPUT ${out} @ONLY CONTENT [=[
// SPDX-License-Identifier: GPL-3.0-or-later
// Made from src/console/cp866.txt by cmake/Cp866Table.cmake: change that file.
#pragma once
#include <array>

namespace cp866 {

// The glyphs of the control codes 0 to 31 and of 127.
inline constexpr std::array<char16_t, 32> kLowGlyphs = {@low@};
inline constexpr char16_t kDeleteGlyph = @delete@;
// Unicode of the codes 0x80 to 0xFF.
inline constexpr std::array<char16_t, 128> kUpperHalf = {@upper@};

}  // namespace cp866
]=])
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${data})
endfunction()

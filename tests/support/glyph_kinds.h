// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Kinds of code page 866 glyphs that the tests of the languages look for.
#include <cstdint>

// The box-drawing characters, single and double lines.
constexpr bool isBoxDrawing(std::uint8_t code) { return code >= 0xB3 && code <= 0xDA; }

// The Russian alphabet with Ё, Є, Ї and Ў.
constexpr bool isCyrillic(std::uint8_t code) {
  return (code >= 0x80 && code <= 0xAF) || (code >= 0xE0 && code <= 0xF7);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/cp866.h"

namespace cp866 {

namespace {

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string glyphUtf8(std::uint8_t code) {
  std::string out;
  appendUtf8(out, glyph(code));
  return out;
}

std::string toUtf8(std::string_view codes) {
  std::string out;
  out.reserve(codes.size() * 2);
  for (const char c : codes) appendUtf8(out, glyph(static_cast<std::uint8_t>(c)));
  return out;
}

std::string fromUtf8(std::string_view utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto b0 = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = b0 < 0x80 ? 1 : b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
    bool wellFormed = length > 0 && i + length <= utf8.size();
    for (std::size_t k = 1; wellFormed && k < length; ++k) {
      wellFormed = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
    }
    if (!wellFormed) {
      ++i;  // a malformed byte is dropped alone, so what follows it survives
      continue;
    }
    const char32_t c = detail::decodeAt(utf8.data(), i);
    if (const auto code = fromUnicode(c)) out += static_cast<char>(*code);
  }
  return out;
}

}  // namespace cp866

// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/cp866.h"

namespace cp866 {

namespace {

// Converts between code page 866 bytes and UTF-8, for screen text and for file names. Text goes
// out through glyph, so codes below 32 become visible signs, while names keep codes below 128
// unchanged. On the way back, utf8Length must approve a multi-byte sequence before
// detail::decodeAt reads it, because decodeAt checks no bounds. Text then drops what has no code,
// but a name fails as a whole.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // U+041D gives 0xC0 | 0x10 = 0xD0, then 0x80 | 0x1D = 0x9D.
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
  for (const char c : codes) {
    appendUtf8(out, glyph(static_cast<std::uint8_t>(c)));
  }
  return out;
}

std::string fromUtf8(std::string_view utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    if (utf8Length(utf8.substr(i)) <= 0) {
      ++i;  // a malformed byte is dropped alone, so what follows it survives
      continue;
    }
    const char32_t c = detail::decodeAt(utf8.data(), i);
    if (const auto code = fromUnicode(c)) {
      out += static_cast<char>(*code);
    }
  }
  return out;
}

int utf8Length(std::string_view s) {
  // The caller must pass at least one byte.
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (b0 < 0x80) {
    return 1;
  }
  // 0x80 to 0xBF only continue a character, and 0xC0 and 0xC1 could only start overlong forms.
  const int length = b0 >= 0xF8 ? -1 : b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 ? 2 : -1;
  if (length < 0) {
    return -1;
  }
  for (int k = 1; k < length; ++k) {
    if (static_cast<std::size_t>(k) >= s.size()) {
      return 0;
    }
    if ((static_cast<unsigned char>(s[static_cast<std::size_t>(k)]) & 0xC0) != 0x80) {
      return -1;
    }
  }
  return length;
}

std::string nameToUtf8(std::string_view codes) {
  std::string out;
  for (const char c : codes) {
    const auto code = static_cast<std::uint8_t>(c);
    if (code < 0x80) {
      out += c;
    } else {
      appendUtf8(out, kUpperHalf[code - 0x80]);
    }
  }
  return out;
}

std::optional<std::string> nameFromUtf8(std::string_view utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto b0 = static_cast<unsigned char>(utf8[i]);
    if (b0 < 0x80) {
      out += utf8[i++];
      continue;
    }
    if (utf8Length(utf8.substr(i)) <= 0) {
      return std::nullopt;
    }
    const auto code = fromUnicode(detail::decodeAt(utf8.data(), i));
    // An overlong E0 80 AF passes utf8Length yet decodes to '/', code 0x2F; refusing it here keeps
    // ASCII to its single-byte spelling.
    if (!code || *code < 0x80) {
      return std::nullopt;
    }
    out += static_cast<char>(*code);
  }
  return out;
}

}  // namespace cp866

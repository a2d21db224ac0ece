// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Code page 866: every text of the programs is stored as its bytes. Source
// files hold the texts in UTF-8; the `_cp` literal converts them at compile
// time, and a character without a code page 866 code fails the build (a line
// break, which parts a text of several lines, is kept as it is).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The glyph table, made from cp866.txt, which the browser's font is cut to.
#include "console/cp866_table.h"

namespace cp866 {

// The Unicode character that code page 866 code `code` shows on the screen.
constexpr char32_t glyph(std::uint8_t code) {
  if (code < 32) {
    return kLowGlyphs[code];
  }
  if (code == 127) {
    return kDeleteGlyph;
  }
  if (code < 128) {
    return code;
  }
  return kUpperHalf[code - 128];
}

// The code of a character typed or written as Unicode; none for characters
// outside code page 866 (and for control characters, which no text holds).
constexpr std::optional<std::uint8_t> fromUnicode(char32_t c) {
  if (c >= 32 && c < 127) {
    return static_cast<std::uint8_t>(c);
  }
  for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
    if (kUpperHalf[i] == c) {
      return static_cast<std::uint8_t>(128 + i);
    }
  }
  return std::nullopt;
}

// UTF-8 of one glyph, for the terminal and for readable test dumps.
std::string glyphUtf8(std::uint8_t code);
std::string toUtf8(std::string_view codes);
// Converts UTF-8 text to code page 866; characters without a code are dropped.
std::string fromUtf8(std::string_view utf8);

// The byte count of a well-formed UTF-8 character at the start of `s`
// (1 to 4); 0 when it is not complete yet; -1 when it is malformed.
int utf8Length(std::string_view s);

// A file name between code page 866 and the file system's UTF-8. Codes below
// 128 are the same bytes in both; the others are the letters and signs of the
// upper half. A name that no code page 866 text spells has no code form.
std::string nameToUtf8(std::string_view codes);
std::optional<std::string> nameFromUtf8(std::string_view utf8);

namespace detail {

template <std::size_t N>
struct Utf8Literal {
  char bytes[N]{};
  consteval Utf8Literal(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
      bytes[i] = text[i];
    }
  }
};

// Decodes one UTF-8 sequence starting at `i`; returns the code point and
// advances `i`.
constexpr char32_t decodeAt(const char* s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : 1;
  char32_t c = b0 & (0x3F >> extra);
  ++i;
  while (extra-- > 0) {
    c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    ++i;
  }
  return c;
}

template <Utf8Literal S>
consteval std::size_t codeCount() {
  std::size_t count = 0;
  for (std::size_t i = 0; i + 1 < sizeof(S.bytes);) {
    decodeAt(S.bytes, i);
    ++count;
  }
  return count;
}

template <Utf8Literal S>
struct Encoded {
  static constexpr std::array<char, codeCount<S>()> value = [] {
    std::array<char, codeCount<S>()> out{};
    std::size_t n = 0;
    for (std::size_t i = 0; i + 1 < sizeof(S.bytes);) {
      const char32_t c = decodeAt(S.bytes, i);
      // A line break separates the lines of a text of several lines, and
      // 0x04 a text's role from the text (console/catalog.h); neither shows.
      const bool control = c == U'\n' || c == U'\x04';
      const auto code = control ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(c)) : fromUnicode(c);
      if (!code) {
        throw "character without a code page 866 code";
      }
      out[n++] = static_cast<char>(*code);
    }
    return out;
  }();
};

}  // namespace detail
}  // namespace cp866

// "Налоги"_cp is the code page 866 text of the literal, as a string_view into
// static storage.
template <cp866::detail::Utf8Literal S>
constexpr std::string_view operator""_cp() {
  return {cp866::detail::Encoded<S>::value.data(), cp866::detail::Encoded<S>::value.size()};
}

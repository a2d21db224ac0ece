// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbers as texts and texts as numbers: the number text that prints and
// files write, and the conversions of a typed line and of a number read from
// a file.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The number text: sign or blank, at most 7 significant digits, one blank.
std::string numberText(float value);

struct NumberConversion {
  enum class Result { Accepted, Redo, Overflow } result = Result::Accepted;
  float value = 0.0f;
};
// A whole typed line as a number.
NumberConversion convertNumberLine(std::string_view line);

struct NumberPrefix {
  bool found = false;     // the text began with a number
  bool overflow = false;  // it is too large for single precision
  float value = 0.0f;
  std::size_t length = 0;  // characters taken, ignored blanks included
};
// The number at the start of a text, as files are read: what follows it is
// left alone.
NumberPrefix convertNumberPrefix(std::string_view text);

// A whole typed line as a text; empty when it must be typed again.
std::optional<std::string> convertTextLine(std::string_view line);

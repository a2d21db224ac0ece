// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Prompted line input: the prompt, an edited line of at most 255 code page
// 866 characters echoed through the console's writing rules, and the
// conversion of the finished line, repeated with "Redo from start" until it
// is accepted.
#include <optional>
#include <string>
#include <string_view>

struct Console;

inline constexpr std::size_t kMaxInputLine = 255;

// Whether "? " follows the prompt.
enum class QuestionMark { Added, Omitted };

float inputNumber(Console& con, std::string_view prompt, QuestionMark questionMark);
std::string inputText(Console& con, std::string_view prompt, QuestionMark questionMark);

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

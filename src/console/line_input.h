// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Prompted line input: the prompt, an edited line of at most 255 code page
// 866 characters echoed through the console's writing rules, and the
// conversion of the finished line, repeated with "Redo from start" until it
// is accepted.
#include <cstddef>
#include <string>
#include <string_view>

struct Console;

inline constexpr std::size_t kMaxInputLine = 255;

// Whether "? " follows the prompt.
enum class QuestionMark { Added, Omitted };

float inputNumber(Console& con, std::string_view prompt, QuestionMark questionMark);
std::string inputText(Console& con, std::string_view prompt, QuestionMark questionMark);

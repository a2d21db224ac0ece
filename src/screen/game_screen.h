// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game screen: the green frame of 23 rows with the reminder, the 24 live
// fields printed over it, and the message area shared by prompts and the
// estate messages.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Console;
struct Estate;

void drawFrame(Console& con);
void drawLiveFields(Console& con, const Estate& estate);

// The colour of the message area: prompts and estate messages.
inline constexpr int kMessageColour = 14;

// One row of an estate message: a text, or a text, a number in the number
// form and a text printed one after the other.
struct MessageLine {
  std::string_view before;
  std::optional<float> number;
  std::string_view after;
};

// The yellow estate message: subject at row 12, column 47, body lines from
// row 14, column 30, drawn again until Esc is read.
void showEstateMessage(Console& con, std::string_view subject, const std::vector<MessageLine>& lines);

// The quantity prompt of the trading commands and the orders: subject at row
// 12, column 47 in colour 14, then "Сколько? " at row 14, column 30.
float askQuantity(Console& con, std::string_view subject);

// The error tone of a refused command: 500 Hz for 0.1 clock tick.
void errorTone(Console& con);

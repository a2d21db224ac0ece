// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game screen: the green frame of 23 rows with the reminder, the 24 live
// fields printed over it, and the message area shared by prompts and the
// estate messages.
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "console/console.h"

struct Estate;

void drawFrame(Console& con);
void drawLiveFields(Console& con, const Estate& estate);

// The colour of the message area: prompts, estate messages and the revolt.
inline constexpr Colour kMessageColour = Colour::Yellow;

// One row of a message: a text, or a text, a number in the number form and a
// text printed one after the other. The texts, like the subjects below, are
// the catalog's source texts: the box shows them in the chosen language.
struct MessageLine {
  std::string_view before;
  std::optional<float> number;
  std::string_view after;
};

// The message area's box in the current colour: the subject at row 12,
// column 47, the lines from row 14, column 30, each ended by a line end.
void drawMessageBox(Console& con, std::string_view subject, std::span<const MessageLine> lines);

// The yellow estate message, shown until Esc is read; other keys are used up.
void showEstateMessage(Console& con, std::string_view subject, const std::vector<MessageLine>& lines);

// The quantity prompt of the trading commands and the orders: the subject in
// the message box, then "Сколько? " on its first line.
float askQuantity(Console& con, std::string_view subject);

// The error tone of a refused command: 500 Hz for 0.1 clock tick.
void errorTone(Console& con);

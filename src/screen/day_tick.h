// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>
#include <vector>

#include "screen/game_screen.h"
#include "screen/next_screen.h"

struct Console;
struct Game;

// The full entry clears the screen and draws the frame first; the plain one
// draws over the command loop's screen.
enum class TickEntry { Full, Plain };

// One day tick. Returns CommandLoop, or MainMenu after a refused revolt.
NextScreen runDayTick(Console& con, Game& game, TickEntry entry);

// What a box of the day tick says: its subject and its lines, for the amount
// the box shows.
struct TickMessage {
  std::string_view subject;
  std::vector<MessageLine> lines;
};

// The tax collected every fourth week.
TickMessage taxMessage(float income);
// The rebels' demands, answered with y or n.
TickMessage revoltMessage(float ransom);

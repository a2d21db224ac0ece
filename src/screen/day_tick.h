// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "screen/next_screen.h"

struct Console;
struct Game;

// The full entry clears the screen and draws the frame first; the plain one
// draws over the command loop's screen.
enum class TickEntry { Full, Plain };

// One day tick. Returns CommandLoop, or MainMenu after a refused revolt.
NextScreen runDayTick(Console& con, Game& game, TickEntry entry);

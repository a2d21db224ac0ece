// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "screen/next_screen.h"

struct Console;
struct Game;

// One day tick. The full entry clears the screen and draws the frame first.
// Returns CommandLoop, or MainMenu after a refused revolt.
NextScreen runDayTick(Console& con, Game& game, bool fullEntry);

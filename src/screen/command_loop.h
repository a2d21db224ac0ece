// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "screen/next_screen.h"

struct Console;
struct Game;

// One game day of 500 passes. Returns DayTickPlain after pass 500, MainMenu on Esc.
NextScreen runCommandLoop(Console& con, Game& game);

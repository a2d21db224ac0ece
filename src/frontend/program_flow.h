// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game from its start to its end: the start-up screens, then one loop
// over the screens, each of which returns the next.
#include <string_view>

#include "screen/next_screen.h"

struct Console;
struct Game;

// The game's name in its fatal error report.
inline constexpr std::string_view kGameModuleName = "VELMOR3";

// Returns when the player leaves the program from the main menu.
void runGame(Console& con, Game& game);

// Runs one screen and returns the next. Screens never call each other, so
// nothing nests: runGame is a loop over this from the start-up screens on.
NextScreen runScreen(Console& con, Game& game, NextScreen screen);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game from its start to its end: the start-up screens, then one loop
// over the screens, each of which returns the next.
#include <string_view>

struct Console;
struct Game;

// The game's name in its fatal error report.
inline constexpr std::string_view kGameModuleName = "VELMOR3";

// Returns when the player leaves the program from the main menu.
void runGame(Console& con, Game& game);

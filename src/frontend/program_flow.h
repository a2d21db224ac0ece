// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game from its start to its end: the start-up screens, then one loop
// over the screens, each of which returns the next.

struct Console;
struct Game;

// Returns when the player leaves the program from the main menu.
void runGame(Console& con, Game& game);

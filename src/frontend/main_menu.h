// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The MainMenu, the hub of the program, and the OptionsScreen with the
// autosave switch.
#include "screen/next_screen.h"

struct Console;
struct Game;

// Draws the whole menu anew and waits for one of its keys.
NextScreen runMainMenu(Console& con);

// The autosave switch: Enter toggles it, Esc goes back to the menu.
NextScreen runOptionsScreen(Console& con, Game& game);

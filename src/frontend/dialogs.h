// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The SaveDialog and the LoadDialog that the main menu opens.
#include "screen/next_screen.h"

struct Console;
struct Estate;

// Asks for a name and writes the saved game; ends in the menu.
NextScreen runSaveDialog(Console& con, const Estate& estate);

// Asks for a name and reads the saved game: play resumes at the full day
// tick. An empty name goes back to the menu.
NextScreen runLoadDialog(Console& con, Estate& estate);

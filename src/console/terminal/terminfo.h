// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the terminfo entry of $TERM says about the terminal.
#include <vector>

#include "console/keyboard.h"

// The key sequences that the entry names for the keys the programs know;
// empty when there is no entry.
std::vector<KnownSequence> terminfoKeySequences();

// Whether the entry announces 24-bit colour (the RGB or Tc flag).
bool terminfoAnnouncesRgb();

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "console/keyboard.h"

// The key sequences that the terminfo entry of $TERM names for the keys the
// programs know; empty when there is no entry.
std::vector<KnownSequence> terminfoKeySequences();

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tones: one at a time; a tone returns at once and the next waits for it.
// Durations are PC clock ticks of 1/18.2 s.
#include "console/source_location.h"

struct Console;

void playTone(Console& con, int hertz, float ticks, SourceLocation where = SourceLocation::current());
void consoleBeep(Console& con);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's random numbers: a 24-bit linear congruential generator,
// re-seeded from the time of day.
#include <cstdint>

#include "console/platform.h"

struct Console;

struct Generator {
  std::uint32_t state = 0x050000;  // 327680 at program start
};

// Next number u, 0 <= u < 1.
float randomUniform(Generator& generator);

// Bits 8 to 23 of the state become the exclusive-or of the two upper 16-bit
// words of the time of day (seconds since midnight, as a double); bits 0 to
// 7 stay.
void reseed(Generator& generator, const TimeOfDay& time);

void reseedFromClock(Console& con);

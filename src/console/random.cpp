// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/random.h"

#include "console/console.h"

// Draws and reseeds share one 24-bit state: a draw steps it, then divides by 2^24, exact in a
// float's 24-bit significand, so the result stays below 1; a reseed replaces the upper 16 bits.
float randomUniform(Generator& generator) {
  constexpr std::uint64_t kMultiplier = 0xFD43FD;
  constexpr std::uint64_t kIncrement = 0xC39EC3;
  generator.state = static_cast<std::uint32_t>((generator.state * kMultiplier + kIncrement) & 0xFFFFFF);
  return static_cast<float>(generator.state) / 16777216.0f;
}

void reseed(Generator& generator, const TimeOfDay& time) {
  const long hundredths =
      ((static_cast<long>(time.hours) * 60 + time.minutes) * 60 + time.seconds) * 100 + time.hundredths;
  const float seconds = static_cast<float>(static_cast<long double>(hundredths) / 100.0L);
  const auto bits = __builtin_bit_cast(std::uint64_t, static_cast<double>(seconds));
  const auto top = static_cast<std::uint32_t>(bits >> 48);
  const auto below = static_cast<std::uint32_t>((bits >> 32) & 0xFFFF);
  // At 00:00:01 the double is 0x3FF0000000000000, so a state of 0x050000 becomes 0x3FF000.
  generator.state = (generator.state & 0xFF) | ((top ^ below) << 8);
}

void reseedFromClock(Console& con) { reseed(con.generator, con.platform->timeOfDay()); }

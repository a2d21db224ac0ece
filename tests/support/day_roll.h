// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A day tick made to draw a wanted event roll on the headless console. The
// tick re-seeds from the clock and keeps only bits 0 to 7 of the generator's
// state, so the time of day and those bits decide its draws.
#include <cstdint>
#include <optional>

#include "console/console.h"
#include "console/headless.h"
#include "console/random.h"
#include "estate/day_rules.h"
#include "estate/estate.h"

// Sets the clock of `platform` and the generator of `con` so that the next
// tick of `estate` draws `roll`, and returns the draws it will make; none
// when no time of day gives the roll.
inline std::optional<DayDraws> arrangeDayRoll(HeadlessPlatform& platform, Console& con, const Estate& estate,
                                              float roll) {
  for (int second = 0; second < 60; ++second) {
    for (int hundredths = 0; hundredths < 100; ++hundredths) {
      const TimeOfDay time{12, 0, second, hundredths};
      for (std::uint32_t low = 0; low < 256; ++low) {
        Generator generator{low};
        reseed(generator, time);
        const DayDraws draws = drawDay(generator, estate);
        if (draws.eventRoll == roll) {
          platform.clockTime = time;
          con.generator.state = low;
          return draws;
        }
      }
    }
  }
  return std::nullopt;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/tone.h"

#include <chrono>

#include "console/arith.h"
#include "console/console.h"
#include "console/error.h"

namespace {
constexpr long double kTicksPerSecond = 18.2L;
constexpr long double kShortestTicks = 1.0L / 44.0L;
}  // namespace

void playTone(Console& con, int hertz, float ticks, SourceLocation where) {
  const long double rounded = arith::roundHalfEven(ticks);
  // Written so that a duration that is not a number fails too.
  const bool lengthOk = rounded >= 0 && rounded <= 65535;
  const bool pitchOk = hertz == 0 || (hertz >= 37 && hertz <= 32767);
  if (!lengthOk || !pitchOk) {
    raiseError(kIllegalFunctionCall, where);
  }
  Platform& platform = *con.platform;
  if (ticks == 0.0f) {
    platform.stopTone();
    con.toneEndsAt = platform.now();
    return;
  }
  if (ticks < kShortestTicks) {
    return;
  }
  // One tone at a time: the next waits for the one sounding, with the keys
  // still gathered and the break key still heard.
  if (platform.now() < con.toneEndsAt) {
    pauseUntil(con, con.toneEndsAt);
  }
  const auto length = std::chrono::duration_cast<Duration>(
      std::chrono::duration<long double>(static_cast<long double>(ticks) / kTicksPerSecond));
  platform.startTone(hertz, length);
  con.toneEndsAt = platform.now() + length;
}

void consoleBeep(Console& con) { con.platform->bell(); }

// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/pacing.h"

#include "console/console.h"

PassTimer startPasses(Console& con, Duration step) { return PassTimer{step, con.platform->now() + step}; }

void nextPass(Console& con, PassTimer& timer) {
  pauseUntil(con, timer.passEnd);
  timer.passEnd += timer.step;
}

IdleWake skipIdlePasses(Console& con, PassTimer& timer, long passesLeft) {
  const TimePoint lastEnd = timer.passEnd + passesLeft * timer.step;
  if (!waitForKey(con, lastEnd)) {
    timer.passEnd = lastEnd + timer.step;
    return IdleWake{};
  }
  // The key is read in the pass it arrived in: the current one (0) when it
  // came before the pass was over, else the one whose time holds the moment.
  const TimePoint now = con.platform->now();
  long advance = 0;
  if (now >= timer.passEnd) {
    advance = 1 + (now - timer.passEnd) / timer.step;
  }
  if (advance > passesLeft) {
    advance = passesLeft;
  }
  timer.passEnd += advance * timer.step;
  return IdleWake{true, advance};
}

void holdPasses(Console& con, PassTimer& timer, long passes) {
  const TimePoint lastEnd = timer.passEnd + (passes - 1) * timer.step;
  pauseUntil(con, lastEnd);
  timer.passEnd = lastEnd + timer.step;
}

void restartPassClock(Console& con, PassTimer& timer) {
  const TimePoint now = con.platform->now();
  if (now > timer.passEnd) {
    timer.passEnd = now;
  }
}

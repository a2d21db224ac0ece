// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The machine's own clocks, read alike by the real terminal and the browser,
// where emscripten answers them from performance.now() and Date.now(). The
// headless console keeps a virtual clock instead.
#include "console/platform.h"

TimePoint steadyNow();
// The local time of day, with hundredths.
TimeOfDay localTimeOfDay();

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The machine's own clocks, as the real terminal reads them. The browser reads
// the page's clocks directly, which costs less than the C library's way there;
// the headless console keeps a virtual clock.
#include "console/platform.h"

TimePoint steadyNow();
// The local time of day, with hundredths.
TimeOfDay localTimeOfDay();

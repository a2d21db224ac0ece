// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/host_clock.h"

#include <chrono>
#include <ctime>

// Reads the steady clock for intervals and the wall clock for local time.
TimePoint steadyNow() { return std::chrono::time_point_cast<Duration>(std::chrono::steady_clock::now()); }

TimeOfDay localTimeOfDay() {
  timespec wall{};
  ::clock_gettime(CLOCK_REALTIME, &wall);
  tm local{};
  ::localtime_r(&wall.tv_sec, &local);
  // Nanoseconds divided by ten million give hundredths, 0 to 99.
  return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(wall.tv_nsec / 10'000'000)};
}

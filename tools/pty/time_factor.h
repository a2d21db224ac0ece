// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Deadlines of the tests that wait for a program: each is what a quiet
// machine needs with a wide margin, times VELMOR_TEST_TIME_FACTOR (a whole
// number; the asan test preset sets it, since the sanitizers slow every
// program several times). A wait ends as soon as its condition holds, so a
// long deadline costs nothing when the test passes.
#include <chrono>
#include <cstdlib>

inline int testTimeFactor() {
  static const int factor = [] {
    const char* text = std::getenv("VELMOR_TEST_TIME_FACTOR");
    const int value = text != nullptr ? std::atoi(text) : 1;
    return value > 1 ? value : 1;
  }();
  return factor;
}

template <typename Rep, typename Period>
std::chrono::duration<Rep, Period> scaledDeadline(std::chrono::duration<Rep, Period> quiet) {
  return quiet * testTimeFactor();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Deadlines of the tests that wait for a program: each is what a quiet
// machine needs with a wide margin, times VELMOR_TEST_TIME_FACTOR (a whole
// number; the asan test preset sets it, since the sanitizers slow every
// program several times). A wait ends as soon as its condition holds, so a
// long deadline costs nothing when the test passes. Unset or empty, it is 1,
// and so is a number below 1; any other text throws std::invalid_argument,
// rather than run the tests with margins nobody asked for.
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

inline int testTimeFactor() {
  static const int factor = [] {
    const char* variable = std::getenv("VELMOR_TEST_TIME_FACTOR");
    const std::string_view text = variable != nullptr ? variable : "";
    if (text.empty()) {
      return 1;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
      throw std::invalid_argument("VELMOR_TEST_TIME_FACTOR is not a whole number: " + std::string(text));
    }
    return value > 1 ? value : 1;
  }();
  return factor;
}

template <typename Rep, typename Period>
std::chrono::duration<Rep, Period> scaledDeadline(std::chrono::duration<Rep, Period> quiet) {
  return quiet * testTimeFactor();
}

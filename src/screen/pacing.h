// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real-time length of one pass of the programs' counted loops.
#include <chrono>

#include "console/platform.h"

inline constexpr Duration kCommandLoopPass = std::chrono::milliseconds(2);  // a day of 500 passes lasts 1 s
inline constexpr Duration kIntroPass = std::chrono::microseconds(50);       // 146000 passes: about 7.3 s
inline constexpr Duration kTitlePass = std::chrono::milliseconds(1);

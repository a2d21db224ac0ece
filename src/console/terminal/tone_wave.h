// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The samples that every tone device plays: 16-bit mono at 48 kHz. Not for
// use outside console/terminal.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/platform.h"

namespace tone_wave {

inline constexpr unsigned kRate = 48000;
// Half a second: a tone is written in one go, so the device's buffer holds
// this much, against the programs' longest tone of 0.27 s.
inline constexpr double kLatencySeconds = 0.5;

// The frames that `length` lasts, rounded to the nearest.
std::size_t framesOf(Duration length);
// `frames` samples of a square wave of `hertz`; 0 Hz is silence.
void fill(std::vector<std::int16_t>& wave, int hertz, std::size_t frames);

}  // namespace tone_wave

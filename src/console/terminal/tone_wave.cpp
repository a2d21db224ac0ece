// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/terminal/tone_wave.h"

#include <chrono>
#include <cmath>

namespace tone_wave {
namespace {
constexpr std::int16_t kAmplitude = 6000;  // a quarter of full scale: a square wave is loud
}  // namespace

std::size_t framesOf(Duration length) {
  return static_cast<std::size_t>(std::llround(std::chrono::duration<double>(length).count() * kRate));
}

void fill(std::vector<std::int16_t>& wave, int hertz, std::size_t frames) {
  wave.resize(frames);
  // Half a period per sign: sample i lies in half-period i * 2f / rate.
  const auto halves = static_cast<std::uint64_t>(hertz) * 2;
  for (std::size_t i = 0; i < frames; ++i) {
    const bool high = (i * halves / kRate) % 2 == 0;
    wave[i] = hertz == 0 ? std::int16_t{0} : high ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
  }
}

}  // namespace tone_wave

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Square-wave tones on the system's default sound device, through ALSA
// (alsa_tone.cpp) or PortAudio (portaudio_tone.cpp), whichever the build
// found. Opening fails at once and quietly where there is no device; the
// caller then rings the bell instead. The device is opened once and held:
// between tones it runs no thread and wakes nothing.
#include <memory>
#include <optional>

#include "console/platform.h"

class ToneDevice {
 public:
  ToneDevice();  // opens the device, if there is one
  ~ToneDevice();
  ToneDevice(const ToneDevice&) = delete;
  ToneDevice& operator=(const ToneDevice&) = delete;

  bool available() const;
  // Starts the tone and returns at once; the previous one is cut off.
  void start(int hertz, Duration length);
  void stop();
  // Where a stream would run on in the silence after its tone (PortAudio's
  // on macOS, whose blocking stream is fed from the system's audio thread),
  // stops it once the tone is over by `now`. Returns when to be called again,
  // empty when nothing is due; ALSA's stream stops by itself when its tone
  // runs out.
  std::optional<TimePoint> rest(TimePoint now);
  // Closes the device (also done by the destructor); safe to call twice.
  void close();

 private:
  struct Device;
  std::unique_ptr<Device> device_;
};

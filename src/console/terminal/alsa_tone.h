// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Square-wave tones on ALSA's default device. Opening fails at once and
// quietly where there is no device; the caller then rings the bell instead.
#include <memory>

#include "console/platform.h"

class AlsaTone {
 public:
  AlsaTone();  // opens the device, if there is one
  ~AlsaTone();
  AlsaTone(const AlsaTone&) = delete;
  AlsaTone& operator=(const AlsaTone&) = delete;

  bool available() const;
  // Starts the tone and returns at once; the previous one is cut off.
  void start(int hertz, Duration length);
  void stop();
  // Closes the device (also done by the destructor); safe to call twice.
  void close();

 private:
  struct Device;
  std::unique_ptr<Device> device_;
};

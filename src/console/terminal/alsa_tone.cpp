// SPDX-License-Identifier: GPL-3.0-or-later
// The tone device on ALSA.
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "console/terminal/tone_device.h"
#include "console/terminal/tone_wave.h"

namespace {

constexpr auto kLatencyMicroseconds = static_cast<unsigned>(tone_wave::kLatencySeconds * 1e6);

// ALSA writes its complaints to stderr, which is the game's screen.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Playback starts with the first frame written, however short the tone.
bool startAtFirstFrame(snd_pcm_t* pcm) {
  snd_pcm_sw_params_t* params = nullptr;
  if (snd_pcm_sw_params_malloc(&params) < 0) {
    return false;
  }
  const bool ok = snd_pcm_sw_params_current(pcm, params) >= 0 &&
                  snd_pcm_sw_params_set_start_threshold(pcm, params, 1) >= 0 &&
                  snd_pcm_sw_params(pcm, params) >= 0;
  snd_pcm_sw_params_free(params);
  return ok;
}

}  // namespace

struct ToneDevice::Device {
  snd_pcm_t* pcm = nullptr;
  snd_pcm_uframes_t bufferFrames = 0;
  std::vector<std::int16_t> wave;
};

ToneDevice::ToneDevice() {
  snd_lib_error_set_handler(ignoreAlsaError);
  // Non-blocking: with no device the open fails at once, and no write or
  // close ever waits for the sound to be played.
  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
    return;
  }
  snd_pcm_uframes_t bufferFrames = 0;
  snd_pcm_uframes_t periodFrames = 0;
  if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, tone_wave::kRate, 1,
                         kLatencyMicroseconds) < 0 ||
      !startAtFirstFrame(pcm) || snd_pcm_get_params(pcm, &bufferFrames, &periodFrames) < 0) {
    snd_pcm_close(pcm);
    return;
  }
  device_ = std::make_unique<Device>();
  device_->pcm = pcm;
  device_->bufferFrames = bufferFrames;
}

ToneDevice::~ToneDevice() { close(); }

bool ToneDevice::available() const { return device_ != nullptr; }

void ToneDevice::start(int hertz, Duration length) {
  if (!device_) {
    return;
  }
  snd_pcm_t* pcm = device_->pcm;
  snd_pcm_drop(pcm);
  if (snd_pcm_prepare(pcm) < 0) {
    return;
  }
  const snd_pcm_uframes_t frames =
      std::min<snd_pcm_uframes_t>(tone_wave::framesOf(length), device_->bufferFrames);
  if (frames == 0) {
    return;
  }
  tone_wave::fill(device_->wave, hertz, frames);
  // A tone that cannot be played is not worth a failure: it stays silent.
  const snd_pcm_sframes_t written = snd_pcm_writei(pcm, device_->wave.data(), frames);
  if (written < 0) {
    snd_pcm_recover(pcm, static_cast<int>(written), 1);
  }
}

void ToneDevice::stop() {
  if (device_) {
    snd_pcm_drop(device_->pcm);
  }
}

std::optional<TimePoint> ToneDevice::rest(TimePoint /*now*/) { return std::nullopt; }

void ToneDevice::close() {
  if (!device_) {
    return;
  }
  snd_pcm_close(device_->pcm);  // in non-blocking mode a close drops, it never drains
  device_.reset();
}

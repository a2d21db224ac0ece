// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/terminal/alsa_tone.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr unsigned kRate = 48000;
constexpr unsigned kLatencyMicroseconds = 500000;
constexpr std::int16_t kAmplitude = 6000;  // a quarter of full scale: a square wave is loud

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

struct AlsaTone::Device {
  snd_pcm_t* pcm = nullptr;
  // A tone is written in one go, so it can last as long as the buffer holds:
  // half a second, against the programs' longest tone of 0.27 s.
  snd_pcm_uframes_t bufferFrames = 0;
  std::vector<std::int16_t> wave;
};

AlsaTone::AlsaTone() {
  snd_lib_error_set_handler(ignoreAlsaError);
  // Non-blocking: with no device the open fails at once, and no write or
  // close ever waits for the sound to be played.
  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
    return;
  }
  snd_pcm_uframes_t bufferFrames = 0;
  snd_pcm_uframes_t periodFrames = 0;
  if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1,
                         kLatencyMicroseconds) < 0 ||
      !startAtFirstFrame(pcm) || snd_pcm_get_params(pcm, &bufferFrames, &periodFrames) < 0) {
    snd_pcm_close(pcm);
    return;
  }
  device_ = std::make_unique<Device>();
  device_->pcm = pcm;
  device_->bufferFrames = bufferFrames;
}

AlsaTone::~AlsaTone() { close(); }

bool AlsaTone::available() const { return device_ != nullptr; }

void AlsaTone::start(int hertz, Duration length) {
  if (!device_) {
    return;
  }
  snd_pcm_t* pcm = device_->pcm;
  snd_pcm_drop(pcm);
  if (snd_pcm_prepare(pcm) < 0) {
    return;
  }

  const auto wanted =
      static_cast<snd_pcm_uframes_t>(std::llround(std::chrono::duration<double>(length).count() * kRate));
  const snd_pcm_uframes_t frames = std::min(wanted, device_->bufferFrames);
  if (frames == 0) {
    return;
  }
  auto& wave = device_->wave;
  wave.resize(frames);
  // Half a period per sign: sample i lies in half-period i * 2f / rate.
  const auto halves = static_cast<std::uint64_t>(hertz) * 2;
  for (snd_pcm_uframes_t i = 0; i < frames; ++i) {
    const bool high = (i * halves / kRate) % 2 == 0;
    wave[i] = hertz == 0 ? std::int16_t{0} : high ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
  }
  // A tone that cannot be played is not worth a failure: it stays silent.
  const snd_pcm_sframes_t written = snd_pcm_writei(pcm, wave.data(), frames);
  if (written < 0) {
    snd_pcm_recover(pcm, static_cast<int>(written), 1);
  }
}

void AlsaTone::stop() {
  if (device_) {
    snd_pcm_drop(device_->pcm);
  }
}

void AlsaTone::close() {
  if (!device_) {
    return;
  }
  snd_pcm_close(device_->pcm);  // in non-blocking mode a close drops, it never drains
  device_.reset();
}

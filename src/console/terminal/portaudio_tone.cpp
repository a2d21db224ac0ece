// SPDX-License-Identifier: GPL-3.0-or-later
// The tone device on PortAudio, for the systems without ALSA. Its blocking
// interface runs no thread of its own: a tone is written whole into the
// stream's buffer and plays out by itself.
#include <fcntl.h>
#include <portaudio.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "console/host_clock.h"
#include "console/terminal/tone_device.h"
#include "console/terminal/tone_wave.h"

namespace {

// PortAudio's host APIs report on stderr, which is the game's screen, what
// their probing finds missing (ALSA's sound cards, a JACK server): while the
// library starts, opens and ends, stderr goes to /dev/null.
class QuietStderr {
 public:
  QuietStderr() : saved_(::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0)) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) {
      static_cast<void>(::dup2(null, STDERR_FILENO));
    }
    if (null >= 0) {
      static_cast<void>(::close(null));
    }
  }
  ~QuietStderr() {
    if (saved_ >= 0) {
      static_cast<void>(::dup2(saved_, STDERR_FILENO));
      static_cast<void>(::close(saved_));
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

}  // namespace

struct ToneDevice::Device {
  PaStream* stream = nullptr;
  Duration latency{};             // from a write to its sound
  std::optional<TimePoint> over;  // when the tone written last has sounded
  std::vector<std::int16_t> wave;
};

ToneDevice::ToneDevice() {
  const QuietStderr quiet;
  if (Pa_Initialize() != paNoError) {
    return;
  }
  PaStreamParameters output{};
  output.device = Pa_GetDefaultOutputDevice();
  output.channelCount = 1;
  output.sampleFormat = paInt16;
  output.suggestedLatency = tone_wave::kLatencySeconds;
  PaStream* stream = nullptr;
  if (output.device == paNoDevice ||
      Pa_OpenStream(&stream, nullptr, &output, tone_wave::kRate, paFramesPerBufferUnspecified, paNoFlag,
                    nullptr, nullptr) != paNoError) {
    static_cast<void>(Pa_Terminate());
    return;
  }
  device_ = std::make_unique<Device>();
  device_->stream = stream;
  if (const PaStreamInfo* info = Pa_GetStreamInfo(stream)) {
    device_->latency =
        std::chrono::duration_cast<Duration>(std::chrono::duration<double>(info->outputLatency));
  }
}

ToneDevice::~ToneDevice() { close(); }

bool ToneDevice::available() const { return device_ != nullptr; }

void ToneDevice::start(int hertz, Duration length) {
  if (!device_) {
    return;
  }
  stop();
  PaStream* stream = device_->stream;
  const std::size_t wanted = tone_wave::framesOf(length);
  if (wanted == 0 || Pa_StartStream(stream) != paNoError) {
    return;
  }
  device_->over = steadyNow() + length + device_->latency;
  // What the buffer takes without a wait.
  const long room = Pa_GetStreamWriteAvailable(stream);
  const std::size_t frames = std::min(wanted, room > 0 ? static_cast<std::size_t>(room) : std::size_t{0});
  if (frames == 0) {
    return;
  }
  tone_wave::fill(device_->wave, hertz, frames);
  // A tone that cannot be played is not worth a failure: it stays silent.
  static_cast<void>(Pa_WriteStream(stream, device_->wave.data(), static_cast<unsigned long>(frames)));
}

// Drops what the stream still holds, as the next tone or silence wants.
void ToneDevice::stop() {
  if (!device_) {
    return;
  }
  if (Pa_IsStreamStopped(device_->stream) == 0) {
    static_cast<void>(Pa_AbortStream(device_->stream));
  }
  device_->over.reset();
}

std::optional<TimePoint> ToneDevice::rest(TimePoint now) {
  if (!device_ || !device_->over || now < *device_->over) {
    return device_ ? device_->over : std::nullopt;
  }
  stop();
  return std::nullopt;
}

void ToneDevice::close() {
  if (!device_) {
    return;
  }
  const QuietStderr quiet;
  static_cast<void>(Pa_CloseStream(device_->stream));  // drops what is left, as an abort does
  static_cast<void>(Pa_Terminate());
  device_.reset();
}

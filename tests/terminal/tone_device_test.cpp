// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/host_clock.h"
#include "console/terminal/tone_device.h"
#include "support/test_console.h"

namespace {

using namespace std::chrono_literals;

// The PC clock tick the programs count tone lengths in.
Duration ticks(double count) {
  return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(count / 18.2));
}

std::string commandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) {
      out.append(buffer, n);
    }
    pclose(pipe);
  }
  return out;
}

bool haveSox() {
  return std::system("command -v sox >/dev/null 2>&1 && command -v soxi >/dev/null 2>&1") == 0;
}

// ALSA reads its configuration at the first call, and PortAudio reaches the
// devices through ALSA here; each test runs in its own process, so setting
// the variable before the first ToneDevice is enough.
void useAlsaConfiguration(const TempDir& dir, const std::string& text) {
  dir.write("alsa.conf", text);
  setenv("ALSA_CONFIG_PATH", (dir.path() / "alsa.conf").c_str(), 1);
}

// The lengths of the runs of equal sign in a 16-bit mono WAV file.
std::vector<int> signRuns(const std::string& wav) {
  std::istringstream samples(commandOutput("sox " + wav + " -t s16 - | od -An -v -td2 -w2"));
  std::vector<int> runs;
  int previousSign = 0;
  for (int sample; samples >> sample;) {
    const int sign = sample > 0 ? 1 : sample < 0 ? -1 : 0;
    if (runs.empty() || sign != previousSign) {
      runs.push_back(0);
      previousSign = sign;
    }
    ++runs.back();
  }
  return runs;
}

constexpr const char* kCapture =
    R"(pcm.!default { type file; slave.pcm { type null }; file "OUT.wav"; format "wav" })";

// The threads of this process.
std::size_t threadCount() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

TEST(ToneDevice, PlaysTheClickAndTheTitleToneIntoAFile) {
  if (!haveSox()) {
    GTEST_SKIP() << "sox and soxi are needed to measure the tones (scripts/deps.sh test installs them)";
  }
  TempDir dir;
  useAlsaConfiguration(dir, kCapture);
  {
    ToneDevice tone;
    ASSERT_TRUE(tone.available());
    tone.start(500, ticks(0.1));
    // The program starts the next tone only when the first is over by its own clock.
    std::this_thread::sleep_for(ticks(0.1));
    tone.start(100, ticks(5));
    tone.close();
    tone.close();  // a second close does nothing
  }
  // 0.1 tick is 264 frames at 48 kHz, 5 ticks 13187: 13451 frames in all.
  const double seconds = std::stod(commandOutput("soxi -D OUT.wav"));
  EXPECT_NEAR(seconds, 13451.0 / 48000.0, 2.0 / 48000.0);

  // 500 Hz gives half-periods of 48 samples, 100 Hz of 240.
  const std::vector<int> runs = signRuns("OUT.wav");
  ASSERT_GE(runs.size(), 60u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(runs[i], 48) << "run " << i;
  }
  EXPECT_EQ(runs[5], 24);  // the click ends in the middle of a half-period
  for (std::size_t i = 6; i + 1 < runs.size(); ++i) {
    EXPECT_EQ(runs[i], 240) << "run " << i;
  }
  EXPECT_EQ(runs.size(), 6u + 55u);  // 13187 frames: 54 full half-periods and 227 samples
  EXPECT_EQ(runs.back(), 13187 - 54 * 240);
}

TEST(ToneDevice, TheTitlesThreeTonesLastTheirWholeLengthAndNoThreadPlaysThem) {
  if (!haveSox()) {
    GTEST_SKIP() << "sox and soxi are needed to measure the tones (scripts/deps.sh test installs them)";
  }
  TempDir dir;
  useAlsaConfiguration(dir, kCapture);
  const std::size_t threads = threadCount();
  {
    ToneDevice tone;
    ASSERT_TRUE(tone.available());
    for (int i = 0; i < 3; ++i) {
      tone.start(100, ticks(5));
      // Held open between tones, the device costs no thread.
      EXPECT_EQ(threadCount(), threads) << "tone " << i;
      std::this_thread::sleep_for(ticks(5));
    }
  }
  // Three tones of 5 ticks, 13187 frames each: 0.824 s.
  const double seconds = std::stod(commandOutput("soxi -D OUT.wav"));
  EXPECT_NEAR(seconds, 3 * 13187.0 / 48000.0, 2.0 / 48000.0);
  // Each tone is 54 half-periods of 240 samples and 227 more of the high
  // half; the next starts high, so its first run goes on from there.
  const std::vector<int> runs = signRuns("OUT.wav");
  ASSERT_EQ(runs.size(), 3u * 55u - 2u);
  for (std::size_t i = 0; i + 1 < runs.size(); ++i) {
    EXPECT_EQ(runs[i], i == 54 || i == 108 ? 227 + 240 : 240) << "run " << i;
  }
  EXPECT_EQ(runs.back(), 227);
}

TEST(ToneDevice, AStreamThatWouldRunOnInTheSilenceIsStoppedOnceItsToneIsOver) {
  TempDir dir;
  useAlsaConfiguration(dir, kCapture);
  ToneDevice tone;
  ASSERT_TRUE(tone.available());
  const TimePoint started = steadyNow();
  EXPECT_EQ(tone.rest(started), std::nullopt) << "no tone has sounded";
  tone.start(500, ticks(1));
  const std::optional<TimePoint> due = tone.rest(started);
  ASSERT_EQ(due.has_value(), VELMOR_TONES_THROUGH_PORTAUDIO == 1) << "only PortAudio's stream runs on";
  if (due) {
    EXPECT_GE(*due, started + ticks(1));
    EXPECT_EQ(tone.rest(*due - 1ns), due) << "not before the tone is over";
    EXPECT_EQ(tone.rest(*due), std::nullopt) << "stopped then, and nothing more is due";
    tone.start(500, ticks(1));
    tone.stop();
    EXPECT_EQ(tone.rest(started), std::nullopt) << "a tone silenced needs no rest";
  }
}

TEST(ToneDevice, WithoutADeviceOpensQuietlyAndAtOnceAndStaysSilent) {
  TempDir dir;
  // The default device on a card that is not there, and no other device.
  useAlsaConfiguration(dir, "pcm.!default { type hw; card 99 }\n");
  testing::internal::CaptureStderr();
  const auto started = std::chrono::steady_clock::now();
  ToneDevice tone;
  const auto took = std::chrono::steady_clock::now() - started;
  tone.start(500, ticks(1));
  tone.stop();
  tone.close();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(tone.available());
  EXPECT_LT(took, 1s);
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The headless console: scripted key bytes, a virtual clock that jumps to the
// next scripted key or timeout, recorded tones and child programs, and the
// presented screen kept for inspection. Whole game scenarios run on it in
// microseconds.
#include <deque>
#include <string>
#include <vector>

#include "console/platform.h"

// Thrown when a program waits for a key that the script does not hold, or
// when the virtual clock passes its limit: the way a test stops a program
// whose loops never end by themselves.
struct ScriptExhausted {};

struct RecordedTone {
  int hertz = 0;
  Duration length{};
  TimePoint startedAt{};
};

class HeadlessPlatform : public Platform {
 public:
  HeadlessPlatform();

  // Key bytes that arrive `delay` after the previous scripted bytes were
  // taken (after the start, for the first).
  void type(std::string bytes, Duration delay = Duration::zero());
  bool scriptDone() const { return script_.empty(); }
  // The clock may not pass this point: waiting beyond it ends the script.
  void stopAt(TimePoint limit) { limit_ = limit; }

  TimeOfDay clockTime{12, 0, 0, 0};
  ChildOutcome childOutcome{};

  std::vector<RecordedTone> tones;
  int bells = 0;
  std::vector<std::string> childCommands;
  int presents = 0;
  std::error_code keepFailure;  // what keepFiles answers: a store that cannot keep the files
  Grid presentedCells{};
  ScreenCursor presentedCursor{};
  // What the program told its host, in the order told.
  std::vector<KeyWait> waits;
  std::vector<bool> unsavedWork;
  std::vector<std::string> announcements;  // code page 866

  void present(const Grid& cells, const ScreenCursor& cursor) override;
  std::string readKeyBytes(std::optional<Duration> timeout) override;
  TimePoint now() override { return now_; }
  TimeOfDay timeOfDay() override { return clockTime; }
  void startTone(int hertz, Duration length) override;
  void stopTone() override;
  void bell() override { ++bells; }
  ChildOutcome runChild(const std::string& command) override;
  std::error_code keepFiles() override { return keepFailure; }
  void expect(const KeyWait& wait) override { waits.push_back(wait); }
  void holdUnsavedWork(bool holds) override { unsavedWork.push_back(holds); }
  void announce(std::string_view text) override { announcements.emplace_back(text); }

  void advance(Duration d) { now_ += d; }

 private:
  struct Scripted {
    std::string bytes;
    Duration delay;
  };
  std::deque<Scripted> script_;
  TimePoint now_;
  TimePoint lastTaken_;
  std::optional<TimePoint> limit_;
};

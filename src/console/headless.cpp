// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/headless.h"

// Plays scripted keys against a virtual clock, so waiting takes no real time. Bytes queued by type
// are handed out by readKeyBytes once due, counted from lastTaken_, when the previous ones were
// taken. Frames, tones and child commands are only recorded.
HeadlessPlatform::HeadlessPlatform() : now_(TimePoint(std::chrono::seconds(1000))), lastTaken_(now_) {}

void HeadlessPlatform::type(std::string bytes, Duration delay) {
  script_.push_back(Scripted{std::move(bytes), delay});
}

void HeadlessPlatform::present(const Grid& cells, const ScreenCursor& cursor) {
  ++presents;
  presentedCells = cells;
  presentedCursor = cursor;
}

std::string HeadlessPlatform::readKeyBytes(std::optional<Duration> timeout) {
  if (script_.empty()) {
    if (!timeout) {
      throw ScriptExhausted{};
    }
    now_ += *timeout;
  } else {
    const TimePoint due = lastTaken_ + script_.front().delay;
    // With a 5 s delay and 2 s timeouts, two calls return empty and the third delivers at 5 s; a
    // key due exactly at the timeout is delivered.
    if (due > now_ && timeout && now_ + *timeout < due) {
      now_ += *timeout;
    } else {
      if (due > now_) {
        now_ = due;
      }
      if (limit_ && now_ > *limit_) {
        throw ScriptExhausted{};
      }
      lastTaken_ = now_;
      std::string bytes = std::move(script_.front().bytes);
      script_.pop_front();
      return bytes;
    }
  }
  if (limit_ && now_ > *limit_) {
    throw ScriptExhausted{};
  }
  return {};
}

void HeadlessPlatform::startTone(int hertz, Duration length) {
  tones.push_back(RecordedTone{hertz, length, now_});
}

void HeadlessPlatform::stopTone() {}

ChildOutcome HeadlessPlatform::runChild(const std::string& command) {
  childCommands.push_back(command);
  return childOutcome;
}

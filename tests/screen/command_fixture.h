// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One game day of the command loop on the headless console, for the tests of
// the loop, the trading commands and the orders: an Estate, scripted keys
// from the start of the day, the tones sounded and the subjects that the
// message area showed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/cp866.h"
#include "console/headless.h"
#include "estate/estate.h"
#include "screen/command_loop.h"
#include "support/estate_fixture.h"

// Remembers every subject that appeared at row 12, column 47 of a presented
// screen (a prompt or a message), and counts the waits for keys.
class WatchingPlatform : public HeadlessPlatform {
 public:
  std::vector<std::string> subjects;  // UTF-8, in order of appearance
  int keyReads = 0;

  void present(const Grid& cells, const ScreenCursor& cursor) override {
    HeadlessPlatform::present(cells, cursor);
    std::string codes;
    for (int column = 47; column < kColumns; ++column) {
      codes += static_cast<char>(cells[(12 - 1) * kColumns + column - 1].code);
    }
    codes.erase(codes.find_last_not_of(' ') + 1);
    if (!codes.empty() && codes != shown_) {
      subjects.push_back(cp866::toUtf8(codes));
    }
    shown_ = codes;
  }

  std::string readKeyBytes(std::optional<Duration> timeout) override {
    ++keyReads;
    return HeadlessPlatform::readKeyBytes(timeout);
  }

 private:
  std::string shown_;
};

struct Day {
  WatchingPlatform platform;
  Console con;
  Game game;
  TimePoint start;

  explicit Day(const Estate& estate) {
    con.platform = &platform;
    game.estate = estate;
    start = platform.now();
  }
  Day(const Day&) = delete;
  Day& operator=(const Day&) = delete;

  // Key bytes arriving `at` after the start of the day (or after the
  // previous scripted bytes were taken, for the second and later).
  void type(std::string bytes, Duration at = Duration::zero()) { platform.type(std::move(bytes), at); }

  NextScreen run() { return runCommandLoop(con, game); }
  Duration elapsed() { return platform.now() - start; }

  int errorTones() const {
    return static_cast<int>(std::count_if(platform.tones.begin(), platform.tones.end(),
                                          [](const RecordedTone& t) { return t.hertz == 500; }));
  }
  // `length` characters of a row from `column`, as UTF-8.
  std::string text(int row, int column, int length) const {
    std::string codes;
    for (int c = column; c < column + length; ++c) {
      codes += static_cast<char>(cellAt(con, row, c).code);
    }
    return cp866::toUtf8(codes);
  }
};

// A lone Esc becomes a key only when the rest of a sequence has not come
// within the wait; these bytes make the key at `at`.
inline Duration escArrival(Duration at) { return at - kEscapeWait; }

// One command in one day: the Estate before, the keys typed at the start of
// the day, and what follows.
struct CommandCase {
  const char* name;
  Estate before;
  std::string keys;
  Changes changes;     // the fields changed; none when refused
  int tones;           // error tones sounded
  const char* prompt;  // the subject of the quantity prompt shown, "" for none
};

inline void runCase(const CommandCase& c) {
  SCOPED_TRACE(c.name);
  Day day(c.before);
  day.type(c.keys);
  EXPECT_EQ(day.run(), NextScreen::DayTickPlain);
  EXPECT_TRUE(day.platform.scriptDone());
  EXPECT_EQ(differences(day.game.estate, with(c.before, c.changes)), "");
  EXPECT_EQ(day.errorTones(), c.tones);
  const std::vector<std::string> prompts =
      std::string_view(c.prompt).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.prompt};
  EXPECT_EQ(day.platform.subjects, prompts);
  EXPECT_EQ(day.elapsed(), std::chrono::seconds(1));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real game `velmor` in a pseudo-terminal with its wall clock frozen, so
// that every day re-seeds its random numbers from the same time of day, and
// the steps that bring a test from the start to the menu and into a game.
//
//   TempDir folder;
//   PtyScreen screen = e2e::startVelmor(folder.path());
//   ASSERT_TRUE(e2e::reachMainMenu(screen)) << screen.dump();
//   ASSERT_TRUE(e2e::startNewGame(screen)) << screen.dump();
//
// The steps return false when what they wait for does not show in time; the
// test then reports the screen.
#include <chrono>
#include <filesystem>
#include <span>
#include <string_view>

#include "pty/pty_screen.h"
#include "pty/time_factor.h"

namespace e2e {

// Frozen times of day (libfaketime's FAKETIME form, read as UTC). They were
// found once with the project's own rules on the headless console: for each
// candidate 12:MM:SS.CC (SS in steps of 7, CC in steps of 13) a new game ran
// 21 day ticks with `clockTime` at the candidate, and before each tick the
// day's `eventRoll` was drawn from a copy of the generator; a candidate
// qualified when no roll fell in 1 to 10. The roll depends on nothing of the
// Estate, and the generator's low 8 bits, which survive every re-seeding,
// depend only on the number of draws since the program started, so what the
// player does changes no roll.
//
// Both guarantee that days 1 to 21 of a run bring no event (day 22 is week 4,
// whose tax message waits for Esc), a load that continues the run included.
// kQuietTime draws a first market of 4096 potatoes at 12 coins, 9947 grain at
// 5, 7448 sotkas at 7, 332 slaves at 151 and 1500 mercenaries at 33, so 100
// coins buy a few potatoes; kOtherQuietTime draws 7840 potatoes at 6.
inline constexpr std::string_view kQuietTime = "2026-01-01 12:00:00.52";
inline constexpr std::string_view kOtherQuietTime = "2026-01-01 12:00:00.65";

inline constexpr std::string_view kEsc = "\x1b";
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kF1 = "\x1bOP";
inline constexpr std::string_view kF4 = "\x1bOS";

// Generous, for a machine that runs many tests at once.
inline constexpr std::chrono::milliseconds kLongWait = std::chrono::seconds(20);

// The environment that freezes the wall clock at `time` (UTC) and leaves the
// monotonic clock running, and `folder` as the current folder.
PtyOptions frozenClockOptions(std::string_view time, const std::filesystem::path& folder);

// Starts velmor in `folder` with the wall clock frozen at `time`.
PtyScreen startVelmor(const std::filesystem::path& folder, std::string_view time = kQuietTime);

// Reads output until `condition()` holds on a whole update; false on
// timeout (scaled as PtyScreen's).
template <typename Condition>
bool waitUntil(PtyScreen& screen, Condition condition, std::chrono::milliseconds timeout = kLongWait) {
  const auto giveUp = std::chrono::steady_clock::now() + scaledDeadline(timeout);
  while (screen.midUpdate() || !condition()) {
    if (std::chrono::steady_clock::now() >= giveUp) {
      return false;
    }
    screen.pumpFor(std::chrono::milliseconds(20));
  }
  return true;
}

// Whether the main menu's first line stands in its place.
bool showsMainMenu(const PtyScreen& screen);

// From the start: cuts the intro short with a blank in each of its phases
// until the title's frame shows, then waits out the title until the menu.
bool reachMainMenu(PtyScreen& screen);
// The same for several runs at once, so that their start-ups overlap.
bool reachMainMenu(std::span<PtyScreen* const> screens);

// Whether the game frame and all the numbers of a pass are on the screen.
bool showsGameScreen(const PtyScreen& screen);

// Waits for the game frame with the numbers of a pass drawn over it.
bool awaitGameScreen(PtyScreen& screen);

// From the main menu: N, then the first day of the new game.
bool startNewGame(PtyScreen& screen);

// Esc, taken alone once no more bytes follow it, then the main menu.
bool escapeToMenu(PtyScreen& screen);

}  // namespace e2e

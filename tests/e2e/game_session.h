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

// Frozen times of day (libfaketime's FAKETIME form, read as UTC), from
// tests/data/frozen_times.txt, which says how they were found: days 1 to 21
// of a run bring no event at either. kQuietTime draws a first market of 4096
// potatoes at 12 coins, so 100 coins buy a few.
inline constexpr std::string_view kQuietTime = VELMOR_QUIET_TIME;
inline constexpr std::string_view kOtherQuietTime = VELMOR_OTHER_QUIET_TIME;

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

// SPDX-License-Identifier: GPL-3.0-or-later
// The real game in a pseudo-terminal takes a storm of 10,000 random bytes and
// escape sequences from the middle of a game, then a clean way to its end.
// It must never crash: it ends with status 0, by the menu's Esc or after the
// fatal report of a failure the storm may legitimately cause (a random name
// in the load dialog that finds no file, a huge typed amount), and it gives
// the terminal back.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <string_view>

#include "faults/fault_support.h"
#include "pty/pty_screen.h"
#include "pty/time_factor.h"
#include "support/test_console.h"

namespace {

using namespace std::chrono_literals;

constexpr std::size_t kStormBytes = 10'000;

// Sequences of the terminals the game knows, and some it does not.
constexpr std::array<std::string_view, 30> kSequences = {
    "\x1bOP",       "\x1bOQ",    "\x1bOR",    "\x1bOS",    "\x1b[15~", "\x1b[17~",  "\x1b[18~",
    "\x1b[24~",     "\x1b[[A",   "\x1b[[E",   "\x1b[11~",  "\x1b[A",   "\x1b[B",    "\x1b[C",
    "\x1b[D",       "\x1bOD",    "\x1b[H",    "\x1b[F",    "\x1b[1~",  "\x1b[4~",   "\x1b[2~",
    "\x1b[3~",      "\x1b[1;5D", "\x1b[1;5C", "\x1b[1;5F", "\x1b",     "\x1b[?25h", "\x1b[9999;9999;9999m",
    "\x1b[<0;1;1M", "\x1bO",
};
// The game's own keys, so that the storm also plays.
constexpr std::string_view kGameKeys = "QWERTYASDFGHZXCVBNUMIOLPJKqwertyasdfghzxcvbnumiolpjk123456\r\r\r";
constexpr std::array<std::string_view, 4> kCyrillic = {"д", "Ж", "ё", "я"};

// The reports a storm can cause by what it types.
constexpr std::array<std::string_view, 8> kLegitimateReports = {
    "File not found", "Path not found", "Bad file name",          "Path/File access error",
    "Too many files", "Disk full",      "Input past end of file", "Overflow",
};

// Amounts typed at the quantity prompts, so that the storm gets past them.
constexpr std::array<std::string_view, 10> kAmounts = {
    "5\r", "-3\r", "0\r", "1.5\r", "1e30\r", "-0.25\r", "1E39\r", "&H1F\r", "\r", "99999999\r",
};
constexpr std::string_view kLoneEsc = "\x1b";

// One piece of the storm, by these shares in a hundred: random bytes 35,
// sequences 20, game keys 29, Cyrillic letters 5, typed amounts 10, a lone Esc
// 1 (rare, since two of them end the game from play). No break key (it ends
// the game at once), and no "/" (a random save name stays inside the test's
// folder).
std::string stormPiece(std::mt19937& random) {
  const unsigned share = random() % 100;
  if (share < 35) {
    for (;;) {
      const char byte = static_cast<char>(random() % 256);
      if (byte != '\x03' && byte != '/') {
        return std::string(1, byte);
      }
    }
  }
  if (share < 55) {
    return std::string(kSequences[random() % kSequences.size()]);
  }
  if (share < 84) {
    return std::string(1, kGameKeys[random() % kGameKeys.size()]);
  }
  if (share < 89) {
    return std::string(kCyrillic[random() % kCyrillic.size()]);
  }
  if (share < 99) {
    return std::string(kAmounts[random() % kAmounts.size()]);
  }
  return std::string(kLoneEsc);
}

bool hasEnded(PtyScreen& screen) { return screen.waitForExit(0ms).has_value(); }

// Leaves whatever the storm left open, one step at a time, until the menu
// takes its Esc and the game ends. A slow game needs more steps, as a step
// reads the screen after a fixed while.
void walkToTheEnd(PtyScreen& screen) {
  for (int step = 0; step < 60 * testTimeFactor() && !hasEnded(screen); ++step) {
    screen.pumpFor(150ms);
    if (screen.waitForText("Hit any key to return to system", 0ms)) {
      screen.send(" ");
    } else if (screen.waitForTextAt(23, 33, "EXIT       ESC", 0ms)) {  // NOLINT(bugprone-branch-clone)
      // The same Esc as the last branch, but the menu must be known before
      // the checks between: its screen could pass them too.
      screen.send("\x1b");
    } else if (screen.waitForText("(y/n)?", 0ms)) {
      screen.send("y");
    } else if (screen.cursor().visible) {
      screen.send("\x1b");  // a typed line is emptied, then taken as it is
      screen.pumpFor(100ms);
      screen.send("\r");
    } else {
      screen.send("\x1b");
    }
  }
}

// Sends storm pieces until `budget` bytes are sent or the game ends; the
// bytes sent. Pieces come in quick bursts; an Esc ends its burst and is
// followed by a pause, so that it is taken as Esc and not as the start of a
// sequence.
std::size_t storm(PtyScreen& screen, std::mt19937& random, std::size_t budget) {
  std::size_t sent = 0;
  while (sent < budget && !hasEnded(screen)) {
    std::string burst;
    bool loneEsc = false;
    for (unsigned pieces = 1 + random() % 6; pieces > 0 && !loneEsc; --pieces) {
      const std::string piece = stormPiece(random);
      burst += piece;
      loneEsc = piece == kLoneEsc;
    }
    screen.send(burst);
    sent += burst.size();
    screen.pumpFor(loneEsc ? 60ms : std::chrono::milliseconds(1 + random() % 3));
  }
  return sent;
}

// The report's line, or the menu's Esc.
std::string howItEnded(const PtyScreen& screen) {
  for (int row = 1; row <= 25; ++row) {
    const std::string text = screen.rowText(row);
    if (const std::size_t at = text.find(" in line "); at != std::string::npos) {
      return "report: " + text.substr(0, at);
    }
  }
  return "ended from the menu";
}

void expectEndedRightly(PtyScreen& screen) {
  const auto status = screen.waitForExit(10s);
  ASSERT_TRUE(status.has_value()) << "still running\n" << screen.dump();
  const bool reported = screen.waitForText("Hit any key to return to system", 0ms);
  // A report ends with the failure's status, the menu's Esc with success.
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == (reported ? 1 : 0))
      << "wait status " << *status << "\n"
      << screen.dump();
  EXPECT_TRUE(isRestored(screen.modes()));
  EXPECT_TRUE(screen.cursor().visible);
  if (reported) {
    bool legitimate = false;
    for (const std::string_view report : kLegitimateReports) {
      legitimate = legitimate || screen.waitForText(std::string(report) + " in line ", 0ms);
    }
    EXPECT_TRUE(legitimate) << screen.dump();
  }
}

class KeyStorm : public ::testing::TestWithParam<unsigned> {
 protected:
  TempDir folder;
};

// The storm goes on in a new run of the game whenever one has ended, until
// all its bytes are sent; every run must end rightly.
TEST_P(KeyStorm, TheGameSurvivesAndGivesTheTerminalBack) {
  std::mt19937 random(GetParam());
  std::size_t sent = 0;
  int runs = 0;
  while (sent < kStormBytes && !HasFailure()) {
    PtyOptions options;
    options.workingDirectory = folder.path();
    PtyScreen screen(programPath("velmor"), options);
    ++runs;
    reachMainMenu(screen);
    enterNewGame(screen);
    if (HasFatalFailure()) {
      return;
    }
    const std::size_t taken = storm(screen, random, kStormBytes - sent);
    sent += taken;
    std::printf("run %d: %zu bytes, %s\n", runs, taken,
                hasEnded(screen) ? howItEnded(screen).c_str() : "walked to the end");
    walkToTheEnd(screen);
    expectEndedRightly(screen);
  }
  RecordProperty("storm_bytes", static_cast<int>(sent));
  RecordProperty("runs", runs);
  std::printf("seed %u: %zu bytes in %d runs of the game\n", GetParam(), sent, runs);
}

INSTANTIATE_TEST_SUITE_P(Seeds, KeyStorm, ::testing::Values(1u, 2u, 3u));

}  // namespace

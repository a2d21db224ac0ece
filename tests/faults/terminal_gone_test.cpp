// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal goes away under the running game: its other end closes (a
// terminal window shut), a hang-up comes, or the game is told to end, while it
// idles in play or in the middle of the weekly file work. The game must end
// within a second, without spinning, and leave no file half-written or behind.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "estate/estate.h"
#include "estate/saved_game.h"
#include "faults/fault_support.h"
#include "pty/pty_screen.h"
#include "pty/time_factor.h"
#include "support/test_console.h"

namespace {

using namespace std::chrono_literals;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Loss {
  const char* name;
  bool closeTerminal;  // else the signal is sent
  int signo;
  bool duringFileWork;  // else while the game idles in play
  bool autosave;
};

void PrintTo(const Loss& loss, std::ostream* out) { *out << loss.name; }

class TerminalGone : public ::testing::TestWithParam<Loss> {};

// One start of the game in a folder of its own, watched from before the start.
struct GameStart {
  TempDir folder;
  FolderWatch watch{folder.path()};
  BarePty game{folder.path()};
};

// Waits until the scratch file of the first tick is gone again, reading the
// output meanwhile; false on timeout.
bool awaitScratchFileGone(GameStart& run, std::chrono::milliseconds timeout) {
  const auto giveUp = Clock::now() + scaledDeadline(timeout);
  while (fs::exists(run.folder.path() / "GRUZ.DLL")) {
    if (Clock::now() >= giveUp) {
      return false;
    }
    run.game.drain(20ms);
  }
  return true;
}

// Whether the game ended as it should for this loss: by the signal that came
// (a closed terminal sends a hang-up), or by itself with status 0.
bool endedRightly(const Loss& loss, int status) {
  if (WIFEXITED(status)) {
    return WEXITSTATUS(status) == 0;
  }
  const int expected = loss.closeTerminal ? SIGHUP : loss.signo;
  return WIFSIGNALED(status) && WTERMSIG(status) == expected;
}

TEST_P(TerminalGone, TheGameEndsAtOnceAndLeavesNoFileBehind) {
  const Loss loss = GetParam();
  // The scratch-file pause lasts milliseconds, and on a busy machine the
  // stop may come after it: a start that lost that race is tried again.
  constexpr int kStarts = 5;
  // The folder of a start is the current folder while it runs, so the last
  // start ends before the next begins.
  std::optional<GameStart> run;
  for (int start = 1; start <= kStarts; ++start) {
    run.emplace();
    BarePty& game = run->game;
    ASSERT_TRUE(game.awaitOutput(10s)) << "the game shows nothing";
    // Keys wait in the type-ahead for the screen that takes them, 15 at
    // most.
    if (loss.autosave) {
      // Options, Enter turns the autosave on, Esc back, then a new game. They
      // are sent once the title, the first to draw a frame, has begun. The
      // Enter after the Esc, which the menu ignores, keeps the Esc from being
      // read with the "n" as an Alt key.
      game.send(kSkipIntro);
      ASSERT_TRUE(game.awaitOutput(30s, "╔")) << "no title";
      game.send("o\r\x1b\rn");
    } else {
      game.send(std::string(kSkipIntro) + "n");
    }

    if (!loss.duringFileWork) {
      ASSERT_TRUE(game.drainUntilAppears(run->watch, "GRUZ.DLL", 30s).has_value())
          << "no scratch file was written";
      // The tick ends; the command loop waits for keys.
      ASSERT_TRUE(awaitScratchFileGone(*run, 30s)) << "the scratch file stays";
      break;
    }
    // The first tick of a new game runs the weekly step: the scratch file's
    // temporary appears, and the game is stopped in the middle of the pause.
    const auto temporary = game.drainUntilAppears(run->watch, ".GRUZ.DLL.", 30s);
    ASSERT_TRUE(temporary.has_value()) << "no scratch file was started";
    ::kill(game.pid(), SIGSTOP);
    if (fs::exists(run->folder.path() / *temporary)) {
      break;
    }
    std::printf("start %d: the scratch-file pause was over before the stop\n", start);
    ASSERT_LT(start, kStarts) << "the stop never came inside the scratch-file pause";
  }
  BarePty& game = run->game;
  const fs::path& folder = run->folder.path();

  const auto cpuBefore = cpuTimeOf(game.pid());
  const auto lostAt = Clock::now();
  if (loss.closeTerminal) {
    game.closeTerminal();
  } else {
    ::kill(game.pid(), loss.signo);
  }
  if (loss.duringFileWork) {
    ::kill(game.pid(), SIGCONT);
  }

  const auto end = game.waitForEnd(5s);
  ASSERT_TRUE(end.has_value()) << "the game did not end";
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lostAt);
  const auto cpuAfter = std::chrono::duration_cast<std::chrono::milliseconds>(end->cpu - cpuBefore);
  std::printf("%s: ended %lld ms after the loss, using %lld ms of processor time\n", loss.name,
              static_cast<long long>(took.count()), static_cast<long long>(cpuAfter.count()));
  EXPECT_LT(took, scaledDeadline(1s));
  EXPECT_LT(cpuAfter, scaledDeadline(250ms)) << "processor time after the loss";
  EXPECT_TRUE(endedRightly(loss, end->status)) << "wait status " << end->status;
  if (!loss.closeTerminal) {
    EXPECT_TRUE(isRestored(game.modes()));
  }

  // Nothing half-written: no temporary, no scratch file; an autosave, if
  // the weekly step got that far, is whole.
  for (const auto& [name, content] : folderContent(folder)) {
    EXPECT_EQ(name, "AUTOSAVE.SAV") << "left behind: " << name << " (" << content.size() << " bytes)";
  }
  if (fs::exists(folder / "AUTOSAVE.SAV")) {
    TestConsole tc;
    Estate saved;
    readSavedGame(tc.con, saved, "Autosave.sav");
    EXPECT_EQ(saved.year, 1);
    EXPECT_EQ(saved.week, 1);
    EXPECT_EQ(saved.day, 1);
    EXPECT_EQ(saved.coins, 100);
    EXPECT_EQ(saved.inhabitants, 105);
    EXPECT_GE(saved.pricePotatoes, 5);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Losses, TerminalGone,
    ::testing::Values(Loss{"ClosedWhileIdle", true, 0, false, false},
                      Loss{"HangUpWhileIdle", false, SIGHUP, false, false},
                      Loss{"ClosedDuringScratchPause", true, 0, true, false},
                      Loss{"HangUpDuringScratchPauseWithAutosave", false, SIGHUP, true, true},
                      Loss{"TerminateDuringScratchPauseWithAutosave", false, SIGTERM, true, true}),
    [](const ::testing::TestParamInfo<Loss>& info) { return std::string(info.param.name); });

}  // namespace

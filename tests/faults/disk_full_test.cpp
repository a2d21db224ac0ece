// SPDX-License-Identifier: GPL-3.0-or-later
// The disk fills while the real game writes: a save from the menu, or the
// scratch-file pause of the first weekly step. The game is started with a
// file-size limit (and SIGXFSZ ignored, so a write past it fails instead of
// killing the program), which is how a full disk looks to a writer. The
// report must say "Disk full", and the previous save must stay byte for byte.
#include <sys/resource.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

#include "estate/estate.h"
#include "estate/saved_game.h"
#include "faults/fault_support.h"
#include "pty/pty_screen.h"
#include "support/test_console.h"

namespace {

using namespace std::chrono_literals;

// Far below a saved game's 26 values and the scratch file's 108893 bytes.
constexpr rlim_t kDiskRoom = 100;

struct DiskFull : ::testing::Test {
  TempDir folder;
  std::string previousSave;
  FolderContent before;
  std::unique_ptr<PtyScreen> screen;

  void SetUp() override {
    TestConsole tc;
    Estate estate;
    startNewGame(estate);
    estate.coins = 12345;
    writeSavedGame(tc.con, estate, "game.sav");
    previousSave = folder.read("GAME.SAV");
    before = folderContent(folder.path());
  }

  // The game, started from this folder with the limit; this process keeps
  // its own limit.
  void startGame() {
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limited = saved;
    limited.rlim_cur = kDiskRoom;
    const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &limited);
    PtyOptions options;
    options.workingDirectory = folder.path();
    screen = std::make_unique<PtyScreen>(programPath("velmor"), options);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    static_cast<void>(::signal(SIGXFSZ, previousHandler));
  }

  // The report, then any key ends the game with the failure's status, 1.
  void expectReportAndEnd() {
    ASSERT_TRUE(screen->waitForText("Disk full in line ")) << screen->dump();
    ASSERT_TRUE(screen->waitForText("of module VELMOR3  at address ")) << screen->dump();
    ASSERT_TRUE(screen->waitForText("Hit any key to return to system")) << screen->dump();
    screen->send(" ");
    const auto status = screen->waitForExit(10s);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << "wait status " << *status;
    EXPECT_TRUE(isRestored(screen->modes()));
  }
};

TEST_F(DiskFull, SavingOverAnOldSaveReportsAndKeepsTheOldOne) {
  startGame();
  reachMainMenu(*screen);
  screen->send("s");
  ASSERT_TRUE(screen->waitForTextAt(13, 1, "В него будет сохранена игра : ")) << screen->dump();
  screen->send("game\r");
  expectReportAndEnd();
  EXPECT_EQ(folder.read("GAME.SAV"), previousSave);
  EXPECT_EQ(folderContent(folder.path()), before);  // no temporary left either
}

TEST_F(DiskFull, TheScratchFilePauseReportsAndLeavesNothing) {
  startGame();
  reachMainMenu(*screen);
  screen->send("n");
  expectReportAndEnd();
  EXPECT_EQ(folderContent(folder.path()), before);
}

}  // namespace

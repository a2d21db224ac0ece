// SPDX-License-Identifier: GPL-3.0-or-later
// The game as a player gets it — from the build folder, from `cmake --install`
// and from the Debian package — run in a pseudo-terminal from a folder and a
// PATH that know nothing of it: F1 must still open the guide beside it or at
// its installed place, and the desktop launcher must play in the player's
// own folder.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pty/pty_screen.h"
#include "support/test_console.h"

namespace {

using namespace std::chrono_literals;

namespace fs = std::filesystem;

const fs::path kCheckDir = VELMOR_INSTALL_CHECK_DIR;
const fs::path kGamesdir = VELMOR_INSTALL_GAMESDIR;

const std::string kF1 = "\x1bOP";
const std::string kF4 = "\x1bOS";
const std::string kEsc = "\x1b";

// A chance event waits for Esc and would take the keys meant for the game; a
// frozen time of day seeds the game's chance at a moment whose first days
// bring none.
std::vector<std::string> quietEnvironment() {
  std::vector<std::string> environment = frozenClock("2026-01-01 09:15:00.00");
  environment.emplace_back("PATH=/usr/bin:/bin");
  return environment;
}

// Any key ends a phase of the intro; the main menu ignores the spare ones.
bool reachMainMenu(PtyScreen& screen) {
  for (int tries = 0; tries < 300; ++tries) {
    if (screen.waitForText("EXIT       ESC", 200ms)) {
      return true;
    }
    screen.send(" ");
  }
  return false;
}

bool endedNormally(PtyScreen& screen) {
  const std::optional<int> status = screen.waitForExit(10s);
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

struct InstalledGame : ::testing::Test {
  TempDir elsewhere;  // the current folder: none of the game's files are here
};

TEST_F(InstalledGame, OpensItsGuideOnF1AndComesBack) {
  const struct {
    const char* name;
    fs::path game;
  } copies[] = {
      {"build folder", programPath("velmor")},
      {"cmake --install", kCheckDir / "tree" / kGamesdir / "velmor"},
      {"Debian package", kCheckDir / "deb" / "usr" / kGamesdir / "velmor"},
  };
  for (const auto& copy : copies) {
    SCOPED_TRACE(copy.name);
    ASSERT_TRUE(fs::exists(copy.game)) << copy.game;
    PtyScreen screen(copy.game, {quietEnvironment(), elsewhere.path()});
    ASSERT_TRUE(reachMainMenu(screen)) << screen.dump();
    screen.send("n");
    ASSERT_TRUE(screen.waitForText("Неделя 1 ")) << screen.dump();

    screen.send(kF1);
    ASSERT_TRUE(screen.waitForTextAt(1, 31, "Энциклопедия  Velmor")) << screen.dump();
    EXPECT_EQ(screen.colour(1, 31), 14);
    EXPECT_EQ(screen.text(5, 1, 14), "     F1 . Рабы");
    screen.send(kF4);
    ASSERT_TRUE(screen.waitForTextAt(1, 33, "Картофель. Зерно")) << screen.dump();
    screen.send(" ");
    ASSERT_TRUE(screen.waitForTextAt(5, 6, "F1")) << screen.dump();

    screen.send(kEsc);
    ASSERT_TRUE(screen.waitForText("КЛАВИШИ")) << "the game draws its frame again\n" << screen.dump();
    screen.send(kEsc);
    ASSERT_TRUE(screen.waitForText("NEW GAME")) << screen.dump();
    screen.send(kEsc);
    EXPECT_TRUE(endedNormally(screen)) << screen.dump();
  }
}

TEST_F(InstalledGame, DesktopLauncherPlaysInThePlayersOwnFolder) {
  const fs::path home = elsewhere.path() / "home";
  const fs::path data = elsewhere.path() / "data";
  const struct {
    const char* name;
    std::string xdgDataHome;  // "NAME" alone removes it
    fs::path games;
  } cases[] = {
      {"default data folder", "XDG_DATA_HOME", home / ".local/share/velmor"},
      {"XDG_DATA_HOME", "XDG_DATA_HOME=" + data.string(), data / "velmor"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PtyScreen screen(kCheckDir / "tree" / kGamesdir / "velmor-desktop",
                     {{"PATH=/usr/bin:/bin", "HOME=" + home.string(), c.xdgDataHome}, elsewhere.path()});
    ASSERT_TRUE(reachMainMenu(screen)) << screen.dump();
    screen.send("s");
    ASSERT_TRUE(screen.waitForText("В него будет сохранена игра")) << screen.dump();
    screen.send("probe\r");
    ASSERT_TRUE(screen.waitForText("NEW GAME")) << screen.dump();
    screen.send(kEsc);
    EXPECT_TRUE(endedNormally(screen)) << screen.dump();

    EXPECT_TRUE(fs::exists(c.games / "PROBE.SAV")) << "the game ran in " << c.games;
    EXPECT_FALSE(fs::exists(elsewhere.path() / "PROBE.SAV"));
  }
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "flow_script.h"
#include "menu_golden.h"

namespace {

using namespace std::chrono_literals;

// Plays the whole program through its main menu and options screen with scripted keys, then checks
// the screen, the Game values and the files left behind. Keys are queued first, timed to arrive
// after the start-up screens, and runScripted then tells whether the program ended by itself or
// was still waiting or stopped. TempDir stands as the current folder where saves could be written,
// so it has to exist before the run. Tests that start play also set a stop time.
TEST(MainMenu, ShowsBackdropVersionAndTheFiveLines) {
  TestConsole tc;
  Game game;
  EXPECT_FALSE(runScripted(tc, game));
  expectMenuScreen(tc);
}

TEST(MainMenu, EscEndsTheProgramAndLeavesTheMenuOnScreen) {
  TestConsole tc;
  Game game;
  typeAtMenu(tc.platform, {kEsc});
  EXPECT_TRUE(runScripted(tc, game));
  expectMenuScreen(tc);
}

TEST(MainMenu, UnlistedKeysChangeNothing) {
  TempDir dir;
  TestConsole tc;
  Game game;
  typeAtMenu(tc.platform, {"x", "1", kEnter, kF1, " ", "\t", "я", "q", "\x1b[A"});
  EXPECT_FALSE(runScripted(tc, game));
  // Shows that the menu read each key; otherwise unread keys would pass as ignored ones.
  EXPECT_TRUE(tc.platform.scriptDone());
  expectMenuScreen(tc);
  // Year 0 means no game was started, as a new one sets year 1.
  EXPECT_EQ(game.estate.year, 0);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  EXPECT_TRUE(tc.platform.childCommands.empty());
}

// Row and column count from 1, and length counts cells, not bytes: "ОПЦИИ" is 5 cells but 10 bytes
// of UTF-8.
struct MenuKeyCase {
  std::string key;
  int row;
  int column;
  int length;
  std::string shows;  // what the screen opened by the key shows there
};

TEST(MainMenu, LettersOfEitherCaseOpenTheirScreens) {
  const MenuKeyCase cases[] = {
      {"s", 3, 33, 16, "   SAVE GAME:   "},
      {"S", 3, 33, 16, "   SAVE GAME:   "},
      {"l", 3, 33, 16, "   LOAD GAME:   "},
      {"L", 3, 33, 16, "   LOAD GAME:   "},
      {"o", 1, 38, 5, "ОПЦИИ"},
      {"O", 1, 38, 5, "ОПЦИИ"},
  };
  for (const MenuKeyCase& c : cases) {
    TempDir dir;
    TestConsole tc;
    Game game;
    // The "x" goes first to show that an ignored key does not keep the next one from working.
    typeAtMenu(tc.platform, {"x", c.key});
    EXPECT_FALSE(runScripted(tc, game)) << c.key;
    EXPECT_EQ(tc.text(c.row, c.column, c.length), c.shows) << c.key;
    // The menu has its version text in these 12 cells, so blanks prove it is gone.
    EXPECT_EQ(tc.row(23).substr(0, 12), std::string(12, ' ')) << c.key << ": the menu was cleared";
  }
}

TEST(MainMenu, NewGameKeyOfEitherCaseStartsPlay) {
  for (const std::string key : {"n", "N"}) {
    TempDir dir;
    TestConsole tc;
    Game game;
    typeAtMenu(tc.platform, {key});
    // Bounds the play that follows the key, early enough for the week still to be 1.
    tc.platform.stopAt(tc.platform.now() + kStartUpLength + 1s);
    EXPECT_FALSE(runScripted(tc, game)) << key;
    // The new game's values, after its first tick: week 1, day 1.
    EXPECT_EQ(game.estate.year, 1) << key;
    EXPECT_EQ(game.estate.week, 1) << key;
    EXPECT_EQ(game.estate.land, 10) << key;
  }
}

TEST(MainMenu, EveryReturnRedrawsTheWholeMenu) {
  TempDir dir;
  TestConsole tc;
  Game game;
  // Enter switches the autosave on and Esc leaves the options; in the save and load dialogs Enter
  // on an empty line goes back. No file appears, since the switch alone writes nothing.
  typeAtMenu(tc.platform, {"o", kEnter, kEsc, "s", kEnter, "l", kEnter});
  EXPECT_FALSE(runScripted(tc, game));
  expectMenuScreen(tc);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The options screen as it shows `value` (in colour 4) and nothing else.
void expectOptionsScreen(const TestConsole& tc, const std::string& value) {
  for (int row = 1; row <= kRows; ++row) {
    std::string expected(80, ' ');
    // One byte per cell, so offsets here are columns less one. The text holds two-byte letters and
    // is therefore joined from pieces instead of being replaced in place.
    std::string colours(80, '.');
    if (row == 1) {
      expected = std::string(37, ' ') + "ОПЦИИ" + std::string(38, ' ');
      colours.replace(37, 5, "EEEEE");
    } else if (row == 12) {
      expected = std::string(30, ' ') + "AUTOSAVE.SAV : " + value + std::string(31, ' ');
      // Offset 12 is the blank before the colon. The value starts at 30 + 15 = 45 and is four
      // cells wide, "ВКЛ " being padded to the width of "ВЫКЛ".
      colours.replace(30, 14, std::string(14, 'A').replace(12, 1, "."));
      colours.replace(45, 4, value == "ВКЛ " ? "444." : "4444");
    } else if (row == 15) {
      expected = std::string(30, ' ') + "ESC Выход в МЕНЮ..." + std::string(31, ' ');
      colours.replace(30, 19, "EEE.EEEEE.E.EEEEEEE");
    }
    EXPECT_EQ(tc.row(row), expected) << "row " << row;
    EXPECT_EQ(colourLayer(tc.con, row), colours) << "row " << row;
  }
}

TEST(OptionsScreen, EnterTogglesTheAutosaveAndOtherKeysDoNothing) {
  struct ToggleCase {
    std::vector<std::string> keys;
    float autosaveOn;
    std::string value;
  };
  // An even number of Enters ends at off, an odd one at on. "O" opens this screen from the menu
  // but does nothing inside it.
  const ToggleCase cases[] = {
      {{"o"}, 0, "ВЫКЛ"},
      {{"o", kEnter}, 1, "ВКЛ "},
      {{"o", kEnter, kEnter}, 0, "ВЫКЛ"},
      {{"o", kEnter, "x", kF1, "O", " "}, 1, "ВКЛ "},
  };
  for (const ToggleCase& c : cases) {
    TestConsole tc;
    Game game;
    // Same timing as typeAtMenu, which takes only an initializer list and not a vector.
    Duration delay = kStartUpLength + 1ms;
    for (const std::string& key : c.keys) {
      tc.platform.type(key, delay);
      delay = kKeyGap;
    }
    EXPECT_FALSE(runScripted(tc, game));
    EXPECT_EQ(game.autosaveOn, c.autosaveOn) << c.keys.size();
    expectOptionsScreen(tc, c.value);
  }
}

TEST(OptionsScreen, TheSwitchSurvivesLeavingItAndANewGame) {
  TempDir dir;
  TestConsole tc;
  Game game;
  typeAtMenu(tc.platform, {"o", kEnter, kEsc, "n"});
  // The "n" arrives 301 ms after the start-up screens, which leaves about 1.7 s for the first tick
  // and its autosave.
  tc.platform.stopAt(tc.platform.now() + kStartUpLength + 2s);
  EXPECT_FALSE(runScripted(tc, game));
  EXPECT_EQ(game.autosaveOn, 1);
  EXPECT_EQ(game.estate.year, 1);
  // The new game's first tick is a weekly step, which autosaves when on.
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "AUTOSAVE.SAV"));
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/error.h"
#include "estate/saved_game.h"
#include "flow_script.h"
#include "menu_golden.h"
#include "support/estate_fixture.h"

namespace {

using namespace std::chrono_literals;

// The names come in whatever order the folder gives them, so compare the result only with an empty
// list or a single name, or sort it first.
std::vector<std::string> filesIn(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// A UTF-8 text filled with blanks to a whole row.
std::string padded(const std::string& utf8) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte Cyrillic letter
  // counts as one character.
  std::size_t characters = 0;
  for (const char c : utf8) {
    characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }
  // The text must fit in 80 characters: the subtraction is unsigned, and a longer text would wrap
  // it to a huge count.
  return utf8 + std::string(80 - characters, ' ');
}

TEST(SavedGameDialogs, ShowHeadingInstructionAndPrompt) {
  struct DialogCase {
    std::string key;
    std::string heading;
    std::string instruction;
    std::string prompt;
  };
  const DialogCase cases[] = {
      {"s", "   SAVE GAME:   ", "Введите имя файла (не указывая расширение).",
       "В него будет сохранена игра : "},
      {"l", "   LOAD GAME:   ", "Введите имя сохраненной игры (не указывая расширение)", "для загрузки : "},
  };
  for (const DialogCase& c : cases) {
    TempDir dir;
    TestConsole tc;
    Game game;
    // No Enter follows the name, so the dialog is still open when the script runs out and its
    // whole screen can be compared.
    typeAtMenu(tc.platform, {c.key, "ab"});
    EXPECT_FALSE(runScripted(tc, game));  // waits in the line input
    for (int row = 1; row <= kRows; ++row) {
      std::string expected(80, ' ');
      char colour = '.';
      if (row == 3) {
        expected = padded(std::string(32, ' ') + c.heading);
        colour = 'A';
      } else if (row == 12) {
        expected = padded(c.instruction);
        colour = 'C';
      } else if (row == 13) {
        expected = padded(c.prompt + "ab");  // the prompt and the echo so far
        colour = 'C';
      }
      EXPECT_EQ(tc.row(row), expected) << c.key << " row " << row;
      // Blank cells come back as '.', so their colour is not checked.
      for (const char shown : colourLayer(tc.con, row)) {
        if (shown != '.') {
          EXPECT_EQ(shown, colour) << c.key << " row " << row;
        }
      }
    }
    EXPECT_TRUE(filesIn(dir).empty());
  }
}

TEST(SavedGameDialogs, AnEmptyOrBlankNameGoesBackToTheMenuTouchingNothing) {
  for (const std::string key : {"s", "l"}) {
    for (const std::string& name : {kEnter, "    " + kEnter}) {
      TempDir dir;
      TestConsole tc;
      Game game;
      // A value unlike a new estate's zero, so that a reset or a load would show.
      game.estate.coins = 7;
      typeAtMenu(tc.platform, {key, name});
      EXPECT_FALSE(runScripted(tc, game));
      expectMenuScreen(tc);
      EXPECT_TRUE(filesIn(dir).empty()) << key;
      EXPECT_EQ(game.estate.coins, 7) << key;
    }
  }
}

TEST(SaveDialog, BeforeAnyGameWritesTwentySixZerosUnderTheCutName) {
  TempDir dir;
  TestConsole tc;
  Game game;
  typeAtMenu(tc.platform, {"s", "mygame123" + kEnter});
  EXPECT_FALSE(runScripted(tc, game));
  expectMenuScreen(tc);
  EXPECT_EQ(filesIn(dir), std::vector<std::string>{"MYGAME12.SAV"});
  // The 8-bit column counter wraps in the blanks after the 19th value.
  std::string expected;
  // Each value takes 3 columns and 11 blanks fill its zone of 14. After 19 zones the counter
  // stands at 266 - 256 = 10; the 20th value brings it to 13, and a single blank reaches the next
  // zone at 14. The 26th value ends the line instead.
  for (int k = 1; k <= 26; ++k) {
    expected += " 0 ";
    expected += k == 26 ? "\r\n" : std::string(k == 20 ? 1 : 11, ' ');
  }
  EXPECT_EQ(dir.read("MYGAME12.SAV"), expected);
}

TEST(LoadDialog, ReadsBackWhatTheSaveDialogWrote) {
  // Both lines lead to MYGAME12.SAV, since a name is cut to eight characters on loading as on
  // saving.
  for (const std::string typedAtLoad : {"mygame12", "mygame123"}) {
    TempDir dir;
    TestConsole tc;
    // Apart, so that the type-ahead of 15 keys never holds both lines.
    tc.platform.type("mygame123" + kEnter);
    tc.platform.type(typedAtLoad + kEnter, 1s);
    Estate saved = variedEstate();
    // Below 2^24, so a float holds it exactly and the rounding seen after the load comes from the
    // file's text alone.
    saved.stockLand = 12345678;
    EXPECT_EQ(runSaveDialog(tc.con, saved), NextScreen::MainMenu);
    Estate loaded;
    EXPECT_EQ(runLoadDialog(tc.con, loaded), NextScreen::DayTickFull);
    saved.stockLand = 12345680;  // seven significant digits in the file
    for (float Estate::*field : kPersistedFields) {
      EXPECT_EQ(loaded.*field, saved.*field) << typedAtLoad;
    }
  }
}

TEST(LoadDialog, AMissingFileEndsTheGameWithFileNotFound) {
  TempDir dir;
  TestConsole tc;
  Game game;
  typeAtMenu(tc.platform, {"L", "nosuch" + kEnter});
  // runScripted catches only ScriptExhausted, so the dialog's error reaches this handler; a normal
  // return of either value is a failure.
  try {
    runScripted(tc, game);
    ADD_FAILURE() << "the load did not fail";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.message, kFileNotFound);
  }
  EXPECT_TRUE(filesIn(dir).empty());
}

TEST(LoadDialog, PlayResumesOnTheDayAfterTheSavedOne) {
  TempDir dir;
  TestConsole tc;
  Game game;
  // Kept in Game and not in the Estate that a load fills, so it must outlast the load.
  game.autosaveOn = 1;
  const Estate saved = variedEstate();
  writeSavedGame(tc.con, saved, "day3.sav");
  typeAtMenu(tc.platform, {"l", "day3" + kEnter});
  // The last keys come 101 ms after the start-up screens, which leaves about 400 ms for the load
  // and the first day tick.
  tc.platform.stopAt(tc.platform.now() + kStartUpLength + 500ms);
  EXPECT_FALSE(runScripted(tc, game));
  // The load leads straight into a day tick, which moves the saved day on by one; the number
  // depends on the day variedEstate gives.
  EXPECT_EQ(game.estate.day, 4);
  EXPECT_EQ(game.estate.week, saved.week);
  EXPECT_EQ(game.estate.year, saved.year);
  EXPECT_EQ(game.autosaveOn, 1);
}

}  // namespace

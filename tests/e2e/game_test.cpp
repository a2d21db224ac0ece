// The game `velmor` played in a pseudo-terminal with its wall clock frozen:
// the start-up and the menu, the game screen, a short session of commands,
// saved games in real files, the guide, and the market that the clock draws.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/game_session.h"
#include "support/test_console.h"

namespace {

bool matches(const std::string& text, const char* pattern) { return std::regex_match(text, std::regex(pattern)); }

// The game frame of rows 1 to 23, as the player sees it.
const std::array<std::string, 23> kFrame = {
    "╔══════════════════════════╦═══════════╤═══════════╤══════╤═════════╤══════════╗",
    "║ Год     Неделя    День   ║   РЫНОК   │ В продаже │ Цена │ Купить  │ Продать  ║",
    "╠══════════════════════════╬═══════════╪═══════════╪══════╪═════════╪══════════╣",
    "║              соток земли ║ Картофель │           │      │ Q,W,E   │ R,T,Y    ║",
    "║              соток своб. ║ Зерно     │           │      │ A,S,D   │ F,G,H    ║",
    "║              картоф.пос. ║ Земля     │           │      │ Z,X,C   │ V,B,N    ║",
    "║               зерна пос. ║ Рабы      │           │      │ U,M,I   │ O,L,P    ║",
    "║                    рабов ║ Наемники  │           │      │ J, ,K   │          ║",
    "║                  жителей ╟───────────┴───────────┴─┬────┴───────┬─┴──────────╢",
    "║                   воинов ║ Q,R - Конкретное кол-во │ W,T - по 10│ E,Y - по 1 ║",
    "║                картофеля ╠═════════════════════════╧════════════╧════════════╣",
    "║                    зерна ║ Тема сообщения :                                  ║",
    "║                    монет ╠═══════════════════════════════════════════════════╣",
    "╠═════════╦════════════════╣                                                   ║",
    "║ КЛАВИШИ ║ Налог =        ║                                                   ║",
    "╠═════════╝ 6 - Налоги     ║                                                   ║",
    "║ 1 - Посадить картофель   ║                                                   ║",
    "║ 2 - Посадить зерно       ║                                                   ║",
    "║ 3 - Уволить воина        ╠═══════════════════════════════════════════════════╣",
    "║ 4 - Уволить неск. воинов ║ F1 - Велморопедия                                 ║",
    "║ 5 - Устроить поход       ╠═══════════════════════════════════════════════════╣",
    "║ Esc - Выход в МЕНЮ игры  ║                                                   ║",
    "╚══════════════════════════╩═══════════════════════════════════════════════════╝",
};
constexpr std::string_view kReminder = "Содержание одного человека стоит 50 монет в год!";

bool isRestored(const termios& modes) { return (modes.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO); }
bool isRaw(const termios& modes) { return (modes.c_lflag & (ICANON | ECHO)) == 0; }

// The glyphs of a UTF-8 text, one string each.
std::vector<std::string> glyphsOf(std::string_view text) {
  std::vector<std::string> glyphs;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) {
      glyphs.back() += c;
    } else {
      glyphs.emplace_back(1, c);
    }
  }
  return glyphs;
}

int glyphCount(std::string_view text) { return static_cast<int>(glyphsOf(text).size()); }

// `text` at its place, every glyph but the blanks in `colour`.
::testing::AssertionResult showsAt(const PtyScreen& screen, int row, int column, std::string_view text,
                                   int colour) {
  const std::string shown = screen.text(row, column, glyphCount(text));
  if (shown != text) {
    return ::testing::AssertionFailure() << "row " << row << " column " << column << " shows \"" << shown
                                         << "\", not \"" << text << "\"\n"
                                         << screen.dump();
  }
  const std::vector<std::string> glyphs = glyphsOf(text);
  for (int i = 0; i < static_cast<int>(glyphs.size()); ++i) {
    if (glyphs[i] != " " && screen.colour(row, column + i) != colour) {
      return ::testing::AssertionFailure() << "row " << row << " column " << column + i << " has colour "
                                           << screen.colour(row, column + i) << ", not " << colour;
    }
  }
  return ::testing::AssertionSuccess();
}

// A number as the screen and the files show it: the sign place, the digits,
// a blank.
std::string numberText(long value) {
  return (value < 0 ? "" : " ") + std::to_string(value) + " ";
}

long numberAt(const PtyScreen& screen, int row, int column, int length) {
  return std::stol(screen.text(row, column, length));
}

bool blank(const PtyScreen& screen, int row, int column, int length) {
  return screen.text(row, column, length) == std::string(static_cast<std::size_t>(length), ' ');
}

// The message area of a freshly drawn frame: no subject, empty body rows.
bool messageAreaIsBlank(const PtyScreen& screen) {
  bool empty = blank(screen, 12, 47, 33);
  for (int row = 14; row <= 18; ++row) empty = empty && blank(screen, row, 29, 51);
  return empty;
}

struct GameTest : ::testing::Test {
  TempDir folder;  // the game's working folder, for its saves and scratch file
};

TEST_F(GameTest, StartUpReachesTheMenuAndEscEndsTheProgramLeavingItShown) {
  PtyScreen screen = startVelmor(folder.path());
  ASSERT_TRUE(reachMainMenu(screen)) << screen.dump();

  const auto expectMenu = [&] {
    const std::string top = "╔" + [] {
      std::string line;
      for (int i = 0; i < 72; ++i) line += "═";
      return line;
    }();
    EXPECT_TRUE(showsAt(screen, 1, 4, top + "╗", 4));
    for (int row = 2; row <= 15; ++row) {
      EXPECT_TRUE(showsAt(screen, row, 4, "║", 4));
      EXPECT_TRUE(showsAt(screen, row, 77, "║", 4));
    }
    EXPECT_TRUE(showsAt(screen, 16, 4, "╚", 4));
    EXPECT_TRUE(showsAt(screen, 16, 77, "╝", 4));
    EXPECT_TRUE(showsAt(screen, 17, 38, "МЕНЮ", 10));
    EXPECT_TRUE(showsAt(screen, 23, 1, "Version 2.01", 5));
    const std::array<std::string_view, 5> lines = {"NEW GAME     N", "SAVE GAME    S", "LOAD GAME    L",
                                                   "OPTIONS      O", "EXIT       ESC"};
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(showsAt(screen, 19 + i, 33, lines[i], 14));
  };
  expectMenu();

  screen.send(kEsc);
  const auto status = screen.waitForExit(kLongWait);
  ASSERT_TRUE(status.has_value()) << screen.dump();
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  expectMenu();  // nothing cleared at the end
  EXPECT_TRUE(isRestored(screen.modes()));
}

TEST_F(GameTest, NewGameShowsTheFrameAndTheFirstDaysNumbersInTheirColours) {
  PtyScreen screen = startVelmor(folder.path());
  ASSERT_TRUE(reachMainMenu(screen)) << screen.dump();
  ASSERT_TRUE(startNewGame(screen)) << screen.dump();

  struct Field {
    int row;
    int column;
    std::string text;
    int colour;
  };
  // The day and the market are checked for their form here; which day it is
  // depends on how long the test took to look.
  std::vector<Field> fields = {
      {15, 20, " 50 %  ", 14}, {2, 6, " 1 ", 14},  {2, 17, " 1 ", 14},  {2, 25, screen.text(2, 25, 3), 14},
      {4, 2, " 10 ", 10},      {5, 2, " 10 ", 10}, {6, 2, " 0 ", 10},   {7, 2, " 0 ", 10},
      {8, 2, " 10 ", 4},       {9, 2, " 105 ", 4}, {10, 2, " 10 ", 4},  {11, 2, " 5 ", 3},
      {12, 2, " 5 ", 3},       {13, 2, " 100 ", 14},
  };
  EXPECT_TRUE(matches(fields[3].text, " [1-7] ")) << fields[3].text;
  for (int row = 4; row <= 8; ++row) {
    for (const int column : {41, 53}) {
      std::string number = screen.text(row, column, 7);
      number = number.substr(0, number.find(' ', 1) + 1);
      EXPECT_TRUE(matches(number, " [1-9][0-9]* ")) << "row " << row << " column " << column;
      fields.push_back({row, column, number, 14});
    }
  }

  // What rows 1 to 23 must show, glyph by glyph, and in which colour.
  std::vector<std::vector<std::string>> glyphs;
  std::vector<std::vector<int>> colours;
  for (const std::string& line : kFrame) {
    glyphs.push_back(glyphsOf(line));
    ASSERT_EQ(glyphs.back().size(), 80u) << line;
    colours.emplace_back(80, 2);
  }
  const auto overlay = [&](int row, int column, std::string_view text, int colour) {
    const std::vector<std::string> piece = glyphsOf(text);
    for (std::size_t i = 0; i < piece.size(); ++i) {
      glyphs[row - 1][column - 1 + i] = piece[i];
      colours[row - 1][column - 1 + i] = colour;
    }
  };
  overlay(22, 30, kReminder, 12);
  for (const Field& field : fields) overlay(field.row, field.column, field.text, field.colour);

  for (int row = 1; row <= 23; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const std::string& expected = glyphs[row - 1][column - 1];
      ASSERT_EQ(screen.glyph(row, column), expected) << "row " << row << " column " << column << "\n"
                                                     << screen.dump();
      if (expected != " ") {
        EXPECT_EQ(screen.colour(row, column), colours[row - 1][column - 1])
            << "row " << row << " column " << column;
      }
    }
  }
  EXPECT_TRUE(blank(screen, 24, 1, 80));
  EXPECT_TRUE(blank(screen, 25, 1, 80));
  EXPECT_EQ(screen.text(15, 13, 12), "Налог = 50 %");

  ASSERT_TRUE(escapeToMenu(screen)) << screen.dump();
  EXPECT_TRUE(showsAt(screen, 23, 1, "Version 2.01", 5));
  EXPECT_FALSE(screen.waitForText("Налог", 0ms)) << screen.dump();
}

TEST_F(GameTest, ShortSessionBuysRetypesAQuantityAndPlants) {
  PtyScreen screen = startVelmor(folder.path());
  ASSERT_TRUE(reachMainMenu(screen)) << screen.dump();
  ASSERT_TRUE(startNewGame(screen)) << screen.dump();
  const long price = numberAt(screen, 4, 53, 6);
  const long stock = numberAt(screen, 4, 41, 11);
  ASSERT_LE(3 * price, 100) << "the frozen time's market must let 100 coins buy three potatoes";

  // One potato.
  screen.send("e");
  ASSERT_TRUE(screen.waitForTextAt(11, 2, " 6 ", kLongWait)) << screen.dump();
  EXPECT_EQ(numberAt(screen, 13, 2, 6), 100 - price);
  EXPECT_EQ(numberAt(screen, 4, 41, 11), stock - 1);

  // A typed quantity: a line that is no number is typed again.
  screen.send("q");
  ASSERT_TRUE(screen.waitForTextAt(14, 30, "Сколько? ", kLongWait)) << screen.dump();
  EXPECT_TRUE(showsAt(screen, 12, 47, "Картофель", 14));
  EXPECT_TRUE(showsAt(screen, 14, 30, "Сколько?", 14));
  screen.send("abc");
  ASSERT_TRUE(screen.waitForTextAt(14, 30, "Сколько? abc", kLongWait)) << screen.dump();
  screen.send(kEnter);
  ASSERT_TRUE(screen.waitForTextAt(16, 1, "Redo from start", kLongWait)) << screen.dump();
  ASSERT_TRUE(screen.waitForTextAt(17, 1, "Сколько? ", kLongWait)) << screen.dump();
  EXPECT_TRUE(blank(screen, 15, 29, 51)) << screen.dump();  // the row after the typed line holds nothing new
  EXPECT_EQ(screen.cursor().row, 17);
  EXPECT_EQ(screen.cursor().column, 10);
  screen.send("2\r");
  ASSERT_TRUE(screen.waitForTextAt(11, 2, " 8 ", kLongWait)) << screen.dump();
  EXPECT_EQ(numberAt(screen, 13, 2, 6), 100 - 3 * price);
  EXPECT_EQ(numberAt(screen, 4, 41, 11), stock - 3);
  // The frame drawn again took the prompt and the message away.
  EXPECT_TRUE(messageAreaIsBlank(screen)) << screen.dump();
  EXPECT_EQ(screen.rowText(16), kFrame[15]);
  EXPECT_EQ(screen.rowText(17), kFrame[16]);

  // Planting three sotkas of the eight potatoes.
  screen.send("1");
  ASSERT_TRUE(screen.waitForTextAt(14, 30, "Сколько? ", kLongWait)) << screen.dump();
  EXPECT_TRUE(showsAt(screen, 12, 47, "Посадка картофеля", 14));
  screen.send("3\r");
  ASSERT_TRUE(screen.waitForTextAt(6, 2, " 3 ", kLongWait)) << screen.dump();
  EXPECT_EQ(screen.text(4, 2, 5), " 10  ");   // land
  EXPECT_EQ(screen.text(5, 2, 5), " 7   ");   // free land
  EXPECT_EQ(screen.text(7, 2, 5), " 0   ");   // grain planted
  EXPECT_EQ(screen.text(11, 2, 5), " 5   ");  // potatoes left
  EXPECT_EQ(numberAt(screen, 13, 2, 6), 100 - 3 * price);
  EXPECT_TRUE(messageAreaIsBlank(screen)) << screen.dump();
}

}  // namespace

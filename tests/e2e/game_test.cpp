// SPDX-License-Identifier: GPL-3.0-or-later
// The game `velmor` played in a pseudo-terminal with its wall clock frozen:
// the game screen, saved games in real files, and the market that the clock
// draws. The walks both editions take alike (the start-up and the end, a
// trade, the guide) are the key scripts of key_scripts_test.cpp.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/game_session.h"
#include "support/game_frame.h"
#include "support/test_console.h"

namespace {

using namespace std::chrono_literals;

using namespace e2e;

bool matches(const std::string& text, const char* pattern) {
  return std::regex_match(text, std::regex(pattern));
}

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
    return ::testing::AssertionFailure()
           << "row " << row << " column " << column << " shows \"" << shown << "\", not \"" << text << "\"\n"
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

// A number of 0 or more as the screen shows it: a blank, the digits, a blank.
std::string numberText(long value) { return " " + std::to_string(value) + " "; }

long numberAt(const PtyScreen& screen, int row, int column, int length) {
  return std::stol(screen.text(row, column, length));
}

bool blank(const PtyScreen& screen, int row, int column, int length) {
  return screen.text(row, column, length) == std::string(static_cast<std::size_t>(length), ' ');
}

// A text expected at a place.
struct Shown {
  int row;
  int column;
  std::string text;
};

// Waits until all of `texts` show: one update of the screen can reach the
// terminal in several reads.
::testing::AssertionResult eventuallyShows(PtyScreen& screen, const std::vector<Shown>& texts) {
  const auto missing = [&]() -> const Shown* {
    for (const Shown& shown : texts) {
      if (screen.text(shown.row, shown.column, glyphCount(shown.text)) != shown.text) {
        return &shown;
      }
    }
    return nullptr;
  };
  if (waitUntil(screen, [&] { return missing() == nullptr; })) {
    return ::testing::AssertionSuccess();
  }
  const Shown& first = *missing();
  return ::testing::AssertionFailure() << "row " << first.row << " column " << first.column << " shows \""
                                       << screen.text(first.row, first.column, glyphCount(first.text))
                                       << "\", not \"" << first.text << "\"\n"
                                       << screen.dump();
}

struct GameTest : ::testing::Test {
  TempDir folder;  // the game's working folder, for its saves and scratch file
};

// What the game frame says in one language.
struct Edition {
  std::vector<std::string> arguments;  // the game's command line
  std::array<std::string, 23> frame;
  std::string_view reminder;
  Shown tax;                 // the tax's caption and its first rate
  std::string_view taxWord;  // which no screen but the game's shows
};

// A new game's first screen: the frame of the edition's language, with the
// numbers of the first day in their places and colours; Esc leaves it.
void expectNewGameScreen(const TempDir& folder, const Edition& edition) {
  PtyOptions options = frozenClockOptions(kQuietTime, folder.path());
  options.arguments = edition.arguments;
  PtyScreen screen(programPath("velmor"), options);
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
      {15, 20, " 50 %  ", 14}, {2, 6, " 1 ", 14},    {2, 17, " 1 ", 14}, {2, 25, screen.text(2, 25, 3), 14},
      {4, 2, " 10 ", 10},      {5, 2, " 10 ", 10},   {6, 2, " 0 ", 10},  {7, 2, " 0 ", 10},
      {8, 2, " 10 ", 4},       {9, 2, " 105 ", 4},   {10, 2, " 10 ", 4}, {11, 2, " 5 ", 3},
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
  for (const std::string& line : edition.frame) {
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
  overlay(22, 30, edition.reminder, 12);
  for (const Field& field : fields) {
    overlay(field.row, field.column, field.text, field.colour);
  }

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
  EXPECT_EQ(screen.text(edition.tax.row, edition.tax.column, glyphCount(edition.tax.text)), edition.tax.text);

  ASSERT_TRUE(escapeToMenu(screen)) << screen.dump();
  EXPECT_TRUE(showsAt(screen, 23, 1, "Version 2.01", 5));
  EXPECT_FALSE(screen.waitForText(edition.taxWord, 0ms)) << screen.dump();
}

TEST_F(GameTest, NewGameShowsTheFrameAndTheFirstDaysNumbersInTheirColours) {
  expectNewGameScreen(folder, {{}, kGameFrame, kReminder, {15, 13, "Налог = 50 %"}, "Налог"});
}

TEST_F(GameTest, InEnglishNewGameShowsTheEnglishFrameCellForCell) {
  expectNewGameScreen(
      folder, {{"--language=en"}, goldenGameFrame("en/"), kEnglishReminder, {15, 15, "Tax = 50 %"}, "Tax"});
}

// The numbers of a saved-game file, in their order.
std::vector<std::string> numbersOf(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> numbers;
  for (std::string number; in >> number;) {
    numbers.push_back(number);
  }
  return numbers;
}

TEST_F(GameTest, SavedGameRoundTripsThroughARealFileAndResumesOnTheNextDay) {
  PtyScreen screen = startVelmor(folder.path());
  ASSERT_TRUE(reachMainMenu(screen)) << screen.dump();
  ASSERT_TRUE(startNewGame(screen)) << screen.dump();
  const long price = numberAt(screen, 4, 53, 6);
  const long stock = numberAt(screen, 4, 41, 11);
  screen.send("e");  // a game that differs from a new one
  ASSERT_TRUE(eventuallyShows(
      screen, {{11, 2, " 6 "}, {13, 2, numberText(100 - price)}, {4, 41, numberText(stock - 1)}}));
  ASSERT_TRUE(escapeToMenu(screen)) << screen.dump();

  screen.send("s");
  ASSERT_TRUE(eventuallyShows(screen, {{3, 33, "   SAVE GAME:   "},
                                       {12, 1, "Введите имя файла (не указывая расширение)."},
                                       {13, 1, "В него будет сохранена игра : "}}));
  EXPECT_TRUE(showsAt(screen, 3, 33, "   SAVE GAME:   ", 10));
  EXPECT_TRUE(showsAt(screen, 12, 1, "Введите имя файла (не указывая расширение).", 12));
  screen.send("trip\r");
  ASSERT_TRUE(waitUntil(screen, [&] { return showsMainMenu(screen); })) << screen.dump();

  // Latin letters of a name reach the file system in upper case.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "trip.sav"));
  ASSERT_TRUE(std::filesystem::exists(folder.path() / "TRIP.SAV"));
  const std::string content = folder.read("TRIP.SAV");
  ASSERT_GE(content.size(), 2u);
  EXPECT_EQ(content.substr(content.size() - 2), "\r\n");
  EXPECT_EQ(content.find('\n'), content.size() - 1) << "one line only";
  const std::vector<std::string> numbers = numbersOf(content);
  ASSERT_EQ(numbers.size(), 26u) << content;
  for (const std::string& number : numbers) {
    EXPECT_TRUE(matches(number, "-?[0-9]*\\.?[0-9]+")) << number;
  }
  const std::vector<std::string> start = {
      std::to_string(100 - price), "10", "10", "10", "105", "5", "6", "0", "0", "1", "1"};
  EXPECT_EQ(std::vector<std::string>(numbers.begin(), numbers.begin() + 11), start) << content;
  EXPECT_EQ(numbers[14], std::to_string(price));      // pricePotatoes
  EXPECT_EQ(numbers[20], std::to_string(stock - 1));  // stockPotatoes
  EXPECT_EQ(numbers[24], ".5");                       // taxRate
  EXPECT_EQ(numbers[25], "0");                        // armyOnCampaign
  const int savedDay = std::stoi(numbers[11]);
  ASSERT_TRUE(savedDay >= 1 && savedDay <= 7) << content;

  // A new game replaces the one in memory; the load brings the saved one back.
  ASSERT_TRUE(startNewGame(screen)) << screen.dump();
  ASSERT_EQ(screen.text(11, 2, 3), " 5 ") << screen.dump();
  ASSERT_TRUE(escapeToMenu(screen)) << screen.dump();
  screen.send("l");
  ASSERT_TRUE(eventuallyShows(screen, {{3, 33, "   LOAD GAME:   "},
                                       {12, 1, "Введите имя сохраненной игры (не указывая расширение)"},
                                       {13, 1, "для загрузки : "}}));
  EXPECT_TRUE(showsAt(screen, 3, 33, "   LOAD GAME:   ", 10));
  EXPECT_TRUE(showsAt(screen, 12, 1, "Введите имя сохраненной игры (не указывая расширение)", 12));
  screen.send("trip\r");
  ASSERT_TRUE(awaitGameScreen(screen)) << screen.dump();
  EXPECT_EQ(screen.text(11, 2, 3), " 6 ");
  EXPECT_EQ(numberAt(screen, 13, 2, 6), 100 - price);
  // The load's own tick moves on by one day; after day 7 it starts week 2.
  const int week = savedDay < 7 ? 1 : 2;
  const int day = savedDay < 7 ? savedDay + 1 : 1;
  EXPECT_EQ(screen.text(2, 17, 3), " " + std::to_string(week) + " ") << screen.dump();
  EXPECT_EQ(screen.text(2, 25, 3), " " + std::to_string(day) + " ") << screen.dump();
  if (week == 1) {
    EXPECT_EQ(numberAt(screen, 4, 41, 11), stock - 1);  // the saved market
  }
}

// The first number of a field from `column`, as the screen shows it.
std::string numberFrom(const PtyScreen& screen, int row, int column) {
  const std::string text = screen.text(row, column, 14);
  const std::size_t end = text.find(' ', 1);
  return text.substr(0, end == std::string::npos ? text.size() : end);
}

// The numbers of the live fields that stay within a week: the year, the
// week, the estate's column and the market.
std::vector<std::string> weekFields(const PtyScreen& screen) {
  std::vector<std::string> numbers = {numberFrom(screen, 2, 6), numberFrom(screen, 2, 17)};
  for (int row = 4; row <= 13; ++row) {
    numbers.push_back(numberFrom(screen, row, 2));
  }
  for (int row = 4; row <= 8; ++row) {
    numbers.push_back(numberFrom(screen, row, 41));
    numbers.push_back(numberFrom(screen, row, 53));
  }
  return numbers;
}

// The same keys in Russian and in English under the same frozen clock: the
// autosave of the second week, which the weekly step writes whatever the
// pace of the test, is one file byte for byte, and each language loads the
// other's into the same game.
TEST_F(GameTest, BothLanguagesSaveTheSameGameAndLoadEachOthersFile) {
  struct Run {
    std::string language;
    std::filesystem::path folder;
    std::unique_ptr<PtyScreen> screen;
  };
  std::array<Run, 2> runs = {{{"ru", folder.path() / "ru", nullptr}, {"en", folder.path() / "en", nullptr}}};
  std::vector<PtyScreen*> screens;
  for (Run& run : runs) {
    std::filesystem::create_directory(run.folder);
    PtyOptions options = frozenClockOptions(kQuietTime, run.folder);
    options.arguments = {"--language=" + run.language};
    run.screen = std::make_unique<PtyScreen>(programPath("velmor"), options);
    screens.push_back(run.screen.get());
  }
  ASSERT_TRUE(reachMainMenu(screens)) << screens[0]->dump() << screens[1]->dump();
  for (Run& run : runs) {
    PtyScreen& screen = *run.screen;
    // The autosave on: Enter changes the value after the option's name.
    screen.send("o");
    ASSERT_TRUE(eventuallyShows(screen, {{12, 31, "AUTOSAVE.SAV :"}}));
    const std::string off = screen.text(12, 46, 4);
    screen.send(kEnter);
    ASSERT_TRUE(waitUntil(screen, [&] { return screen.text(12, 46, 4) != off; })) << screen.dump();
    ASSERT_TRUE(escapeToMenu(screen)) << screen.dump();
    ASSERT_TRUE(startNewGame(screen)) << screen.dump();
    screen.send("e");  // a potato for 12 coins
    ASSERT_TRUE(eventuallyShows(screen, {{11, 2, " 6 "}, {13, 2, " 88 "}}));
  }
  for (Run& run : runs) {
    ASSERT_TRUE(waitUntil(*run.screen, [&] { return run.screen->text(2, 17, 3) == " 2 "; }))
        << run.screen->dump();
    ASSERT_TRUE(escapeToMenu(*run.screen)) << run.screen->dump();
  }

  const std::string russian = folder.read("ru/AUTOSAVE.SAV");
  const std::string english = folder.read("en/AUTOSAVE.SAV");
  EXPECT_EQ(english, russian);
  const std::vector<std::string> numbers = numbersOf(russian);
  ASSERT_EQ(numbers.size(), 26u) << russian;
  EXPECT_EQ(numbers[0], "88");  // coins
  EXPECT_EQ(numbers[6], "6");   // potatoes
  EXPECT_EQ(numbers[10], "2");  // week
  EXPECT_EQ(numbers[11], "1");  // day

  // Each run loads the other language's file.
  std::filesystem::copy_file(runs[1].folder / "AUTOSAVE.SAV", runs[0].folder / "OTHER.SAV");
  std::filesystem::copy_file(runs[0].folder / "AUTOSAVE.SAV", runs[1].folder / "OTHER.SAV");
  std::vector<std::vector<std::string>> loaded;
  for (Run& run : runs) {
    PtyScreen& screen = *run.screen;
    screen.send("l");
    ASSERT_TRUE(eventuallyShows(screen, {{3, 33, "   LOAD GAME:   "}}));
    screen.send("other\r");
    ASSERT_TRUE(awaitGameScreen(screen)) << screen.dump();
    loaded.push_back(weekFields(screen));
  }
  EXPECT_EQ(loaded[0], loaded[1]);
  EXPECT_EQ(loaded[0][1], " 2");    // week
  EXPECT_EQ(loaded[0][11], " 88");  // coins
}

TEST_F(GameTest, ACyrillicSaveNameIsAReadableFileNameAndLoadsAgain) {
  PtyScreen screen = startVelmor(folder.path());
  ASSERT_TRUE(reachMainMenu(screen)) << screen.dump();
  ASSERT_TRUE(startNewGame(screen)) << screen.dump();
  screen.send("e");  // 6 coins' worth of potatoes, to know the game again
  ASSERT_TRUE(eventuallyShows(screen, {{11, 2, " 6 "}}));
  ASSERT_TRUE(escapeToMenu(screen)) << screen.dump();

  screen.send("s");
  ASSERT_TRUE(eventuallyShows(screen, {{13, 1, "В него будет сохранена игра : "}}));
  screen.send("Поместье1\r");  // nine letters: the first eight name the file
  ASSERT_TRUE(waitUntil(screen, [&] { return showsMainMenu(screen); })) << screen.dump();
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::set<std::string>{"Поместье.SAV"});

  ASSERT_TRUE(startNewGame(screen)) << screen.dump();
  ASSERT_EQ(screen.text(11, 2, 3), " 5 ") << screen.dump();
  ASSERT_TRUE(escapeToMenu(screen)) << screen.dump();
  screen.send("l");
  ASSERT_TRUE(eventuallyShows(screen, {{13, 1, "для загрузки : "}}));
  screen.send("Поместье\r");
  ASSERT_TRUE(awaitGameScreen(screen)) << screen.dump();
  EXPECT_EQ(screen.text(11, 2, 3), " 6 ") << screen.dump();
}

TEST_F(GameTest, LoadingAMissingFileEndsWithTheFatalReport) {
  PtyScreen screen = startVelmor(folder.path());
  ASSERT_TRUE(reachMainMenu(screen)) << screen.dump();
  screen.send("L");
  ASSERT_TRUE(eventuallyShows(screen, {{13, 1, "для загрузки : "}}));
  screen.send("nosuch\r");
  ASSERT_TRUE(screen.waitForText("Hit any key to return to system", kLongWait)) << screen.dump();

  int reportRow = 0;
  for (int row = 1; row <= 25; ++row) {
    if (screen.rowText(row).starts_with("File not found")) {
      reportRow = row;
    }
  }
  ASSERT_NE(reportRow, 0) << screen.dump();
  EXPECT_TRUE(
      matches(screen.rowText(reportRow),
              "File not found in line [0-9]+ of module VELMOR3  at address [0-9A-F]{4}:[0-9A-F]{4} *"))
      << screen.rowText(reportRow);
  EXPECT_EQ(screen.text(13, 1, 21), "для загрузки : nosuch");
  EXPECT_EQ(screen.text(reportRow + 2, 1, 31), "Hit any key to return to system");
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "NOSUCH.SAV"));

  screen.send(" ");
  const auto status = screen.waitForExit(kLongWait);
  ASSERT_TRUE(status.has_value()) << screen.dump();
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 1);  // the failure, as the manual page says
  EXPECT_TRUE(screen.rowText(reportRow).starts_with("File not found"));  // the report stays
  EXPECT_TRUE(isRestored(screen.modes()));
}

// The stock and price columns of the five goods, rows 4 to 8.
std::vector<std::string> marketOf(const PtyScreen& screen) {
  std::vector<std::string> rows;
  for (int row = 4; row <= 8; ++row) {
    rows.push_back(screen.text(row, 41, 18));
  }
  return rows;
}

std::string marketRow(long stock, long price) {
  const auto padded = [](const std::string& text, std::size_t width) {
    return text + std::string(width - text.size(), ' ');
  };
  return padded(numberText(stock), 11) + "│" + padded(numberText(price), 6);
}

TEST_F(GameTest, FirstMarketIsDrawnFromTheFrozenTimeOfDay) {
  struct Run {
    std::string_view time;
    std::filesystem::path folder;
  };
  const std::array<Run, 3> runs = {{{kQuietTime, folder.path() / "first"},
                                    {kQuietTime, folder.path() / "second"},
                                    {kOtherQuietTime, folder.path() / "other"}}};
  // Each run has its own folder for its scratch file; their start-ups overlap.
  std::vector<std::unique_ptr<PtyScreen>> runScreens;
  std::vector<PtyScreen*> screens;
  for (const Run& run : runs) {
    std::filesystem::create_directory(run.folder);
    runScreens.push_back(
        std::make_unique<PtyScreen>(programPath("velmor"), frozenClockOptions(run.time, run.folder)));
    screens.push_back(runScreens.back().get());
  }
  ASSERT_TRUE(reachMainMenu(screens)) << screens[0]->dump() << screens[1]->dump() << screens[2]->dump();
  std::vector<std::vector<std::string>> markets;
  for (PtyScreen* screen : screens) {
    ASSERT_TRUE(startNewGame(*screen)) << screen->dump();
    markets.push_back(marketOf(*screen));
    // Back at the menu a run draws nothing more, so no second week's market
    // comes while the others are looked at.
    ASSERT_TRUE(escapeToMenu(*screen)) << screen->dump();
  }

  EXPECT_EQ(markets[0], markets[1]);
  EXPECT_NE(markets[0], markets[2]);
  // The market that the game's rules draw at the frozen time.
  const std::vector<std::string> expected = {marketRow(4096, 12), marketRow(9947, 5), marketRow(7448, 7),
                                             marketRow(332, 151), marketRow(1500, 33)};
  EXPECT_EQ(markets[0], expected);
}

// A terminal too small for the picture holds the game, however long: the
// days stand still, and go on once the picture can be shown again.
TEST_F(GameTest, NoDayPassesWhileTheTerminalIsTooSmall) {
  using Clock = std::chrono::steady_clock;
  PtyScreen screen = startVelmor(folder.path());
  ASSERT_TRUE(reachMainMenu(screen)) << screen.dump();
  ASSERT_TRUE(startNewGame(screen)) << screen.dump();
  auto daysShown = [&] {
    return (std::stoi(screen.text(2, 17, 3)) - 1) * 7 + std::stoi(screen.text(2, 25, 3));
  };

  const int before = daysShown();
  const auto lookedBefore = Clock::now();
  screen.resize(20, 60);
  ASSERT_TRUE(screen.waitForText("Terminal too small")) << screen.dump();
  const auto held = Clock::now();
  // Time is the subject: six game days' worth with the game held.
  constexpr auto kHold = 6s;
  screen.pumpFor(kHold);
  const auto shownAgain = Clock::now();
  screen.resize(25, 80);
  ASSERT_TRUE(awaitGameScreen(screen)) << screen.dump();
  const int after = daysShown();
  const auto lookedAfter = Clock::now();

  // Outside the hold a day lasts its second; the day in progress at the
  // start of each stretch may end at once, and one more may have been ticked
  // but not yet shown. A slow machine only makes the stretches longer.
  const auto unheld = (held - lookedBefore) + (lookedAfter - shownAgain);
  const int most = static_cast<int>(unheld / 1s) + 3;
  EXPECT_LE(after - before, most) << "day " << before << " before, day " << after << " after the hold";
  EXPECT_GE(after, before);
}

}  // namespace

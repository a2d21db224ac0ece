// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/game_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "console/cp866.h"
#include "estate/day_rules.h"
#include "estate/estate.h"
#include "estate/events.h"
#include "screen/day_tick.h"
#include "support/game_frame.h"
#include "support/golden.h"
#include "support/language_choice.h"
#include "support/test_console.h"
#include "texts/texts.h"

namespace {

// A screen full of marks in colour 5, so that every cell the frame leaves
// alone shows.
void fillWithMarks(TestConsole& t) { t.con.cells.fill(Cell{'x', 5}); }

// A fixed calendar and market laid over the start of a new game. What is not set here comes from
// startNewGame, and the rows expected in PrintEachValueInItsPlaceAndColour rely on it: 10 sotkas
// of land, 10 slaves, 10 warriors, 5 potatoes, 5 grain, 100 coins and a 50 % tax. Changing the
// starting values therefore breaks those rows.
Estate sampleEstate() {
  Estate estate;
  startNewGame(estate);
  estate.week = 1;
  estate.day = 1;
  estate.inhabitants = 105;
  estate.grainPlanted = 2;
  estate.potatoesPlanted = 3;
  estate.stockPotatoes = 9180;
  estate.stockGrain = 32;
  estate.stockLand = 10000;
  estate.stockSlaves = 417;
  estate.stockMercenaries = 2261;
  estate.pricePotatoes = 5;
  estate.priceGrain = 1562;
  estate.priceLand = 5;
  estate.priceSlaves = 120;
  estate.priceMercenaries = 22;
  return estate;
}

TEST(GameFrame, DrawsTwentyThreeGreenRowsAndTheRedReminderOverThem) {
  TestConsole t;
  fillWithMarks(t);
  drawFrame(t.con);

  // Screen rows count from 1 and kGameFrame from 0, hence r - 1 here and in the tests below.
  for (int r = 1; r <= 23; ++r) {
    EXPECT_EQ(t.row(r), kGameFrame[r - 1]) << "row " << r;
  }
  for (int r = 1; r <= 23; ++r) {
    for (int c = 1; c <= 80; ++c) {
      // The reminder takes 48 cells of row 22, columns 30 to 77; the rest of that row, borders
      // included, must stay in colour 2.
      const bool reminder = r == 22 && c >= 30 && c <= 77;
      EXPECT_EQ(t.colourAt(r, c), reminder ? 12 : 2) << r << "," << c;
    }
  }
  // The marks in rows 24 and 25 must survive: drawFrame writes its 23 rows and does not clear the
  // screen below them.
  EXPECT_EQ(t.row(24), std::string(80, 'x'));
  EXPECT_EQ(t.row(25), std::string(80, 'x'));
  EXPECT_EQ(t.colourAt(24, 1), 5);
  // The reminder's colour stays set on the console after drawFrame, so code that prints next has
  // to choose its own.
  EXPECT_EQ(t.con.colour, 12);
}

// The same frame cell for cell with the English captions: the rows of
// tests/golden/en/game_frame.txt, which scripts/update-goldens.sh writes anew.
TEST(GameFrame, InEnglishDrawsTheRowsOfTheEnglishFrame) {
  LanguageChoice english(*languageOfCode(languages(), "en"));
  TestConsole t;
  drawFrame(t.con);
  std::string shown;
  for (int r = 1; r <= 23; ++r) {
    shown += t.row(r) + "\n";
  }
  EXPECT_EQ(shown, goldenFile("en/game_frame.txt", shown));
  EXPECT_EQ(t.text(22, 30, static_cast<int>(kEnglishReminder.size())), kEnglishReminder);
  EXPECT_EQ(t.colourAt(22, 30), 12);
}

// The line of each box that shows a count, as the box draws it for `count`.
struct CountedLine {
  std::string name;
  std::function<TickMessage(float)> message;
};

// Sets the four counts alike, so that whichever one reportOf reads for this event is `count`. The
// report becomes the first line of the box and the other lines stay empty.
TickMessage eventMessage(ChanceEvent event, float count) {
  DayDraws draws;
  draws.captivesTaken = count;
  draws.treasureFound = count;
  draws.plagueDeaths = count;
  draws.epidemicDeaths = count;
  const EventReport report = reportOf(event, draws);
  return {report.subject, {{report.before, report.amount, report.after}}};
}

// Draws the box on a console of its own and returns 50 cells, from column 30, of the first row
// whose line carries a number. Without such a line the result is empty, which cannot equal the
// padded text the test expects, so a lost count fails.
std::string countedRow(const CountedLine& line, float count) {
  TestConsole t;
  const TickMessage message = line.message(count);
  drawMessageBox(t.con, message.subject, message.lines);
  for (int row = 14; row <= 17; ++row) {
    if (message.lines[row - 14].number) {
      return t.text(row, 30, 50);
    }
  }
  return {};
}

// The text after a count takes the count's form in English; the Russian
// keeps its one form for every count.
TEST(MessageBox, ATextAfterACountTakesTheCountsForm) {
  const std::vector<CountedLine> lines = {
      {"captives", [](float n) { return eventMessage(ChanceEvent::Captives, n); }},
      {"treasure", [](float n) { return eventMessage(ChanceEvent::Treasure, n); }},
      {"plague", [](float n) { return eventMessage(ChanceEvent::Plague, n); }},
      {"epidemic", [](float n) { return eventMessage(ChanceEvent::Epidemic, n); }},
      {"tax", taxMessage},
      {"ransom", revoltMessage},
  };
  // In English the exact value 1 takes the singular, while 0, 1.5 and 21 take the plural. A rule
  // that rounded 1.5 down or went by the last digit of 21 would fail here.
  const struct {
    std::string line;
    float count;
    std::string english;
    std::string russian;
  } cases[] = {
      {"captives", 1, "Your warriors captured 1 slave.", "Ваши воины взяли в плен 1 рабов."},
      {"captives", 3, "Your warriors captured 3 slaves.", "Ваши воины взяли в плен 3 рабов."},
      {"treasure", 1, "Your warriors found 1 coin.", "Ваши воины нашли 1 монет"},
      {"treasure", 0, "Your warriors found 0 coins.", "Ваши воины нашли 0 монет"},
      {"plague", 1, "Plague among slaves!!! 1 slave died!", "Чума среди рабов!!! 1 рабов погиблo!"},
      {"plague", 1.5f, "Plague among slaves!!! 1.5 slaves died!", "Чума среди рабов!!! 1.5 рабов погиблo!"},
      {"epidemic", 1, "Village epidemic!!! 1 villager died!", "В деревне эпидемия!!! 1 жителей погиблo!"},
      {"epidemic", 21, "Village epidemic!!! 21 villagers died!", "В деревне эпидемия!!! 21 жителей погиблo!"},
      {"tax", 1, "Paid into the treasury by the people: 1 coin.",
       "Пополнение в казну за счет населения: 1 монет."},
      {"tax", 2, "Paid into the treasury by the people: 2 coins.",
       "Пополнение в казну за счет населения: 2 монет."},
      {"ransom", 1, "They also want 1 coin for your life.", "А также  1  монет за Вашу жизнь."},
      {"ransom", 1234.5f, "They also want 1234.5 coins for your life.",
       "А также  1234.5  монет за Вашу жизнь."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line + " " + std::to_string(c.count));
    const auto line =
        std::find_if(lines.begin(), lines.end(), [&](const CountedLine& l) { return l.name == c.line; });
    // A case whose name is not in `lines` must stop the test here, since the iterator is
    // dereferenced below.
    ASSERT_NE(line, lines.end());
    // The padding is counted in CP866, one byte per cell, because a Cyrillic letter takes two
    // bytes in UTF-8. "Ваши воины нашли 1 монет" is 24 cells, so 26 blanks follow; its 43 bytes of
    // UTF-8 would give 7. A text must not exceed 50 cells, or the unsigned subtraction wraps
    // round.
    EXPECT_EQ(countedRow(*line, c.count),
              c.russian + std::string(50 - cp866::fromUtf8(c.russian).size(), ' '));
    // English holds from here to the end of this pass of the loop. The Russian check has to come
    // before it, and the next case expects Russian again.
    LanguageChoice english(*languageOfCode(languages(), "en"));
    EXPECT_EQ(countedRow(*line, c.count), c.english + std::string(50 - c.english.size(), ' '));
  }
}

TEST(GameFrame, RedrawingBlanksTheLiveFieldsAndTheMessageArea) {
  TestConsole t;
  drawFrame(t.con);
  drawLiveFields(t.con, sampleEstate());
  // The Esc must be in the script before the call, because showEstateMessage does not return until
  // it has read one.
  t.platform.type("\x1b");
  showEstateMessage(t.con, "Сокровища"_cp, {{"Ваши воины нашли"_cp, 7, "монет"_cp}});
  drawFrame(t.con);
  for (int r = 1; r <= 23; ++r) {
    EXPECT_EQ(t.row(r), kGameFrame[r - 1]) << "row " << r;
  }
}

TEST(LiveFields, PrintEachValueInItsPlaceAndColour) {
  TestConsole t;
  drawFrame(t.con);
  drawLiveFields(t.con, sampleEstate());

  // Rows 1, 3 and 14 hold no live value and must stay as the frame has them. The free land in row
  // 5 is worked out: 10 sotkas less 2 of grain and 3 of potatoes leaves 5.
  const std::array<std::string, 15> expected = {
      kGameFrame[0],
      "║ Год 1   Неделя 1  День 1 ║   РЫНОК   │ В продаже │ Цена │ Купить  │ Продать  ║",
      kGameFrame[2],
      "║ 10           соток земли ║ Картофель │ 9180      │ 5    │ Q,W,E   │ R,T,Y    ║",
      "║ 5            соток своб. ║ Зерно     │ 32        │ 1562 │ A,S,D   │ F,G,H    ║",
      "║ 3            картоф.пос. ║ Земля     │ 10000     │ 5    │ Z,X,C   │ V,B,N    ║",
      "║ 2             зерна пос. ║ Рабы      │ 417       │ 120  │ U,M,I   │ O,L,P    ║",
      "║ 10                 рабов ║ Наемники  │ 2261      │ 22   │ J, ,K   │          ║",
      "║ 105              жителей ╟───────────┴───────────┴─┬────┴───────┬─┴──────────╢",
      "║ 10                воинов ║ Q,R - Конкретное кол-во │ W,T - по 10│ E,Y - по 1 ║",
      "║ 5              картофеля ╠═════════════════════════╧════════════╧════════════╣",
      "║ 5                  зерна ║ Тема сообщения :                                  ║",
      "║ 100                монет ╠═══════════════════════════════════════════════════╣",
      kGameFrame[13],
      "║ КЛАВИШИ ║ Налог = 50 %   ║                                                   ║",
  };
  for (int r = 1; r <= 15; ++r) {
    EXPECT_EQ(t.row(r), expected[r - 1]) << "row " << r;
  }

  struct Place {
    int row, column, colour;
  };
  // Each place but the last is the first digit of a value; the column before it is the number's
  // sign place, blank unless the value is negative. The last place is the per cent sign, coloured
  // with its number.
  for (const Place p :
       {Place{15, 21, 14}, Place{2, 7, 14}, Place{2, 18, 14}, Place{2, 26, 14}, Place{4, 3, 10},
        Place{5, 3, 10}, Place{6, 3, 10}, Place{7, 3, 10}, Place{8, 3, 4}, Place{9, 3, 4}, Place{10, 3, 4},
        Place{11, 3, 3}, Place{12, 3, 3}, Place{13, 3, 14}, Place{4, 42, 14}, Place{8, 42, 14},
        Place{4, 54, 14}, Place{8, 54, 14}, Place{15, 24, 14}}) {
    EXPECT_EQ(t.colourAt(p.row, p.column), p.colour) << p.row << "," << p.column;
  }
  EXPECT_EQ(t.colourAt(15, 28), 2) << "the border after the tax field stays green";
}

TEST(LiveFields, FreeLandIsTheLandLeftAfterBothCrops) {
  TestConsole t;
  Estate estate = sampleEstate();
  estate.land = 4;
  estate.grainPlanted = 2.5f;
  estate.potatoesPlanted = 3;
  drawLiveFields(t.con, estate);
  // 4 - 2.5 - 3 = -1.5: the result is shown as it is, not held at zero. The minus stands in column
  // 2, the sign place.
  EXPECT_EQ(t.text(5, 2, 6), "-1.5  ");
}

TEST(LiveFields, ATooWideValueRunsIntoTheNextCaption) {
  TestConsole t;
  drawFrame(t.con);
  Estate estate = sampleEstate();
  estate.year = 12345;
  estate.priceGrain = 50000;
  estate.coins = -37;
  drawLiveFields(t.con, estate);
  // The digits take columns 7 to 11 and the blank printed after a number takes column 12, so the
  // first two letters of "Неделя" are lost.
  EXPECT_EQ(t.text(2, 1, 18), "║ Год 12345 деля 1");
  EXPECT_EQ(t.text(5, 52, 10), "│ 50000  A") << "the price covers the separator at column 59";
  EXPECT_EQ(t.text(13, 1, 6), "║-37  ");
}

TEST(LiveFields, TheTaxFieldsTwoBlanksCoverAWiderPreviousValue) {
  TestConsole t;
  drawFrame(t.con);
  Estate estate = sampleEstate();
  estate.taxRate = 1;
  drawLiveFields(t.con, estate);
  EXPECT_EQ(t.text(15, 13, 16), "Налог = 100 %  ║");
  estate.taxRate = 0;
  drawLiveFields(t.con, estate);
  // There is no new frame between the two draws. "100 %" left its per cent sign in column 25; "0
  // %" ends in column 23, and its two blanks clear columns 24 and 25.
  EXPECT_EQ(t.text(15, 13, 16), "Налог = 0 %    ║");
}

TEST(EstateMessage, DrawsSubjectAndLinesInYellowUntilEsc) {
  TestConsole t;
  drawFrame(t.con);
  t.platform.type("a");
  // The Esc arrives three seconds later, so the message has to outlast a key that does not end it
  // and go on waiting.
  t.platform.type("\x1b", std::chrono::seconds(3));
  showEstateMessage(t.con, "Налоги"_cp,
                    {{"Пополнение в казну за счет населения:"_cp, 525, "монет."_cp},
                     {"Вторая строка"_cp, std::nullopt, {}},
                     {{}, std::nullopt, {}},
                     {"Цена"_cp, -4.5f, {}}});

  EXPECT_EQ(t.text(12, 30, 24), "Тема сообщения : Налоги ");
  EXPECT_EQ(t.text(14, 29, 51), " Пополнение в казну за счет населения: 525 монет.  ");
  EXPECT_EQ(t.text(15, 29, 15), " Вторая строка ");
  EXPECT_EQ(t.row(16), kGameFrame[15]) << "an empty line prints nothing";
  // The empty third line still takes its row, so this one stands in row 17. A negative number puts
  // its minus where 525 above has a blank, which joins it to the caption.
  EXPECT_EQ(t.text(17, 29, 11), " Цена-4.5  ");
  EXPECT_EQ(t.colourAt(12, 47), 14);
  // Column 77 is the full stop after "монет", so the text behind the number is yellow too.
  EXPECT_EQ(t.colourAt(14, 77), 14);
  EXPECT_EQ(t.colourAt(12, 30), 2);
  EXPECT_TRUE(t.platform.scriptDone()) << "the other key was used up, and Esc";
  EXPECT_TRUE(t.con.keyboard.typeAhead.empty());
  // Blocking between draws: one draw before the first key, one after it.
  EXPECT_LE(t.platform.presents, 8);
}

TEST(EstateMessage, WaitsForEscAndNothingElse) {
  TestConsole t;
  t.platform.type("q");
  t.platform.type("\r");
  // The length is given because the key begins with a NUL byte, at which a plain literal would
  // end.
  t.platform.type(std::string("\0;", 2));
  // ScriptExhausted means the message still wanted a key after the three were read, so none of
  // them ended it.
  EXPECT_THROW(showEstateMessage(t.con, "Чума"_cp, {{"Чума среди рабов!!!"_cp, 3, "рабов погиблo!"_cp}}),
               ScriptExhausted);
  EXPECT_EQ(t.text(14, 30, 36), "Чума среди рабов!!! 3 рабов погиблo!");
}

TEST(QuantityPrompt, AsksUnderTheSubjectAndReturnsTheAmount) {
  TestConsole t;
  drawFrame(t.con);
  // The answer is scripted beforehand because askQuantity blocks until Enter.
  t.platform.type("25\r");
  EXPECT_EQ(askQuantity(t.con, "Картофель"_cp), 25);
  EXPECT_EQ(t.text(12, 47, 10), "Картофель ");
  EXPECT_EQ(t.text(14, 29, 14), " Сколько? 25  ");
  EXPECT_EQ(t.colourAt(12, 47), 14);
  EXPECT_EQ(t.colourAt(14, 30), 14);
}

TEST(ErrorTone, IsFiveHundredHertzForATenthOfAClockTick) {
  TestConsole t;
  errorTone(t.con);
  ASSERT_EQ(t.platform.tones.size(), 1u);
  EXPECT_EQ(t.platform.tones[0].hertz, 500);
  const double seconds = std::chrono::duration<double>(t.platform.tones[0].length).count();
  // A tenth of a tick at 18.2 ticks a second is about 5.49 ms; the microsecond of tolerance leaves
  // room for rounding in the platform's duration type.
  EXPECT_NEAR(seconds, 0.1 / 18.2, 1e-6);
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The command loop: one game day of 500 passes paced on the virtual clock,
// the key table, Esc and F1, the frame redrawn after the commands, and the
// endless alternation with the day tick.
#include <gtest/gtest.h>

#include "console/keyboard.h"
#include "screen/command_fixture.h"
#include "screen/day_tick.h"
#include "support/test_console.h"

namespace {

using namespace std::chrono_literals;

using E = Estate;

const Estate kMarket = marketDay();

// The coins field after the caption's room: blank right after the frame is
// drawn, " 1000 " when the live fields of the market day stand there.
std::string coinsField(const Day& day) { return day.text(13, 2, 6); }

TEST(CommandLoop, IdleDayTakesOneSecondInAFewWaits) {
  Day day(kMarket);
  EXPECT_EQ(day.run(), NextScreen::DayTickPlain);
  EXPECT_EQ(day.elapsed(), 1s);
  EXPECT_LE(day.platform.keyReads, 3);
  EXPECT_LE(day.platform.presents, 3);
  EXPECT_EQ(differences(day.game.estate, kMarket), "");
  // The frame is there, and the live fields were on the screen while it slept.
  EXPECT_EQ(day.text(15, 3, 7), "КЛАВИШИ");
  EXPECT_EQ(coinsField(day), " 1000 ");
  EXPECT_EQ(day.platform.presentedCells[(13 - 1) * kColumns + 3 - 1].code, '1');
}

TEST(CommandLoop, BothCasesOfALetterGiveTheSameCommand) {
  for (const char letter : std::string_view("QWERTYASDFGHZXCVBNUMIOLPJK")) {
    SCOPED_TRACE(letter);
    const std::string amount =
        std::string_view("QRAFZVUOJ").find(letter) != std::string_view::npos ? "1\r" : "";
    Day upper(kMarket);
    upper.type(std::string(1, letter) + amount);
    upper.run();
    Day lower(kMarket);
    lower.type(std::string(1, static_cast<char>(letter - 'A' + 'a')) + amount);
    lower.run();
    EXPECT_NE(differences(upper.game.estate, kMarket), "");
    EXPECT_EQ(differences(upper.game.estate, lower.game.estate), "");
    EXPECT_EQ(upper.errorTones(), 0);
    EXPECT_EQ(lower.errorTones(), 0);
  }
}

TEST(CommandLoop, KeysOutsideTheTableDoNothing) {
  const char* keys[] = {
      "\x1b[A",     // cursor up
      "\x1bOQ",     // F2
      "\x1b[1;2P",  // Shift+F1
      "\x1b[[B",    // F2 of the Linux console
      "\x1bx",      // Alt+x
      "7",         "0", "9", "\r", " ", "\t", ";", "д", "Ж",
  };
  Day day(kMarket);
  for (const char* k : keys) {
    day.type(k, 10ms);
  }
  EXPECT_EQ(day.run(), NextScreen::DayTickPlain);
  EXPECT_TRUE(day.platform.scriptDone());
  EXPECT_EQ(differences(day.game.estate, kMarket), "");
  EXPECT_EQ(day.platform.tones.size(), 0u);
  EXPECT_TRUE(day.platform.childCommands.empty());
  EXPECT_EQ(day.elapsed(), 1s);
}

TEST(CommandLoop, F1StartsTheGuideAndDrawsTheFrameAgain) {
  Day day(kMarket);
  day.type("\x1bOP", 100ms);   // F1 of xterm-likes
  day.type("\x1b[[A", 899ms);  // F1 of the Linux console, in pass 500
  EXPECT_EQ(day.run(), NextScreen::DayTickPlain);
  EXPECT_EQ(day.platform.childCommands, (std::vector<std::string>{"LEXIK.exe", "LEXIK.exe"}));
  EXPECT_EQ(coinsField(day), std::string(6, ' '));
  EXPECT_EQ(day.text(1, 1, 3), "╔══");
  EXPECT_EQ(differences(day.game.estate, kMarket), "");
  EXPECT_EQ(day.elapsed(), 1s);
}

TEST(CommandLoop, EscInPass499LeavesForTheMenuAtOnce) {
  Day day(kMarket);
  day.type("\x1b", escArrival(997ms));  // pass 499 runs from 996 to 998 ms
  EXPECT_EQ(day.run(), NextScreen::MainMenu);
  EXPECT_EQ(day.elapsed(), 997ms);
  EXPECT_EQ(differences(day.game.estate, kMarket), "");
  // The next entry begins again at pass 1: a whole day.
  const TimePoint again = day.platform.now();
  EXPECT_EQ(day.run(), NextScreen::DayTickPlain);
  EXPECT_EQ(day.platform.now() - again, 1s);
}

TEST(CommandLoop, EscAfterPass500BelongsToTheNextDay) {
  Day day(kMarket);
  day.type("\x1b", escArrival(1001ms));
  EXPECT_EQ(day.run(), NextScreen::DayTickPlain);
  EXPECT_EQ(day.elapsed(), 1s);
  EXPECT_EQ(day.run(), NextScreen::MainMenu);
  EXPECT_EQ(day.elapsed(), 1001ms);
}

TEST(CommandLoop, EscWaitingInTheFirstPassLeavesBeforeAnything) {
  Day day(kMarket);
  day.type("\x1b\x1b");  // the second Esc ends the wait for a sequence
  EXPECT_EQ(day.run(), NextScreen::MainMenu);
  EXPECT_EQ(day.elapsed(), 0s);
}

TEST(CommandLoop, CommandInPass500IsFollowedByTheDayTick) {
  Day day(kMarket);
  day.type("e", 999ms);
  EXPECT_EQ(day.run(), NextScreen::DayTickPlain);
  EXPECT_EQ(day.elapsed(), 1s);
  EXPECT_EQ(day.game.estate.potatoes, 41);
  // No pass drew the live fields over the frame drawn after the command.
  EXPECT_EQ(coinsField(day), std::string(6, ' '));
}

TEST(CommandLoop, KeyArrivingAfterPass500IsLeftForTheNextDay) {
  Day day(kMarket);
  day.type("e", 1001ms);
  EXPECT_EQ(day.run(), NextScreen::DayTickPlain);
  EXPECT_EQ(day.game.estate.potatoes, 40);
  EXPECT_FALSE(day.platform.scriptDone());
}

TEST(CommandLoop, FrameDrawnAgainAfterEveryCommandButTheTaxKey) {
  // Each command's key, and the amount 1 and Enter for those that ask one.
  const char* keys[] = {"q1\r", "w",    "e",    "r1\r", "t",    "y",    "a1\r", "s",    "d", "f1\r", "g",
                        "h",    "z1\r", "x",    "c",    "v1\r", "b",    "n",    "u1\r", "m", "i",    "o1\r",
                        "l",    "p",    "j1\r", "k",    "11\r", "21\r", "3",    "41\r", "5"};
  for (const char* k : keys) {
    SCOPED_TRACE(k);
    Day day(kMarket);
    day.type(k, 999ms);
    day.run();
    EXPECT_NE(differences(day.game.estate, kMarket), "");
    EXPECT_EQ(coinsField(day), std::string(6, ' '));
    EXPECT_EQ(day.text(12, 47, 10), std::string(10, ' '));  // no prompt left
    EXPECT_EQ(day.text(14, 30, 10), std::string(10, ' '));
  }
  {
    SCOPED_TRACE("refused");
    Day day(with(kMarket, {{&E::coins, 0}}));
    day.type("e", 999ms);
    day.run();
    EXPECT_EQ(day.errorTones(), 1);
    EXPECT_EQ(coinsField(day), std::string(6, ' '));
  }
  {
    SCOPED_TRACE("6");
    Day day(kMarket);
    day.type("6", 999ms);
    day.run();
    EXPECT_EQ(day.game.estate.taxRate, 0.6f);
    EXPECT_EQ(coinsField(day), " 1000 ");
    EXPECT_EQ(day.text(15, 20, 6), " 50 % ");  // the new rate shows from the next pass
  }
}

TEST(CommandLoop, RedrawWipesTheTailOfAWiderValue) {
  Day day(with(kMarket, {{&E::coins, 1005}, {&E::pricePotatoes, 1000}}));
  day.type("e", 500ms);
  day.run();
  EXPECT_EQ(day.game.estate.coins, 5);
  EXPECT_EQ(coinsField(day), " 5    ");
}

TEST(CommandLoop, HeldKeyGivesOneCommandPerPass) {
  Day day(kMarket);
  day.type("eeeee", 300ms);
  EXPECT_EQ(day.run(), NextScreen::DayTickPlain);
  EXPECT_EQ(day.game.estate.potatoes, 45);
  EXPECT_EQ(day.game.estate.stockPotatoes, 95);
  EXPECT_EQ(day.elapsed(), 1s);
}

// A key that comes while the last pass waits is still taken in that pass.
TEST(CommandLoop, KeysInTheLastTwoPassesAreBothTaken) {
  Day day(kMarket);
  day.type("e", 997ms);  // pass 499
  day.type("e", 2ms);    // pass 500, after its poll found nothing
  EXPECT_EQ(day.run(), NextScreen::DayTickPlain);
  EXPECT_EQ(day.game.estate.potatoes, 42);
  EXPECT_EQ(day.elapsed(), 1s);
}

TEST(CommandLoop, PromptHoldsThePassCounter) {
  Day day(kMarket);
  day.type("q", 100ms);  // read in pass 51
  day.type("5\r", 5s);
  EXPECT_EQ(day.run(), NextScreen::DayTickPlain);
  EXPECT_EQ(day.game.estate.potatoes, 45);
  // Pass 51 ends when the amount is entered; passes 52 to 500 follow.
  EXPECT_EQ(day.elapsed(), 100ms + 5s + 449 * 2ms);
}

// The program's flow: the loop and the tick return their successor, so the
// alternation is a loop in the caller however long the game lasts.
TEST(CommandLoop, AlternatesWithTheDayTickForThousandsOfDays) {
  TempDir dir;
  Day day(Estate{});
  startNewGame(day.game.estate);
  // Enough Esc for a tax message and an event's message; what is left over
  // is dropped before the next day.
  const auto tick = [&day](TickEntry entry) {
    day.type("\x1b");
    day.type("\x1b");
    const NextScreen next = runDayTick(day.con, day.game, entry);
    discardTypeAhead(day.con);
    return next;
  };
  ASSERT_EQ(tick(TickEntry::Full), NextScreen::CommandLoop);
  constexpr int kDays = 2000;
  for (int i = 0; i < kDays; ++i) {
    const TimePoint dayStart = day.platform.now();
    ASSERT_EQ(day.run(), NextScreen::DayTickPlain);
    ASSERT_EQ(day.platform.now() - dayStart, 1s);
    ASSERT_EQ(tick(TickEntry::Plain), NextScreen::CommandLoop);
  }
  // 2000 days after year 1, week 1, day 1.
  EXPECT_EQ(day.game.estate.year, 6);
  EXPECT_EQ(day.game.estate.week, 26);
  EXPECT_EQ(day.game.estate.day, 6);
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/day_tick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "console/console.h"
#include "console/cp866.h"
#include "console/error.h"
#include "console/random.h"
#include "console/text_file.h"
#include "estate/day_rules.h"
#include "estate/estate.h"
#include "estate/saved_game.h"
#include "estate/tax_rules.h"
#include "screen/game_screen.h"
#include "support/day_roll.h"
#include "support/test_console.h"

namespace {

// Default roll of Tick::run, for ticks that must open no event box. The cases that want an event
// pass 1, 2, 3 or 9. Should this value ever bring a box, cases that script no key would end in
// ScriptExhausted at its wait.
constexpr float kNoEvent = 100;

// A tick on the headless console in a folder of its own, with the clock and
// the generator's low byte chosen so that the tick draws a wanted roll.
struct Tick {
  // Declared before the console and the game, so it outlives both. The cases look here for what a
  // tick wrote, and an empty folder proves that it wrote nothing.
  TempDir dir;
  TestConsole t;
  Game game;

  // The expected numbers below start from a new game: 100 inhabitants, 100 coins, 5 each of grain
  // and potatoes, 10 slaves, 10 warriors and a tax rate of one half.
  Tick() { startNewGame(game.estate); }

  Estate& estate() { return game.estate; }

  // Returns the draws the next tick will make.
  DayDraws arrangeRoll(float roll) {
    // The search takes the estate as well as the clock and the generator, so set the estate's
    // fields before arranging, and arrange right before the tick.
    const std::optional<DayDraws> draws = arrangeDayRoll(t.platform, t.con, game.estate, roll);
    if (!draws) {
      // A fatal assertion cannot stand in a function that returns a value. The failure is
      // recorded, and the case goes on with zeroed draws.
      ADD_FAILURE() << "no clock gives roll " << roll;
      return {};
    }
    return *draws;
  }

  // Arranges a fresh roll on every call. A case that needs the draws beforehand calls arrangeRoll
  // itself and then runDayTick, not this.
  NextScreen run(float roll = kNoEvent, TickEntry entry = TickEntry::Plain) {
    arrangeRoll(roll);
    return runDayTick(t.con, game, entry);
  }

  bool fileExists(std::string_view name) const {
    return std::filesystem::exists(dir.path() / fileSystemName(name));
  }
  std::string text(int row, int column, int length) const { return t.text(row, column, length); }
  // As many characters from (row, column) as `expected` has.
  std::string textLike(int row, int column, const std::string& expected) const {
    // The code page has one byte per character, so the converted size is the number of screen
    // cells. The UTF-8 size would count each Cyrillic letter twice.
    return t.text(row, column, static_cast<int>(cp866::fromUtf8(expected).size()));
  }
};

// Changes the estate in place and returns the same object, so a case can keep the reference and
// read the tick's results through it.
Estate& midWeek(Estate& estate, float week, float day) {
  estate.week = week;
  estate.day = day;
  return estate;
}

TEST(DayTick, TheFirstTickOfANewGameIsAWeeklyStep) {
  Tick tick;
  // Cells that the tick leaves alone keep this x, which tells an untouched screen from a cleared
  // one.
  tick.t.con.cells.fill(Cell{'x', 5});
  EXPECT_EQ(tick.run(kNoEvent, TickEntry::Full), NextScreen::CommandLoop);

  const Estate& e = tick.estate();
  EXPECT_EQ(e.year, 1);
  EXPECT_EQ(e.week, 1);
  EXPECT_EQ(e.day, 1);
  EXPECT_EQ(e.inhabitants, 105);
  EXPECT_EQ(e.slaves, 10);
  EXPECT_EQ(e.warriors, 10);
  EXPECT_EQ(e.coins, 100) << "no tax in week 1, no upkeep";
  EXPECT_EQ(e.grain, 5);
  EXPECT_EQ(e.potatoes, 5);
  EXPECT_EQ(e.taxRate, 0.5f);
  struct Good {
    float stock, price, scale;
  };
  for (const Good g : {Good{e.stockPotatoes, e.pricePotatoes, 10000}, Good{e.stockGrain, e.priceGrain, 10000},
                       Good{e.stockSlaves, e.priceSlaves, 10000}, Good{e.stockLand, e.priceLand, 10000},
                       Good{e.stockMercenaries, e.priceMercenaries, 5000}}) {
    // Equal only when the stock is a whole number.
    EXPECT_EQ(g.stock, std::nearbyint(g.stock));
    EXPECT_LE(g.stock, g.scale);
    EXPECT_GE(g.price, 5) << "every price was drawn";
    EXPECT_EQ(g.price, stockPrice(g.stock));
  }
  EXPECT_EQ(tick.t.text(1, 1, 3), "╔══");
  EXPECT_EQ(tick.t.row(24), std::string(80, ' ')) << "the screen was cleared";
  EXPECT_TRUE(std::filesystem::is_empty(tick.dir.path())) << "no autosave, no scratch file";

  drawLiveFields(tick.t.con, e);
  EXPECT_EQ(tick.text(2, 1, 28), "║ Год 1   Неделя 1  День 1 ║");
}

TEST(DayTick, ThePlainEntryDrawsNothingOnAnOrdinaryDay) {
  Tick tick;
  midWeek(tick.estate(), 9, 3);
  tick.t.con.cells.fill(Cell{'x', 5});
  const Estate before = tick.estate();
  EXPECT_EQ(tick.run(), NextScreen::CommandLoop);
  // Row 12 carries the subject of a message, so intact x cells there mean that neither a frame nor
  // a box was drawn.
  EXPECT_EQ(tick.t.row(12), std::string(80, 'x'));
  EXPECT_EQ(tick.estate().day, 4);
  EXPECT_EQ(tick.estate().week, 9);
  EXPECT_EQ(tick.estate().stockGrain, before.stockGrain);
  EXPECT_EQ(tick.estate().inhabitants, before.inhabitants);
}

TEST(DayTick, TheSeventhDayOfWeekFiftyTwoTurnsTheYearWithUpkeepAndNoTax) {
  Tick tick;
  Estate& e = midWeek(tick.estate(), 52, 7);
  e.coins = 10000;
  e.grainHarvestWeek = 1;  // due in week 1: waits for the next tick
  e.grainPlanted = 3;
  tick.run();  // a tax message would wait for Esc, which the script lacks
  EXPECT_EQ(e.year, 2);
  EXPECT_EQ(e.week, 1);
  EXPECT_EQ(e.day, 1);
  EXPECT_EQ(e.inhabitants, 105);
  // Upkeep counts the inhabitants after the week's growth, 105 and not 100: 125 heads at 50 coins
  // make 6250, which leaves 3750.
  EXPECT_EQ(e.coins, 10000 - (10 + 10 + 105) * 50);
  EXPECT_EQ(e.grain, 5);

  tick.run();
  EXPECT_EQ(e.day, 2);
  // Each planted unit yields 4: 5 + 3 * 4 = 17.
  EXPECT_EQ(e.grain, 17) << "harvested on day 2 of week 1";
  EXPECT_EQ(e.grainPlanted, 0);
}

TEST(DayTick, GrainAndPotatoesDueTogetherComeInOnTwoTicks) {
  Tick tick;
  Estate& e = midWeek(tick.estate(), 5, 3);
  e.grainPlanted = 2;
  e.potatoesPlanted = 2;
  e.grainHarvestWeek = 5;
  e.potatoesHarvestWeek = 5;
  // One tick brings in one crop, grain first: 5 + 2 * 4 = 13. The potatoes follow on the next
  // tick, still in week 5: 5 + 2 * 5 = 15.
  tick.run();
  EXPECT_EQ(e.grain, 13);
  EXPECT_EQ(e.potatoes, 5);
  tick.run();
  EXPECT_EQ(e.potatoes, 15);
  EXPECT_EQ(e.day, 5);
}

TEST(DayTick, ATaxWeekShowsTheIncomeAndAddsItAfterEsc) {
  struct Case {
    float taxRate, inhabitants, income;
  };
  // Growth comes before the tax: 105 * 0.5 * 10 = 525, where the 100 of before would give 500. At
  // rate 0 the people grow by 10 instead of 5, and the message still appears with an income of 0.
  for (const Case c : {Case{0.5f, 105, 525}, Case{0, 110, 0}}) {
    Tick tick;
    Estate& e = midWeek(tick.estate(), 3, 7);
    e.taxRate = c.taxRate;
    tick.game.autosaveOn = 1;
    drawFrame(tick.t.con);
    tick.t.platform.type("\x1b");
    tick.run();
    Estate saved;
    readSavedGame(tick.t.con, saved, kAutosaveName);
    EXPECT_EQ(saved.coins, 100) << "the autosave comes before the tax";
    EXPECT_EQ(saved.inhabitants, c.inhabitants) << "and after the growth";
    EXPECT_EQ(e.week, 4);
    EXPECT_EQ(e.inhabitants, c.inhabitants);
    EXPECT_EQ(e.coins, 100 + c.income);
    EXPECT_EQ(tick.text(12, 47, 7), "Налоги ");
    const std::string line = "Пополнение в казну за счет населения:" + numberText(c.income) + "монет.";
    EXPECT_EQ(tick.textLike(14, 30, line), line);
    EXPECT_TRUE(tick.t.platform.scriptDone());
  }
}

TEST(DayTick, ATaxWeekWithAnEventShowsTheEventsBoxOverTheTaxMessage) {
  Tick tick;
  midWeek(tick.estate(), 7, 7);
  drawFrame(tick.t.con);
  // One Esc for the tax message and one for the event's box.
  tick.t.platform.type("\x1b");
  tick.t.platform.type("\x1b");
  tick.run(9);
  EXPECT_EQ(tick.estate().coins, 625);
  EXPECT_EQ(tick.estate().potatoes, 0);
  EXPECT_EQ(tick.text(12, 47, 9), "Картофель");
  // The tax line has 48 characters and the event's text 39, so the last 9 of the tax line, "25
  // монет." out of " 525 монет.", stay visible behind it.
  EXPECT_EQ(tick.text(14, 30, 48), "Лежащий на складе картофель испортился!25 монет.")
      << "nothing clears the area between the two";
}

TEST(DayTick, AnEventChangesTheEstateOnlyAfterEsc) {
  Tick tick;
  midWeek(tick.estate(), 9, 3);
  // With no key scripted, the wait throws while the box is up, which stops the tick between
  // showing the event and applying it.
  EXPECT_THROW(tick.run(9), ScriptExhausted);
  EXPECT_EQ(tick.estate().potatoes, 5);
  EXPECT_EQ(tick.text(14, 30, 39), "Лежащий на складе картофель испортился!");
}

TEST(DayTick, TheCampaignEndsWithCaptivesOnlyWhenTheArmyIsAway) {
  {
    Tick tick;
    Estate& e = midWeek(tick.estate(), 9, 3);
    e.armyOnCampaign = 1;
    // The number of captives is random, so it is taken from the arranged draws and not written as
    // a constant.
    const DayDraws draws = tick.arrangeRoll(3);
    tick.t.platform.type("\x1b");
    runDayTick(tick.t.con, tick.game, TickEntry::Plain);
    EXPECT_EQ(e.slaves, 10 + draws.captivesTaken);
    EXPECT_EQ(e.armyOnCampaign, 0);
    EXPECT_EQ(tick.text(12, 47, 5), "Рабы ");
    const std::string line = "Ваши воины взяли в плен" + numberText(draws.captivesTaken) + "рабов.";
    EXPECT_EQ(tick.textLike(14, 30, line), line);
  }
  {
    Tick tick;
    Estate& e = midWeek(tick.estate(), 9, 3);
    tick.t.con.cells.fill(Cell{'x', 5});
    EXPECT_EQ(tick.run(3), NextScreen::CommandLoop);  // no box: it would wait for Esc
    EXPECT_EQ(e.slaves, 10);
    EXPECT_EQ(tick.t.row(12), std::string(80, 'x'));
  }
}

TEST(DayTick, ThePeoplesOpinionLeavesTheEstateAlone) {
  Tick tick;
  midWeek(tick.estate(), 9, 3);
  // The plain entry draws no frame, and the blank row 16 checked below needs one.
  drawFrame(tick.t.con);
  tick.t.platform.type("\x1b");
  const Estate before = tick.estate();
  tick.run(1);
  EXPECT_EQ(tick.text(12, 47, 18), "Народ о налогах...");
  EXPECT_EQ(tick.text(14, 30, 44), "Народ недоволен высоким налогом и просит Вас");
  EXPECT_EQ(tick.text(15, 30, 14), "понизить его! ");
  EXPECT_EQ(tick.text(16, 29, 51), std::string(51, ' '));
  EXPECT_EQ(tick.estate().coins, before.coins);
  EXPECT_EQ(tick.estate().taxRate, before.taxRate);
}

TEST(DayTick, NoRevoltAtOneHalf) {
  Tick tick;
  midWeek(tick.estate(), 9, 3);
  // The same roll brings the revolt at rate 0.6 in the next case. Here no key is scripted, so a
  // question would throw.
  EXPECT_EQ(tick.run(2), NextScreen::CommandLoop);
  EXPECT_EQ(tick.estate().taxRate, 0.5f);
  EXPECT_EQ(tick.estate().inhabitants, 100);
}

TEST(DayTick, OnlyALowerCaseYAcceptsTheRebelsDemands) {
  Tick tick;
  Estate& e = midWeek(tick.estate(), 9, 3);
  e.taxRate = 0.6f;
  e.coins = 20000;
  const DayDraws draws = tick.arrangeRoll(2);
  drawFrame(tick.t.con);
  // None of these answers the question. A capital N, too, is passed over and not taken as a
  // refusal.
  for (const char* key : {"Y", "N", "\x1b", "x"}) {
    tick.t.platform.type(key);
  }
  tick.t.platform.type("y", std::chrono::seconds(5));
  // Copied before the tick and settled by the rule itself with the arranged ransom, so the case
  // checks that the tick applies that rule with that draw.
  Estate expected = e;
  settleRevolt(expected, draws.revoltRansom);

  EXPECT_EQ(runDayTick(tick.t.con, tick.game, TickEntry::Plain), NextScreen::CommandLoop);
  EXPECT_TRUE(tick.t.platform.scriptDone());
  EXPECT_EQ(e.taxRate, 0.5f);
  EXPECT_EQ(e.coins, expected.coins);
  EXPECT_EQ(e.inhabitants, expected.inhabitants);
  EXPECT_EQ(tick.text(12, 47, 7), "Бунт!!!");
  EXPECT_EQ(tick.text(14, 30, 42), "Из-за высокого налога жители взбунтовались");
  EXPECT_EQ(tick.text(15, 30, 39), "и требуют немедленного его понижения!!!");
  const std::string ransomLine = "А также " + numberText(draws.revoltRansom) + " монет за Вашу жизнь.";
  EXPECT_EQ(tick.textLike(16, 30, ransomLine), ransomLine);
  EXPECT_EQ(tick.text(17, 30, 36), "Вы согласны с их требованиями (y/n)?");
  EXPECT_EQ(tick.t.colourAt(17, 30), 14);
}

TEST(DayTick, TheRebelsWaitForYOrNAndTheEndForAnyKey) {
  for (const char* answer : {"y", "n"}) {
    SCOPED_TRACE(answer);
    Tick tick;
    midWeek(tick.estate(), 9, 3).taxRate = 1;
    tick.t.platform.type(answer);
    std::vector<KeyWait> told = {{KeyWait::Kind::KeyFromSet, {"y", "n"}}};
    if (std::string_view(answer) == "n") {
      tick.t.platform.type(" ");
      // A default KeyWait stands for any key. Only a refusal leads to this second wait, that of
      // the death screen.
      told.push_back(KeyWait{});
    }
    tick.run(2);
    EXPECT_TRUE(tick.t.platform.scriptDone());
    EXPECT_EQ(tick.t.platform.waits, told);
  }
}

TEST(DayTick, TheTaxMessageWaitsForEscAlone) {
  Tick tick;
  midWeek(tick.estate(), 3, 7);
  tick.t.platform.type("\x1b");
  tick.run();
  EXPECT_EQ(tick.t.platform.waits, (std::vector<KeyWait>{{KeyWait::Kind::KeyFromSet, {"\x1b"}}}));
}

TEST(DayTick, RefusingTheRebelsEndsTheGameAfterAKey) {
  const char* const deathRows[] = {"Вам жалко было немного понизить налог?", "Собаке собачья смерть!!! Весь",
                                   "трон залит Вашей кровью!!!", "Вот что значит не выполнять требования!!!"};
  {
    Tick tick;
    midWeek(tick.estate(), 9, 3).taxRate = 1;
    tick.t.platform.type("n");
    // The only scripted key answers the question, so the next wait finds the script empty.
    EXPECT_THROW(tick.run(2), ScriptExhausted) << "the death screen waits for a key";
  }
  Tick tick;
  Estate& e = midWeek(tick.estate(), 9, 3);
  e.taxRate = 1;
  tick.t.platform.type("n");
  tick.t.platform.type("q");
  const Estate before = e;
  EXPECT_EQ(tick.run(2), NextScreen::MainMenu);
  EXPECT_TRUE(tick.t.platform.scriptDone());
  EXPECT_TRUE(tick.t.con.keyboard.typeAhead.empty()) << "the key is used up";
  for (float Estate::*field : kPersistedFields) {
    // The day had already moved on when the rebels came; the refusal itself changes no other saved
    // field.
    if (field != &Estate::day) {
      EXPECT_EQ(e.*field, before.*field);
    }
  }
  EXPECT_EQ(tick.text(12, 47, 18), "Кто-то повёлся!!! ");
  for (int i = 0; i < 4; ++i) {
    const std::string row = deathRows[i];
    const int length = static_cast<int>(cp866::fromUtf8(row).size());
    EXPECT_EQ(tick.textLike(14 + i, 30, row), row);
    // From the end of the text to column 79. The revolt's row 15 had 39 characters and the death
    // text there has 29, so without a new frame 10 old ones would remain.
    EXPECT_EQ(tick.text(14 + i, 30 + length, 50 - length), std::string(50 - length, ' ')) << "frame redrawn";
    EXPECT_EQ(tick.t.colourAt(14 + i, 30), 12);
  }
}

TEST(DayTick, TheAutosaveIsWrittenAtEveryWeeklyStepWhenOn) {
  Tick tick;
  tick.game.autosaveOn = 1;
  midWeek(tick.estate(), 5, 7);
  tick.run();
  ASSERT_TRUE(tick.fileExists(kAutosaveName));
  // Week 6 brings no tax, so the estate after the tick is still the one that was autosaved, and
  // the two files must match byte for byte.
  writeSavedGame(tick.t.con, tick.estate(), "check.sav");
  EXPECT_EQ(tick.dir.read(fileSystemName(kAutosaveName)), tick.dir.read(fileSystemName("check.sav")));

  std::filesystem::remove(tick.dir.path() / fileSystemName(kAutosaveName));
  // The tick before ended on day 1. These six reach day 7 within the week, and the one after the
  // loop makes the next weekly step.
  for (int day = 2; day <= 7; ++day) {
    tick.run();
    EXPECT_FALSE(tick.fileExists(kAutosaveName)) << "day " << day;
  }
  tick.run();
  EXPECT_EQ(tick.estate().week, 7);
  EXPECT_TRUE(tick.fileExists(kAutosaveName));
}

TEST(DayTick, TheAutosaveOfTheYearsLastTickHoldsWeekFiftyThree) {
  Tick tick;
  tick.game.autosaveOn = 1;
  midWeek(tick.estate(), 52, 7);
  tick.run();
  Estate saved;
  readSavedGame(tick.t.con, saved, kAutosaveName);
  // The save falls after the week is counted up and before the year turns, so the file holds week
  // 53 of year 1 while the estate in memory goes on to week 1.
  EXPECT_EQ(saved.week, 53);
  EXPECT_EQ(saved.year, 1);
  EXPECT_EQ(saved.coins, 100) << "before the upkeep";
  EXPECT_EQ(tick.estate().week, 1);
}

TEST(DayTick, NoAutosaveWhenOff) {
  Tick tick;
  midWeek(tick.estate(), 5, 7);
  tick.run();
  EXPECT_EQ(tick.estate().week, 6);
  EXPECT_TRUE(std::filesystem::is_empty(tick.dir.path()));
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The estate orders on the game screen, one day each: every digit key's
// order, the quantity prompt with its subject, the one tone of a refusal,
// the message of a campaign under way and the tax field. The rules
// themselves are tested as tables in the estate's tests.
#include <gtest/gtest.h>

#include "screen/command_fixture.h"

namespace {

using namespace std::chrono_literals;

using E = Estate;

// 40 potatoes and 50 grain of seed, 30 sotkas all free, 20 slaves and 5
// inhabitants to work at most 25 of them, in week 10.
const Estate kFarm = with(marketDay(), {{&E::inhabitants, 5}});

Estate farm(const Changes& changes) { return with(kFarm, changes); }

TEST(OrderKeys, EachDigitCarriesOutItsOrder) {
  const CommandCase cases[] = {
      {"1 plants potatoes",
       kFarm,
       "1"
       "15\r",
       {{&E::potatoes, 25}, {&E::potatoesPlanted, 15}, {&E::potatoesHarvestWeek, 14}},
       0,
       "Посадка картофеля"},
      {"2 plants grain",
       kFarm,
       "2"
       "12\r",
       {{&E::grain, 38}, {&E::grainPlanted, 12}, {&E::grainHarvestWeek, 14}},
       0,
       "Посадка зерна"},
      {"3 dismisses one warrior", kFarm, "3", {{&E::warriors, 9}}, 0, ""},
      {"4 dismisses several warriors",
       kFarm,
       "4"
       "4\r",
       {{&E::warriors, 6}},
       0,
       "Войска"},
      {"5 sends the army", kFarm, "5", {{&E::armyOnCampaign, 1}}, 0, ""},
      {"6 steps the tax rate", kFarm, "6", {{&E::taxRate, 0.6f}}, 0, ""},
  };
  for (const CommandCase& c : cases) {
    runCase(c);
  }
}

TEST(OrderKeys, ARefusalSoundsOneToneAndChangesNothing) {
  const CommandCase cases[] = {
      {"1 refused before the prompt shows none", farm({{&E::potatoesHarvestWeek, 12}}), "1", {}, 1, ""},
      {"2 refused after the prompt",
       kFarm,
       "2"
       "26\r",
       {},
       1,
       "Посадка зерна"},
      {"3 refused without warriors", farm({{&E::warriors, 0}}), "3", {}, 1, ""},
      {"4 refused before the prompt shows none", farm({{&E::warriors, 0}}), "4", {}, 1, ""},
      {"4 refused after the prompt",
       kFarm,
       "4"
       "11\r",
       {},
       1,
       "Войска"},
  };
  for (const CommandCase& c : cases) {
    runCase(c);
  }
}

// During a campaign "5" sounds one tone and shows its message until Esc.
TEST(Campaign, SecondOrderShowsTheMessageUntilEsc) {
  Day day(kFarm);
  day.type("55");
  EXPECT_THROW(day.run(), ScriptExhausted);  // waiting in the message for Esc
  EXPECT_EQ(day.errorTones(), 1);
  EXPECT_EQ(day.game.estate.armyOnCampaign, 1);
  EXPECT_EQ(day.text(12, 47, 6), "Войско");
  EXPECT_EQ(day.text(14, 30, 25), "Ваше войско уже в походе!");
  EXPECT_EQ(day.text(14, 55, 24), std::string(24, ' '));
  EXPECT_EQ(cellAt(day.con, 14, 30).colour, 14);
}

TEST(Campaign, MessageEndsWithEscAndTheDayGoesOn) {
  Day day(farm({{&E::armyOnCampaign, 1}}));
  day.type("5x\r");  // keys other than Esc are dropped
  day.type("\x1b", 100ms);
  EXPECT_EQ(day.run(), NextScreen::DayTickPlain);
  EXPECT_EQ(differences(day.game.estate, farm({{&E::armyOnCampaign, 1}})), "");
  EXPECT_EQ(day.errorTones(), 1);
  EXPECT_EQ(day.platform.subjects, std::vector<std::string>{"Войско"});
  EXPECT_EQ(day.text(14, 30, 25), std::string(25, ' '));  // the frame was drawn again
}

TEST(TaxRate, TenPressesInADayGoFromNoTaxToTheWhole) {
  Day day(farm({{&E::taxRate, 0}}));
  day.type("6666666666");
  day.run();
  EXPECT_EQ(day.game.estate.taxRate, 1.0f);
  EXPECT_EQ(day.errorTones(), 0);
  EXPECT_TRUE(day.platform.subjects.empty());
}

TEST(TaxRate, ShownAsPercentageFromTheNextPass) {
  Day day(farm({{&E::taxRate, 0.9f}}));
  day.type("6");
  day.run();
  EXPECT_EQ(day.text(15, 13, 15), "Налог = 100 %  ");
}

}  // namespace

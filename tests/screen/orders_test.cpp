// SPDX-License-Identifier: GPL-3.0-or-later
// The estate orders of the digit keys: planting with its limits and harvest
// week, dismissing warriors, the campaign and the tax rate.
#include <gtest/gtest.h>

#include "screen/command_fixture.h"

namespace {

using namespace std::chrono_literals;

using E = Estate;

// 40 potatoes and 50 grain of seed, 30 sotkas all free, 20 slaves and 5
// inhabitants to work at most 25 of them, in week 10.
const Estate kFarm = with(marketDay(), {{&E::inhabitants, 5}});

Estate farm(const Changes& changes) { return with(kFarm, changes); }

TEST(Planting, ChecksAndEffects) {
  // 6 sotkas of potatoes growing: with 10 slaves and 5 inhabitants, 9 more
  // of grain are the most that can be worked.
  const Estate sixGrowing =
      farm({{&E::slaves, 10}, {&E::potatoesPlanted, 6}, {&E::potatoesHarvestWeek, 12}, {&E::grain, 20}});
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
      {"1 refused without a prompt while potatoes grow",
       farm({{&E::potatoesHarvestWeek, 12}}),
       "1",
       {},
       1,
       ""},
      {"2 refused without a prompt while grain grows", farm({{&E::grainHarvestWeek, 3}}), "2", {}, 1, ""},
      {"1 allowed while grain grows",
       farm({{&E::grainHarvestWeek, 3}}),
       "1"
       "4\r",
       {{&E::potatoes, 36}, {&E::potatoesPlanted, 4}, {&E::potatoesHarvestWeek, 14}},
       0,
       "Посадка картофеля"},
      {"1 with exactly the whole seed store",
       farm({{&E::potatoes, 12}}),
       "1"
       "12\r",
       {{&E::potatoes, 0}, {&E::potatoesPlanted, 12}, {&E::potatoesHarvestWeek, 14}},
       0,
       "Посадка картофеля"},
      {"1 refused beyond the seed store",
       farm({{&E::potatoes, 12}}),
       "1"
       "13\r",
       {},
       1,
       "Посадка картофеля"},
      {"2 on exactly all free land",
       farm({{&E::slaves, 40}, {&E::potatoesPlanted, 20}}),
       "2"
       "10\r",
       {{&E::grain, 40}, {&E::grainPlanted, 10}, {&E::grainHarvestWeek, 14}},
       0,
       "Посадка зерна"},
      {"2 refused beyond the free land",
       farm({{&E::slaves, 40}, {&E::potatoesPlanted, 20}}),
       "2"
       "11\r",
       {},
       1,
       "Посадка зерна"},
      {"1 exactly up to slaves and inhabitants",
       kFarm,
       "1"
       "25\r",
       {{&E::potatoes, 15}, {&E::potatoesPlanted, 25}, {&E::potatoesHarvestWeek, 14}},
       0,
       "Посадка картофеля"},
      {"1 refused one sotka beyond slaves and inhabitants",
       kFarm,
       "1"
       "26\r",
       {},
       1,
       "Посадка картофеля"},
      {"2 plants 9 sotkas beside 6 of potatoes",
       sixGrowing,
       "2"
       "9\r",
       {{&E::grain, 11}, {&E::grainPlanted, 9}, {&E::grainHarvestWeek, 14}},
       0,
       "Посадка зерна"},
      {"2 refused 10 sotkas beside 6 of potatoes",
       sixGrowing,
       "2"
       "10\r",
       {},
       1,
       "Посадка зерна"},
      {"1 sets the planted field, it does not add",
       farm({{&E::potatoesPlanted, 7}}),
       "1"
       "3\r",
       {{&E::potatoes, 37}, {&E::potatoesPlanted, 3}, {&E::potatoesHarvestWeek, 14}},
       0,
       "Посадка картофеля"},
      {"1 with 0 still sets the harvest week",
       farm({{&E::potatoesPlanted, 7}}),
       "1"
       "0\r",
       {{&E::potatoesPlanted, 0}, {&E::potatoesHarvestWeek, 14}},
       0,
       "Посадка картофеля"},
      {"2 takes a fraction as typed",
       kFarm,
       "2"
       "2.5\r",
       {{&E::grain, 47.5f}, {&E::grainPlanted, 2.5f}, {&E::grainHarvestWeek, 14}},
       0,
       "Посадка зерна"},
      {"2 takes a negative amount as typed",
       kFarm,
       "2"
       "-2\r",
       {{&E::grain, 52}, {&E::grainPlanted, -2}, {&E::grainHarvestWeek, 14}},
       0,
       "Посадка зерна"},
  };
  for (const CommandCase& c : cases) {
    runCase(c);
  }
}

TEST(Planting, HarvestWeekWrapsAfterWeek52) {
  const std::pair<float, float> weeks[] = {{1, 5}, {47, 51}, {48, 52}, {49, 1}, {50, 2}, {51, 3}, {52, 4}};
  for (const auto& [week, harvest] : weeks) {
    SCOPED_TRACE(week);
    Day day(farm({{&E::week, week}}));
    day.type(
        "1"
        "1\r");
    day.run();
    EXPECT_EQ(day.game.estate.potatoesHarvestWeek, harvest);
  }
}

TEST(Dismissing, Warriors) {
  const CommandCase cases[] = {
      {"3 dismisses one warrior", kFarm, "3", {{&E::warriors, 9}}, 0, ""},
      {"3 refused without warriors", farm({{&E::warriors, 0}}), "3", {}, 1, ""},
      {"3 with a fraction of a warrior", farm({{&E::warriors, 0.5f}}), "3", {{&E::warriors, -0.5f}}, 0, ""},
      {"4 dismisses the whole army",
       kFarm,
       "4"
       "10\r",
       {{&E::warriors, 0}},
       0,
       "Войска"},
      {"4 refused one more than the army",
       kFarm,
       "4"
       "11\r",
       {},
       1,
       "Войска"},
      {"4 refused without a prompt without warriors", farm({{&E::warriors, 0}}), "4", {}, 1, ""},
      {"4 with 0 changes nothing",
       kFarm,
       "4"
       "0\r",
       {},
       0,
       "Войска"},
      {"4 takes a negative amount as typed",
       kFarm,
       "4"
       "-3\r",
       {{&E::warriors, 13}},
       0,
       "Войска"},
  };
  for (const CommandCase& c : cases) {
    runCase(c);
  }
}

TEST(Campaign, StartsWithoutAnyCheck) {
  const CommandCase cases[] = {
      {"5 sends the army", kFarm, "5", {{&E::armyOnCampaign, 1}}, 0, ""},
      {"5 with no warriors and no coins",
       farm({{&E::warriors, 0}, {&E::coins, 0}}),
       "5",
       {{&E::armyOnCampaign, 1}},
       0,
       ""},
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

TEST(TaxRate, ElevenPressesGoRoundTheTenths) {
  const float rates[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 0.0f};
  Day day(farm({{&E::taxRate, 0}}));
  for (const float rate : rates) {
    SCOPED_TRACE(rate);
    day.type("6");
    day.run();
    EXPECT_EQ(day.game.estate.taxRate, rate);
  }
  EXPECT_EQ(day.errorTones(), 0);
  EXPECT_TRUE(day.platform.subjects.empty());
}

TEST(TaxRate, ShownAsPercentageFromTheNextPass) {
  Day day(farm({{&E::taxRate, 0.9f}}));
  day.type("6");
  day.run();
  EXPECT_EQ(day.text(15, 13, 15), "Налог = 100 %  ");
}

TEST(TaxRate, RateOutsideTheTenthsStays) {
  for (const float rate : {0.25f, 0.1000001f, -0.1f, 1.5f}) {
    SCOPED_TRACE(rate);
    Day day(farm({{&E::taxRate, rate}}));
    day.type("6");
    day.run();
    EXPECT_EQ(day.game.estate.taxRate, rate);
    EXPECT_EQ(day.errorTones(), 0);
  }
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The market commands, one day each: the checks in their order before and
// after the quantity prompt, the refusal with one tone, and the effects,
// including those kept although they look like slips.
#include <gtest/gtest.h>

#include <cmath>

#include "screen/command_fixture.h"

namespace {

using E = Estate;

const Estate kMarket = marketDay();

Estate market(const Changes& changes) { return with(kMarket, changes); }

// 25 sotkas of which 20 are planted: 5 free.
const Estate kFiveFree = market({{&E::land, 25}, {&E::grainPlanted, 12}, {&E::potatoesPlanted, 8}});

TEST(Buying, OneUnitByKey) {
  const CommandCase cases[] = {
      {"E with coins exactly the price buys the last potato",
       market({{&E::coins, 10}, {&E::stockPotatoes, 1}}),
       "e",
       {{&E::coins, 0}, {&E::potatoes, 41}, {&E::stockPotatoes, 0}},
       0,
       ""},
      {"a second E finds the stock empty",
       market({{&E::coins, 10}, {&E::stockPotatoes, 1}}),
       "ee",
       {{&E::coins, 0}, {&E::potatoes, 41}, {&E::stockPotatoes, 0}},
       1,
       ""},
      {"E refused when the price exceeds the coins", market({{&E::coins, 9}}), "E", {}, 1, ""},
      {"E refused with an empty stock although coins suffice",
       market({{&E::stockPotatoes, 0}}),
       "e",
       {},
       1,
       ""},
      {"E with a fractional stock passes the test against 0",
       market({{&E::stockPotatoes, 0.5f}}),
       "e",
       {{&E::coins, 990}, {&E::potatoes, 41}, {&E::stockPotatoes, -0.5f}},
       0,
       ""},
      {"D buys one grain", kMarket, "D", {{&E::coins, 980}, {&E::grain, 51}, {&E::stockGrain, 99}}, 0, ""},
      {"C buys one sotka", kMarket, "c", {{&E::coins, 970}, {&E::land, 31}, {&E::stockLand, 99}}, 0, ""},
      {"I buys one slave", kMarket, "i", {{&E::coins, 950}, {&E::slaves, 21}, {&E::stockSlaves, 99}}, 0, ""},
      {"I refused with an empty stock", market({{&E::stockSlaves, 0}}), "I", {}, 1, ""},
      {"K hires a mercenary and leaves the stock",
       kMarket,
       "k",
       {{&E::coins, 960}, {&E::warriors, 11}},
       0,
       ""},
      {"K refused with an empty stock", market({{&E::stockMercenaries, 0}}), "K", {}, 1, ""},
      {"K refused when the price exceeds the coins", market({{&E::coins, 39}}), "k", {}, 1, ""},
  };
  for (const CommandCase& c : cases) {
    runCase(c);
  }
}

TEST(Buying, TenUnitsByKey) {
  const CommandCase cases[] = {
      {"W with coins exactly ten prices",
       market({{&E::coins, 100}, {&E::stockPotatoes, 10}}),
       "w",
       {{&E::coins, 0}, {&E::potatoes, 50}, {&E::stockPotatoes, 0}},
       0,
       ""},
      {"W refused one coin short", market({{&E::coins, 99}}), "W", {}, 1, ""},
      {"W refused with 9 in stock although coins suffice", market({{&E::stockPotatoes, 9}}), "w", {}, 1, ""},
      {"S buys ten grain", kMarket, "s", {{&E::coins, 800}, {&E::grain, 60}, {&E::stockGrain, 90}}, 0, ""},
      {"X buys ten sotkas", kMarket, "X", {{&E::coins, 700}, {&E::land, 40}, {&E::stockLand, 90}}, 0, ""},
      {"X refused with 9.5 in stock", market({{&E::stockLand, 9.5f}}), "x", {}, 1, ""},
      {"M with 3 in stock buys ten slaves and leaves the stock",
       market({{&E::stockSlaves, 3}}),
       "m",
       {{&E::coins, 500}, {&E::slaves, 30}},
       0,
       ""},
      {"M refused with an empty stock", market({{&E::stockSlaves, 0}}), "M", {}, 1, ""},
      {"M refused when ten prices exceed the coins", market({{&E::coins, 499}}), "m", {}, 1, ""},
  };
  for (const CommandCase& c : cases) {
    runCase(c);
  }
}

TEST(Buying, TypedQuantity) {
  const CommandCase cases[] = {
      {"Q refused before the prompt when one potato is too dear", market({{&E::coins, 9}}), "q", {}, 1, ""},
      {"Q refused after the prompt when the amount exceeds the stock", kMarket, "q101\r", {}, 1, "Картофель"},
      {"Q refused after the prompt when the cost exceeds the coins",
       market({{&E::coins, 999}}),
       "Q100\r",
       {},
       1,
       "Картофель"},
      {"Q with the cost exactly the coins and the whole stock",
       kMarket,
       "q100\r",
       {{&E::coins, 0}, {&E::potatoes, 140}, {&E::stockPotatoes, 0}},
       0,
       "Картофель"},
      {"Q with 0 changes nothing", kMarket, "q0\r", {}, 0, "Картофель"},
      {"Q takes a fraction as typed",
       kMarket,
       "q2.5\r",
       {{&E::coins, 975}, {&E::potatoes, 42.5f}, {&E::stockPotatoes, 97.5f}},
       0,
       "Картофель"},
      {"Q takes a negative amount as typed",
       kMarket,
       "q-3\r",
       {{&E::coins, 1030}, {&E::potatoes, 37}, {&E::stockPotatoes, 103}},
       0,
       "Картофель"},
      {"A buys typed grain",
       kMarket,
       "a7\r",
       {{&E::coins, 860}, {&E::grain, 57}, {&E::stockGrain, 93}},
       0,
       "Зерно"},
      {"Z buys typed land",
       kMarket,
       "Z3\r",
       {{&E::coins, 910}, {&E::land, 33}, {&E::stockLand, 97}},
       0,
       "Земля"},
      {"U buys typed slaves",
       kMarket,
       "u4\r",
       {{&E::coins, 800}, {&E::slaves, 24}, {&E::stockSlaves, 96}},
       0,
       "Рабы"},
      {"J hires typed mercenaries from the stock",
       kMarket,
       "j5\r",
       {{&E::coins, 800}, {&E::warriors, 15}, {&E::stockMercenaries, 95}},
       0,
       "Воины"},
      {"J refused before the prompt", market({{&E::coins, 39}}), "J", {}, 1, ""},
  };
  for (const CommandCase& c : cases) {
    runCase(c);
  }
}

TEST(Selling, OneUnitByKey) {
  // With 5 inhabitants and 25 sotkas planted the planted land needs 20
  // slaves besides the inhabitants.
  const Estate atBound =
      market({{&E::slaves, 20}, {&E::inhabitants, 5}, {&E::grainPlanted, 10}, {&E::potatoesPlanted, 15}});
  const CommandCase cases[] = {
      {"Y sells a potato and leaves the stock", kMarket, "y", {{&E::coins, 1010}, {&E::potatoes, 39}}, 0, ""},
      {"Y refused without potatoes", market({{&E::potatoes, 0}}), "Y", {}, 1, ""},
      {"Y with a negative store passes the test against 0",
       market({{&E::potatoes, -2}}),
       "y",
       {{&E::coins, 1010}, {&E::potatoes, -3}},
       0,
       ""},
      {"H sells a grain and leaves the stock", kMarket, "H", {{&E::coins, 1020}, {&E::grain, 49}}, 0, ""},
      {"N sells one of 5 free sotkas", kFiveFree, "n", {{&E::coins, 1030}, {&E::land, 24}}, 0, ""},
      {"N refused with all land planted",
       market({{&E::grainPlanted, 10}, {&E::potatoesPlanted, 20}}),
       "N",
       {},
       1,
       ""},
      {"P refused with the slaves exactly at the bound", atBound, "p", {}, 1, ""},
      {"P sells with one slave more than the bound",
       with(atBound, {{&E::slaves, 21}}),
       "P",
       {{&E::coins, 1050}, {&E::slaves, 20}},
       0,
       ""},
      {"P sells below the bound, which it does not test",
       with(atBound, {{&E::slaves, 19}}),
       "p",
       {{&E::coins, 1050}, {&E::slaves, 18}},
       0,
       ""},
      {"P refused without slaves", market({{&E::slaves, 0}}), "p", {}, 1, ""},
  };
  for (const CommandCase& c : cases) {
    runCase(c);
  }
}

TEST(Selling, TenUnitsByKey) {
  // 10 inhabitants and 28 sotkas planted: ten slaves may go while 18 stay.
  const Estate planted =
      market({{&E::inhabitants, 10}, {&E::grainPlanted, 18}, {&E::potatoesPlanted, 10}, {&E::land, 40}});
  const CommandCase cases[] = {
      {"T sells the last ten potatoes and leaves the stock",
       market({{&E::potatoes, 10}}),
       "t",
       {{&E::coins, 1100}, {&E::potatoes, 0}},
       0,
       ""},
      {"T refused with 9.5 potatoes", market({{&E::potatoes, 9.5f}}), "T", {}, 1, ""},
      {"G sells ten grain into the stock",
       kMarket,
       "g",
       {{&E::coins, 1200}, {&E::grain, 40}, {&E::stockGrain, 110}},
       0,
       ""},
      {"G refused with 9 grain", market({{&E::grain, 9}}), "G", {}, 1, ""},
      {"B refused with 5 free sotkas", kFiveFree, "b", {}, 1, ""},
      {"B sells ten free sotkas into the stock",
       market({{&E::grainPlanted, 20}}),
       "B",
       {{&E::coins, 1300}, {&E::land, 20}, {&E::stockLand, 110}},
       0,
       ""},
      {"L with 30 slaves for 28 sotkas and 10 inhabitants",
       with(planted, {{&E::slaves, 30}}),
       "l",
       {{&E::coins, 1500}, {&E::slaves, 20}},
       0,
       ""},
      {"L refused with 25 slaves for 28 sotkas and 10 inhabitants",
       with(planted, {{&E::slaves, 25}}),
       "L",
       {},
       1,
       ""},
      {"L at the bound: 28 sotkas, 10 inhabitants, 28 slaves",
       with(planted, {{&E::slaves, 28}}),
       "l",
       {{&E::coins, 1500}, {&E::slaves, 18}},
       0,
       ""},
      {"L refused with 9 slaves", market({{&E::slaves, 9}}), "l", {}, 1, ""},
  };
  for (const CommandCase& c : cases) {
    runCase(c);
  }
}

TEST(Selling, TypedQuantity) {
  const CommandCase cases[] = {
      {"R refused before the prompt without potatoes", market({{&E::potatoes, 0}}), "r", {}, 1, ""},
      {"R refused after the prompt when the amount exceeds the store", kMarket, "r41\r", {}, 1, "Картофель"},
      {"R sells the whole store and leaves the stock",
       kMarket,
       "R40\r",
       {{&E::coins, 1400}, {&E::potatoes, 0}},
       0,
       "Картофель"},
      {"R with 0 changes nothing", kMarket, "r0\r", {}, 0, "Картофель"},
      {"F sells typed grain and leaves the stock",
       kMarket,
       "f5\r",
       {{&E::coins, 1100}, {&E::grain, 45}},
       0,
       "Зерно"},
      {"F refused after the prompt", kMarket, "F51\r", {}, 1, "Зерно"},
      {"O sells slaves the planted land needs, which it does not test",
       market({{&E::inhabitants, 0}, {&E::grainPlanted, 20}}),
       "o20\r",
       {{&E::coins, 2000}, {&E::slaves, 0}},
       0,
       "Рабы"},
      {"O refused after the prompt", kMarket, "O21\r", {}, 1, "Рабы"},
      {"V refused after the prompt beyond the free land", kFiveFree, "v6\r", {}, 1, "Земля"},
      {"V sells all free land and leaves the stock",
       kFiveFree,
       "V5\r",
       {{&E::coins, 1150}, {&E::land, 20}},
       0,
       "Земля"},
      {"V refused before the prompt with all land planted", market({{&E::grainPlanted, 30}}), "v", {}, 1, ""},
  };
  for (const CommandCase& c : cases) {
    runCase(c);
  }
}

// The cost is evaluated wide from single-precision operands and only the
// stored result is rounded: 0.1f x 10 is 1 + 2^-26, which single-precision
// arithmetic would round to 1 before the subtraction.
TEST(Trading, CostsAreEvaluatedWideAndStoredSingle) {
  const float justAboveOne = std::nextafter(1.0f, 2.0f);  // 1 + 2^-23
  Day day(market({{&E::coins, justAboveOne}, {&E::pricePotatoes, 0.1f}}));
  day.type("w");
  day.run();
  EXPECT_EQ(day.game.estate.coins, std::ldexp(7.0f, -26));  // 2^-23 - 2^-26
  EXPECT_EQ(day.errorTones(), 0);
}

// Every pass computes the free land again: one sotka a pass until none is
// left.
TEST(Trading, EachSaleOfLandSeesTheFreeLandOfItsPass) {
  Day day(kFiveFree);
  day.type("nnnnnn");
  day.run();
  EXPECT_EQ(day.game.estate.land, 20);
  EXPECT_EQ(day.errorTones(), 1);
}

}  // namespace

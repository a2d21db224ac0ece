// SPDX-License-Identifier: GPL-3.0-or-later
// The market commands on the game screen, one day each: every letter key's
// trade, the quantity prompt with its subject, and the one tone of a refusal
// before or after the prompt. The rules themselves are tested as tables in
// the estate's tests.
#include <gtest/gtest.h>

#include "screen/command_fixture.h"

namespace {

using E = Estate;

// The tables below are worked out from this day: 1000 coins, 40 potatoes, 50 grain, 30 sotkas, 20
// slaves, 10 warriors and 100 of each good on the market. A unit costs 10 for potatoes, 20 for
// grain, 30 for land, 50 for a slave and 40 for a mercenary, the same to buy and to sell.
const Estate kMarket = marketDay();

// Returns a changed estate and leaves kMarket as it is, so the cases don't affect each other.
Estate market(const Changes& changes) { return with(kMarket, changes); }

TEST(MarketKeys, EachLetterCarriesOutItsTrade) {
  // A case gives the start, the keys, the fields expected to change, the number of error tones and
  // the prompt's subject, empty when no prompt opens. Buying 7 potatoes at 10 takes 1000 coins to
  // 930 and the stock from 100 to 93. Stock changes differ between keys: among the sales only G
  // and B list one, up to 110, and among the purchases M and K list none.
  const CommandCase cases[] = {
      {"Q buys typed potatoes",
       kMarket,
       "q7\r",
       {{&E::coins, 930}, {&E::potatoes, 47}, {&E::stockPotatoes, 93}},
       0,
       "Картофель"},
      {"W buys ten potatoes",
       kMarket,
       "W",
       {{&E::coins, 900}, {&E::potatoes, 50}, {&E::stockPotatoes, 90}},
       0,
       ""},
      {"E buys a potato",
       kMarket,
       "e",
       {{&E::coins, 990}, {&E::potatoes, 41}, {&E::stockPotatoes, 99}},
       0,
       ""},
      {"R sells typed potatoes", kMarket, "R40\r", {{&E::coins, 1400}, {&E::potatoes, 0}}, 0, "Картофель"},
      {"T sells ten potatoes", kMarket, "t", {{&E::coins, 1100}, {&E::potatoes, 30}}, 0, ""},
      {"Y sells a potato", kMarket, "y", {{&E::coins, 1010}, {&E::potatoes, 39}}, 0, ""},
      {"A buys typed grain",
       kMarket,
       "a7\r",
       {{&E::coins, 860}, {&E::grain, 57}, {&E::stockGrain, 93}},
       0,
       "Зерно"},
      {"S buys ten grain", kMarket, "s", {{&E::coins, 800}, {&E::grain, 60}, {&E::stockGrain, 90}}, 0, ""},
      {"D buys a grain", kMarket, "D", {{&E::coins, 980}, {&E::grain, 51}, {&E::stockGrain, 99}}, 0, ""},
      {"F sells typed grain", kMarket, "f5\r", {{&E::coins, 1100}, {&E::grain, 45}}, 0, "Зерно"},
      {"G sells ten grain", kMarket, "g", {{&E::coins, 1200}, {&E::grain, 40}, {&E::stockGrain, 110}}, 0, ""},
      {"H sells a grain", kMarket, "H", {{&E::coins, 1020}, {&E::grain, 49}}, 0, ""},
      {"Z buys typed land",
       kMarket,
       "Z3\r",
       {{&E::coins, 910}, {&E::land, 33}, {&E::stockLand, 97}},
       0,
       "Земля"},
      {"X buys ten sotkas", kMarket, "X", {{&E::coins, 700}, {&E::land, 40}, {&E::stockLand, 90}}, 0, ""},
      {"C buys a sotka", kMarket, "c", {{&E::coins, 970}, {&E::land, 31}, {&E::stockLand, 99}}, 0, ""},
      {"V sells typed land", kMarket, "v5\r", {{&E::coins, 1150}, {&E::land, 25}}, 0, "Земля"},
      {"B sells ten sotkas", kMarket, "B", {{&E::coins, 1300}, {&E::land, 20}, {&E::stockLand, 110}}, 0, ""},
      {"N sells a sotka", kMarket, "n", {{&E::coins, 1030}, {&E::land, 29}}, 0, ""},
      {"U buys typed slaves",
       kMarket,
       "u4\r",
       {{&E::coins, 800}, {&E::slaves, 24}, {&E::stockSlaves, 96}},
       0,
       "Рабы"},
      {"M buys ten slaves", kMarket, "m", {{&E::coins, 500}, {&E::slaves, 30}}, 0, ""},
      {"I buys a slave", kMarket, "i", {{&E::coins, 950}, {&E::slaves, 21}, {&E::stockSlaves, 99}}, 0, ""},
      {"O sells typed slaves", kMarket, "O5\r", {{&E::coins, 1250}, {&E::slaves, 15}}, 0, "Рабы"},
      {"L sells ten slaves", kMarket, "l", {{&E::coins, 1500}, {&E::slaves, 10}}, 0, ""},
      {"P sells a slave", kMarket, "P", {{&E::coins, 1050}, {&E::slaves, 19}}, 0, ""},
      {"J hires typed mercenaries",
       kMarket,
       "j5\r",
       {{&E::coins, 800}, {&E::warriors, 15}, {&E::stockMercenaries, 95}},
       0,
       "Воины"},
      {"K hires a mercenary", kMarket, "k", {{&E::coins, 960}, {&E::warriors, 11}}, 0, ""},
  };
  for (const CommandCase& c : cases) {
    runCase(c);
  }
}

TEST(MarketKeys, ARefusalSoundsOneToneAndChangesNothing) {
  // The limits follow from the market day. Nine coins can't buy one potato at 10, so no prompt
  // opens. A typed 101 is more than the stock of 100, and 21 slaves are more than the 20 owned.
  // With 30 sotkas planted out of 30, no land is free to sell. In the "ee" case the first purchase
  // goes through, so one tone and its changes are both expected.
  const CommandCase cases[] = {
      {"E refused with an empty stock", market({{&E::stockPotatoes, 0}}), "e", {}, 1, ""},
      {"a second E finds the stock the first emptied",
       market({{&E::coins, 10}, {&E::stockPotatoes, 1}}),
       "ee",
       {{&E::coins, 0}, {&E::potatoes, 41}, {&E::stockPotatoes, 0}},
       1,
       ""},
      {"Q refused before the prompt shows none", market({{&E::coins, 9}}), "q", {}, 1, ""},
      {"Q refused after the prompt", kMarket, "q101\r", {}, 1, "Картофель"},
      {"V refused before the prompt shows none", market({{&E::grainPlanted, 30}}), "v", {}, 1, ""},
      {"O refused after the prompt", kMarket, "O21\r", {}, 1, "Рабы"},
  };
  for (const CommandCase& c : cases) {
    runCase(c);
  }
}

// Every pass computes the free land again: one sotka a pass until none is
// left.
TEST(MarketKeys, EachSaleOfLandSeesTheFreeLandOfItsPass) {
  // 25 sotkas less 12 and 8 planted leave 5 free. Five of the six presses sell one each, and the
  // sixth is refused with the single tone, which leaves exactly the 20 planted.
  Day day(market({{&E::land, 25}, {&E::grainPlanted, 12}, {&E::potatoesPlanted, 8}}));
  day.type("nnnnnn");
  day.run();
  EXPECT_EQ(day.game.estate.land, 20);
  EXPECT_EQ(day.errorTones(), 1);
}

}  // namespace

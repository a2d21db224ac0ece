// SPDX-License-Identifier: GPL-3.0-or-later
#include "estate/day_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <deque>
#include <functional>

namespace {

// Sets the generator so that the number after the next `skip` ones
// satisfies `wanted`, by walking its sequence, which visits every state.
void primeNext(Generator& generator, const std::function<bool(float)>& wanted, std::size_t skip = 0) {
  // The last `skip` + 1 states, oldest at the front. Keeping them makes it possible to step back
  // from a matching number without running the generator in reverse.
  std::deque<std::uint32_t> states;
  // As many steps as a 24-bit state has values, about 16.8 million, so the search ends even if no
  // number is wanted.
  for (long step = 0; step < (1L << 24); ++step) {
    // Saved before the draw, because it is the state that yields the number tested below.
    states.push_back(generator.state);
    if (states.size() > skip + 1) {
      states.pop_front();
    }
    // The draw has to come first in this condition. If the size were tested first, the generator
    // would not move while the window fills, and the window would hold the same state several
    // times.
    if (wanted(randomUniform(generator)) && states.size() == skip + 1) {
      // With `skip` 5 the window holds six states and the match came from the last. Going back to
      // the first lets five numbers pass before the wanted one.
      generator.state = states.front();
      return;
    }
  }
  // Leaves only this helper; the calling test goes on with the failure recorded.
  FAIL() << "no such number";
}

// Rounds as the default floating-point mode does, halves to the even neighbour: 2.5 gives 2 and
// 3.5 gives 4.
float nearest(long double value) { return static_cast<float>(std::nearbyintl(value)); }

// A new game moved to the middle of a week, so that neither the first day nor a year's end plays a
// part unless a test sets it. Other fields keep their starting values, such as 100 coins and 5
// potatoes.
Estate playedEstate() {
  Estate estate;
  startNewGame(estate);
  estate.week = 7;
  estate.day = 3;
  return estate;
}

// A second generator in the same state foretells the seven numbers, and each amount is then
// recomputed from its own one. The four estate values differ widely, so an amount drawn from the
// wrong field or in the wrong place would stand out.
TEST(DayDraws, EachAmountIsDrawnFromItsOwnValueInOrder) {
  Estate estate = playedEstate();
  estate.warriors = 37;
  estate.slaves = 512;
  estate.inhabitants = 9001;
  estate.coins = 123457;
  Generator generator{0x3A5C11};
  // Has to be copied before drawDay moves the original on.
  Generator copy = generator;
  std::array<long double, 7> u{};
  for (auto& value : u) {
    value = randomUniform(copy);
  }

  const DayDraws draws = drawDay(generator, estate);

  EXPECT_EQ(draws.eventRoll, nearest(u[0] * 200));
  EXPECT_EQ(draws.treasureFound, nearest(u[1] * 37));
  EXPECT_EQ(draws.captivesTaken, nearest(u[2] * 37));
  EXPECT_EQ(draws.plagueDeaths, nearest(u[3] * 512));
  EXPECT_EQ(draws.epidemicDeaths, nearest(u[4] * 9001));
  EXPECT_EQ(draws.volunteerCount, nearest(u[5] * 9001 / 2));
  EXPECT_EQ(draws.revoltRansom, nearest(u[6] * 123457));
  EXPECT_EQ(generator.state, copy.state) << "exactly seven numbers are taken";
}

TEST(DayDraws, VolunteersAreHalvedBeforeRounding) {
  // 7 inhabitants: u × 7 / 2 near 1.4 gives 1, where halving round(u × 7) = 3 would give 1.5.
  Estate estate = playedEstate();
  estate.inhabitants = 7;
  Generator generator;
  // The volunteers take the sixth number, hence five are skipped. The range keeps u x 7 between
  // 2.6 and 2.9, which rounds to 3 wherever in it the number falls.
  primeNext(
      generator, [](float u) { return u * 7.0L / 2 > 1.3L && u * 7.0L / 2 < 1.45L; }, 5);
  EXPECT_EQ(drawDay(generator, estate).volunteerCount, 1);
}

TEST(DayDraws, AmountsFromNothingAreNothingAndNegativeCoinsGiveANegativeRansom) {
  Estate estate = playedEstate();
  estate.warriors = 0;
  estate.slaves = 0;
  estate.inhabitants = 0;
  estate.coins = -5000;
  Generator generator{0x123456};
  const DayDraws draws = drawDay(generator, estate);
  EXPECT_EQ(draws.treasureFound, 0);
  EXPECT_EQ(draws.captivesTaken, 0);
  EXPECT_EQ(draws.plagueDeaths, 0);
  EXPECT_EQ(draws.epidemicDeaths, 0);
  EXPECT_EQ(draws.volunteerCount, 0);
  // The number drawn is not fixed here, so only the range is tested; a draw near 0 may round to no
  // ransom at all.
  EXPECT_LE(draws.revoltRansom, 0);
  EXPECT_GE(draws.revoltRansom, -5000);
}

// The quotient is rounded to the nearest whole number, a half to the even side: 50000 / 32 =
// 1562.5 gives 1562, and 50000 / 3 = 16666.67 gives 16667.
TEST(MarketPrice, IsFiftyThousandOverTheStockMadeWhole) {
  struct Case {
    float stock;
    float price;
  };
  for (const Case c : {Case{10000, 5}, Case{100, 500}, Case{1, 50000}, Case{32, 1562}, Case{3, 16667},
                       Case{7, 7143}, Case{9999, 5}}) {
    EXPECT_EQ(stockPrice(c.stock), c.price) << c.stock;
  }
}

TEST(MarketPrice, AStockOfNothingCostsAsMuchAsAStockOfOne) { EXPECT_EQ(stockPrice(0), 50000); }

// The numbers go to grain, potatoes, slaves, land and mercenaries in that order, the last on a
// scale of 5000 instead of 10000. Swapping two draws would change the market that follows from a
// given state.
TEST(MarketRedraw, DrawsStocksInTheirOrderAndPricesEachGood) {
  Estate estate = playedEstate();
  Generator generator{0x00BEEF};
  Generator copy = generator;
  std::array<long double, 5> u{};
  for (auto& value : u) {
    value = randomUniform(copy);
  }

  redrawMarket(generator, estate);

  // The product becomes a float before it is rounded to a whole number, and the expected value
  // takes the same two steps so that it matches at the edges.
  EXPECT_EQ(estate.stockGrain, nearest(static_cast<float>(u[0] * 10000)));
  EXPECT_EQ(estate.stockPotatoes, nearest(static_cast<float>(u[1] * 10000)));
  EXPECT_EQ(estate.stockSlaves, nearest(static_cast<float>(u[2] * 10000)));
  EXPECT_EQ(estate.stockLand, nearest(static_cast<float>(u[3] * 10000)));
  EXPECT_EQ(estate.stockMercenaries, nearest(static_cast<float>(u[4] * 5000)));
  EXPECT_EQ(estate.pricePotatoes, stockPrice(estate.stockPotatoes));
  EXPECT_EQ(estate.priceGrain, stockPrice(estate.stockGrain));
  EXPECT_EQ(estate.priceSlaves, stockPrice(estate.stockSlaves));
  EXPECT_EQ(estate.priceMercenaries, stockPrice(estate.stockMercenaries));
  EXPECT_EQ(estate.priceLand, stockPrice(estate.stockLand));
  EXPECT_EQ(generator.state, copy.state);
}

TEST(MarketRedraw, RoundsTheStockBeforeDividing) {
  struct Case {
    long double low, high;  // the unrounded stock of grain
    float stock, price;
  };
  // A stock of 32.4 counts as 32 and costs 1562; dividing by 32.4 itself would give 1543. Below
  // 0.5 the stock becomes 0 and the price that of a stock of one.
  for (const Case c : {Case{9999.5L, 10000, 10000, 5}, Case{32.4L, 32.5L, 32, 1562}, Case{0, 0.5L, 0, 50000},
                       Case{0.5L, 1.5L, 1, 50000}}) {
    Estate estate = playedEstate();
    Generator generator{0x000777};
    // Grain takes the first number, so none is skipped.
    primeNext(generator, [&](float u) { return u * 10000.0L >= c.low && u * 10000.0L < c.high; });
    redrawMarket(generator, estate);
    EXPECT_EQ(estate.stockGrain, c.stock) << c.low;
    EXPECT_EQ(estate.priceGrain, c.price) << c.low;
  }
}

TEST(Calendar, AWeekIsCompleteOnDayEightOrOnTheFirstDayOfANewGame) {
  Estate estate = playedEstate();
  for (const float day : {1.0f, 8.0f}) {
    estate.day = day;
    EXPECT_TRUE(isWeekComplete(estate)) << day;
  }
  // Day 9 is not complete: the day is compared for equality, not for having passed 8.
  for (const float day : {0.0f, 2.0f, 7.0f, 9.0f}) {
    estate.day = day;
    EXPECT_FALSE(isWeekComplete(estate)) << day;
  }
  // advanceWeek counts on to 53 without wrapping; turning the year is left to harvestOrTurnYear.
  estate.week = 52;
  estate.day = 8;
  advanceWeek(estate);
  EXPECT_EQ(estate.week, 53);
  EXPECT_EQ(estate.day, 1);
}

TEST(Growth, InhabitantsGrowByWhatTheTaxLeavesAndSlavesByOnePercent) {
  struct Case {
    float inhabitants, taxRate, grown;
  };
  // Growth is a tenth, less the taxed share: 37 at 0.3 grows by 37 x 0.07 = 2.59 to 39.59, stored
  // as 40. The halves 126.5 and 137.5 end at the even 126 and 138.
  for (const Case c : {Case{100, 0.5f, 105}, Case{100, 0, 110}, Case{100, 1, 100}, Case{105, 0.5f, 110},
                       Case{115, 0, 126}, Case{125, 0, 138}, Case{37, 0.3f, 40}, Case{0, 0, 0}}) {
    Estate estate = playedEstate();
    estate.inhabitants = c.inhabitants;
    estate.taxRate = c.taxRate;
    growPopulation(estate);
    EXPECT_EQ(estate.inhabitants, c.grown) << c.inhabitants << " at " << c.taxRate;
  }
  // Of these cases only 150 tells the stored factor from an exact 1.01, since 50.5 and 252.5 would
  // go down to the even number anyway.
  struct SlaveCase {
    float slaves, grown;
  };
  // 150 × 1.01 would be 151.5; the stored factor lies below 1.01.
  for (const SlaveCase c : {SlaveCase{150, 151}, SlaveCase{50, 50}, SlaveCase{10, 10}, SlaveCase{250, 252},
                            SlaveCase{1000, 1010}}) {
    Estate estate = playedEstate();
    estate.slaves = c.slaves;
    growPopulation(estate);
    EXPECT_EQ(estate.slaves, c.grown) << c.slaves;
  }
}

TEST(Season, GrainIsHarvestedBeforePotatoesAndOnlyOneStepRuns) {
  Estate estate = playedEstate();
  estate.week = 9;
  estate.grain = 5;
  estate.potatoes = 5;
  estate.grainPlanted = 3;
  estate.potatoesPlanted = 2;
  estate.grainHarvestWeek = 9;
  estate.potatoesHarvestWeek = 9;

  // Each sotka of grain gives 4: 5 + 3 x 4 = 17. The potatoes, due in the same week, wait for the
  // next call.
  harvestOrTurnYear(estate);
  EXPECT_EQ(estate.grain, 17);
  EXPECT_EQ(estate.grainPlanted, 0);
  EXPECT_EQ(estate.grainHarvestWeek, 0);
  EXPECT_EQ(estate.potatoes, 5);
  EXPECT_EQ(estate.potatoesHarvestWeek, 9);

  // With the grain's harvest week cleared the potatoes get their turn, at 5 a sotka: 5 + 2 x 5 =
  // 15.
  harvestOrTurnYear(estate);
  EXPECT_EQ(estate.potatoes, 15);
  EXPECT_EQ(estate.potatoesPlanted, 0);
  EXPECT_EQ(estate.potatoesHarvestWeek, 0);

  const Estate before = estate;
  // Nothing is due any more and the week is not 53, so a further call changes nothing.
  harvestOrTurnYear(estate);
  EXPECT_EQ(estate.grain, before.grain);
  EXPECT_EQ(estate.potatoes, before.potatoes);
  EXPECT_EQ(estate.coins, before.coins);
}

TEST(Season, WeekFiftyThreeTurnsTheYearAndChargesEveryPerson) {
  Estate estate = playedEstate();
  estate.week = 53;
  estate.year = 4;
  estate.coins = 1000;
  estate.slaves = 12;
  estate.warriors = 3;
  estate.inhabitants = 105;
  harvestOrTurnYear(estate);
  EXPECT_EQ(estate.year, 5);
  EXPECT_EQ(estate.week, 1);
  // 12 slaves, 3 warriors and 105 inhabitants make 120 persons at 50 coins each. The charge may
  // exceed the purse: 1000 - 6000 leaves -5000.
  EXPECT_EQ(estate.coins, 1000 - 120 * 50);
}

TEST(Season, AHarvestDueInWeekFiftyThreeTakesTheYearTurnsPlace) {
  Estate estate = playedEstate();
  estate.week = 53;
  estate.potatoesHarvestWeek = 53;
  estate.potatoesPlanted = 2;
  // The harvest is looked at before the year's end and one call does one step, so the week stays
  // 53 and no one is charged.
  harvestOrTurnYear(estate);
  EXPECT_EQ(estate.potatoes, 15);
  EXPECT_EQ(estate.week, 53);
  EXPECT_EQ(estate.coins, 100);
}

}  // namespace

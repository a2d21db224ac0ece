// SPDX-License-Identifier: GPL-3.0-or-later
#include "estate/day_rules.h"

#include "console/arith.h"

namespace {

constexpr long double kStockScale = 10000;
constexpr long double kMercenaryStockScale = 5000;
constexpr long double kPriceNumerator = 50000;
constexpr long double kGrowthDivisor = 10;
// Growth is lost when it comes to less than half a slave: 10 slaves give 10.1 and stay 10, while
// 51 give 51.51 and become 52.
constexpr float kSlaveGrowth = 1.01f;  // its single-precision value decides halves
constexpr long double kGrainYield = 4;
constexpr long double kPotatoesYield = 5;
constexpr float kYearTurnWeek = 53;
constexpr long double kUpkeep = 50;

long double uniform(Generator& generator) { return randomUniform(generator); }

// u × value, made whole.
float drawUpTo(Generator& generator, float value) { return arith::roundToSingle(uniform(generator) * value); }

// Rounds a drawn stock in place and returns its price.
float settleStock(float& stock) {
  stock = arith::roundToSingle(stock);
  return stockPrice(stock);
}

}  // namespace

// Every amount is drawn whatever the roll turns out to be, so the generator moves on by the same
// number of draws each day. Reordering these statements would hand each amount a different random
// number. The amounts are shares of the Estate as it stands now: a draw of 0.3 with 10 warriors
// finds 3 coins.
DayDraws drawDay(Generator& generator, const Estate& estate) {
  DayDraws draws;
  draws.eventRoll = drawUpTo(generator, 200);
  draws.treasureFound = drawUpTo(generator, estate.warriors);
  draws.captivesTaken = drawUpTo(generator, estate.warriors);
  draws.plagueDeaths = drawUpTo(generator, estate.slaves);
  draws.epidemicDeaths = drawUpTo(generator, estate.inhabitants);
  // Halved before the one rounding, so a draw of 0.5 with 100 inhabitants gives 25 volunteers.
  draws.volunteerCount = arith::roundToSingle(arith::divide(uniform(generator) * estate.inhabitants, 2));
  draws.revoltRansom = drawUpTo(generator, estate.coins);
  return draws;
}

// Ask this after the day has advanced and before advanceWeek, which sets the day to 1 itself and
// would make the answer true again. In later weeks the day goes from that 1 to 2, so an advance
// reaches 1 only from a new game's 0.
bool isWeekComplete(const Estate& estate) { return estate.day == 8 || estate.day == 1; }

// Expects a whole stock, as settleStock passes it: 0.4 is first rounded to 0 and priced at 50000,
// where dividing by 0.4 would give 125000. A stock of 3000 costs 17.
float stockPrice(float stock) {
  // Mended: a stock that rounds to 0 is priced as a stock of 1; the division
  // would have no result and end the game.
  if (stock == 0) {
    return arith::roundToSingle(kPriceNumerator);
  }
  return arith::roundToSingle(arith::divide(kPriceNumerator, stock));
}

// The order of the draws decides which random number each good gets; the pricing below draws
// nothing, so its order is free.
void redrawMarket(Generator& generator, Estate& estate) {
  estate.stockGrain = arith::toSingle(uniform(generator) * kStockScale);
  estate.stockPotatoes = arith::toSingle(uniform(generator) * kStockScale);
  estate.stockSlaves = arith::toSingle(uniform(generator) * kStockScale);
  estate.stockLand = arith::toSingle(uniform(generator) * kStockScale);
  // Half the scale of the other goods makes mercenaries dearer: a draw of 0.5 gives a stock of
  // 2500 at 20 coins, against 5000 at 10.
  estate.stockMercenaries = arith::toSingle(uniform(generator) * kMercenaryStockScale);
  estate.pricePotatoes = settleStock(estate.stockPotatoes);
  estate.priceGrain = settleStock(estate.stockGrain);
  estate.priceSlaves = settleStock(estate.stockSlaves);
  estate.priceMercenaries = settleStock(estate.stockMercenaries);
  estate.priceLand = settleStock(estate.stockLand);
}

void advanceWeek(Estate& estate) {
  // The week is not wrapped here: 52 becomes 53, which harvestOrTurnYear turns into week 1 of the
  // next year.
  estate.week = arith::toSingle(static_cast<long double>(estate.week) + 1);
  estate.day = 1;
}

void growPopulation(Estate& estate) {
  const long double inhabitants = estate.inhabitants;
  // With a tax rate of 0.5, 100 inhabitants gain 0.5 × 100 / 10 = 5; at a rate of 1 they gain
  // none.
  estate.inhabitants = arith::roundToSingle(
      inhabitants +
      arith::divide((1 - static_cast<long double>(estate.taxRate)) * inhabitants, kGrowthDivisor));
  estate.slaves = arith::roundToSingle(static_cast<long double>(estate.slaves) * kSlaveGrowth);
}

// Call it once the week has left 0, because a harvest week of 0 means that nothing is due and
// would match week 0. If both crops are due in the same week, this call brings in the grain and
// leaves the potatoes' fields as they are.
void harvestOrTurnYear(Estate& estate) {
  if (estate.week == estate.grainHarvestWeek) {
    // Back at 0, the harvest week lets checkPlanting accept this crop again, and clearing the
    // planted amount below returns its land to freeLand.
    estate.grainHarvestWeek = 0;
    estate.grain = arith::toSingle(estate.grainPlanted * kGrainYield + estate.grain);
    estate.grainPlanted = 0;
    return;
  }
  if (estate.week == estate.potatoesHarvestWeek) {
    estate.potatoesHarvestWeek = 0;
    estate.potatoes = arith::toSingle(estate.potatoesPlanted * kPotatoesYield + estate.potatoes);
    estate.potatoesPlanted = 0;
    return;
  }
  if (estate.week == kYearTurnWeek) {
    estate.year = arith::toSingle(static_cast<long double>(estate.year) + 1);
    estate.week = 1;
    const long double people = static_cast<long double>(estate.slaves) + estate.warriors + estate.inhabitants;
    // Slaves, warriors and inhabitants cost the same: 120 people take 6000 coins. There is no
    // floor, so coins can go below 0.
    estate.coins = arith::toSingle(estate.coins - people * kUpkeep);
    return;
  }
}

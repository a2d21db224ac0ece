// SPDX-License-Identifier: GPL-3.0-or-later
#include "estate/estate.h"

#include "console/arith.h"

// Land under either crop counts as taken until its harvest: 10 sotkas with 3 of grain and 2 of
// potatoes leave 5.
float freeLand(const Estate& estate) {
  return arith::toSingle(static_cast<long double>(estate.land) - estate.grainPlanted -
                         estate.potatoesPlanted);
}

float taxPercentage(const Estate& estate) {
  return arith::toSingle(static_cast<long double>(estate.taxRate) * 100);
}

void startNewGame(Estate& estate) {
  estate.taxRate = 0.5f;
  estate.coins = 100;
  estate.land = 10;
  estate.slaves = 10;
  estate.warriors = 10;
  estate.inhabitants = 100;
  estate.grain = 5;
  estate.potatoes = 5;
  estate.grainPlanted = 0;
  estate.potatoesPlanted = 0;
  estate.year = 1;
  // From day 0 the first advance reaches day 1, which isWeekComplete accepts as a finished week.
  estate.week = 0;
  estate.day = 0;
  estate.grainHarvestWeek = 0;
  estate.potatoesHarvestWeek = 0;
  estate.armyOnCampaign = 0;
}

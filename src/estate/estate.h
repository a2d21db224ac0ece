// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Estate: the whole state of one game, 26 single-precision fields in the
// order of the saved-game file, and the option beside it.
#include <array>

struct Estate {
  float coins = 0;
  float land = 0;
  float slaves = 0;
  float warriors = 0;
  float inhabitants = 0;
  float grain = 0;
  float potatoes = 0;
  float grainPlanted = 0;
  float potatoesPlanted = 0;
  float year = 0;
  float week = 0;
  float day = 0;
  float grainHarvestWeek = 0;
  float potatoesHarvestWeek = 0;
  float pricePotatoes = 0;
  float priceGrain = 0;
  float priceSlaves = 0;
  float priceMercenaries = 0;
  float priceLand = 0;
  float stockGrain = 0;
  float stockPotatoes = 0;
  float stockSlaves = 0;
  float stockLand = 0;
  float stockMercenaries = 0;
  float taxRate = 0;
  float armyOnCampaign = 0;
};

// The persisted order: the one definition that the saved-game writer, the
// autosave and the loader use.
inline constexpr std::array<float Estate::*, 26> kPersistedFields = {
    &Estate::coins,
    &Estate::land,
    &Estate::slaves,
    &Estate::warriors,
    &Estate::inhabitants,
    &Estate::grain,
    &Estate::potatoes,
    &Estate::grainPlanted,
    &Estate::potatoesPlanted,
    &Estate::year,
    &Estate::week,
    &Estate::day,
    &Estate::grainHarvestWeek,
    &Estate::potatoesHarvestWeek,
    &Estate::pricePotatoes,
    &Estate::priceGrain,
    &Estate::priceSlaves,
    &Estate::priceMercenaries,
    &Estate::priceLand,
    &Estate::stockGrain,
    &Estate::stockPotatoes,
    &Estate::stockSlaves,
    &Estate::stockLand,
    &Estate::stockMercenaries,
    &Estate::taxRate,
    &Estate::armyOnCampaign,
};

// The program-wide game state: the Estate and the autosave option, which is
// not part of a saved game.
struct Game {
  Estate estate;
  float autosaveOn = 0;  // 1 = on
};

// Derived values, recomputed wherever they are used.
float freeLand(const Estate& estate);
float taxPercentage(const Estate& estate);

// The new game's starting values; the market is left for the first tick.
void startNewGame(Estate& estate);

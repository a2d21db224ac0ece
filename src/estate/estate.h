// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Estate: the whole state of one game, 26 single-precision fields in the
// order of the saved-game file, and the option beside it.
#include <array>
#include <cstddef>
#include <string_view>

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

// One field by its name.
struct EstateField {
  std::string_view name;
  float Estate::*member;
};

// The fields in the persisted order, which is the order of their
// declaration: the one list that the saved games and the tests go by.
inline constexpr std::array<EstateField, 26> kEstateFields = {{
    {"coins", &Estate::coins},
    {"land", &Estate::land},
    {"slaves", &Estate::slaves},
    {"warriors", &Estate::warriors},
    {"inhabitants", &Estate::inhabitants},
    {"grain", &Estate::grain},
    {"potatoes", &Estate::potatoes},
    {"grainPlanted", &Estate::grainPlanted},
    {"potatoesPlanted", &Estate::potatoesPlanted},
    {"year", &Estate::year},
    {"week", &Estate::week},
    {"day", &Estate::day},
    {"grainHarvestWeek", &Estate::grainHarvestWeek},
    {"potatoesHarvestWeek", &Estate::potatoesHarvestWeek},
    {"pricePotatoes", &Estate::pricePotatoes},
    {"priceGrain", &Estate::priceGrain},
    {"priceSlaves", &Estate::priceSlaves},
    {"priceMercenaries", &Estate::priceMercenaries},
    {"priceLand", &Estate::priceLand},
    {"stockGrain", &Estate::stockGrain},
    {"stockPotatoes", &Estate::stockPotatoes},
    {"stockSlaves", &Estate::stockSlaves},
    {"stockLand", &Estate::stockLand},
    {"stockMercenaries", &Estate::stockMercenaries},
    {"taxRate", &Estate::taxRate},
    {"armyOnCampaign", &Estate::armyOnCampaign},
}};

// The list names every field once, in the order the struct declares them:
// an Estate filled with 0, 1, 2, ... holds i in the field of entry i, and no
// field is left out of the list.
static_assert(sizeof(Estate) == kEstateFields.size() * sizeof(float));
static_assert([] {
  const Estate numbered{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                        13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
  for (std::size_t i = 0; i < kEstateFields.size(); ++i) {
    if (numbered.*kEstateFields[i].member != static_cast<float>(i)) {
      return false;
    }
  }
  return true;
}());

// The persisted order as member pointers alone: the saved-game writer, the
// autosave and the loader go through it.
inline constexpr std::array<float Estate::*, kEstateFields.size()> kPersistedFields = [] {
  std::array<float Estate::*, kEstateFields.size()> members{};
  for (std::size_t i = 0; i < kEstateFields.size(); ++i) {
    members[i] = kEstateFields[i].member;
  }
  return members;
}();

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

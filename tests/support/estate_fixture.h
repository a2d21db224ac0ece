// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Estates for the tests: a market day, an estate whose every saved field
// holds a value of its own, an estate made from another by a few changed
// fields, and the fields in which two estates differ, by name.
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "estate/estate.h"

// An estate in the middle of a game with a market that offers everything.
inline Estate marketDay() {
  Estate e;
  e.coins = 1000;
  e.land = 30;
  e.slaves = 20;
  e.warriors = 10;
  e.inhabitants = 100;
  e.grain = 50;
  e.potatoes = 40;
  e.year = 2;
  e.week = 10;
  e.day = 3;
  e.pricePotatoes = 10;
  e.priceGrain = 20;
  e.priceSlaves = 50;
  e.priceMercenaries = 40;
  e.priceLand = 30;
  e.stockGrain = 100;
  e.stockPotatoes = 100;
  e.stockSlaves = 100;
  e.stockLand = 100;
  e.stockMercenaries = 100;
  e.taxRate = 0.5f;
  return e;
}

// Each saved field a different number (3, 6, 9, ...), so that a field written
// or read in another's place shows; a debt, a fractional tax, the army out
// on campaign and the third day of a week, as a game can hold them.
inline Estate variedEstate() {
  Estate estate;
  int i = 0;
  for (float Estate::*field : kPersistedFields) {
    estate.*field = static_cast<float>(++i * 3);
  }
  estate.coins = -37;
  estate.taxRate = 0.5f;
  estate.armyOnCampaign = 1;
  estate.day = 3;
  return estate;
}

using Changes = std::vector<std::pair<float Estate::*, float>>;

inline Estate with(Estate e, const Changes& changes) {
  for (const auto& [field, value] : changes) {
    e.*field = value;
  }
  return e;
}

// Empty when the two estates are the same.
inline std::string differences(const Estate& actual, const Estate& expected) {
  std::ostringstream out;
  for (const EstateField& field : kEstateFields) {
    const float a = actual.*field.member;
    const float b = expected.*field.member;
    if (a != b) {
      out << field.name << " is " << a << ", expected " << b << "; ";
    }
  }
  return out.str();
}

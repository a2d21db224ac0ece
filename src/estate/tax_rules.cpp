// SPDX-License-Identifier: GPL-3.0-or-later
#include "estate/tax_rules.h"

#include "console/arith.h"
#include "texts/texts.h"

namespace {

constexpr long double kTaxPerInhabitant = 10;
constexpr float kMiddleRate = 0.5f;
constexpr long double kRansomPerInhabitant = 5000;

}  // namespace

// True for weeks 4, 8, 12 and so on to 52; weeks are whole numbers, so comparing floats exactly
// works.
bool isTaxWeek(float week) {
  for (int taxWeek = 4; taxWeek <= 52; taxWeek += 4) {
    if (week == static_cast<float>(taxWeek)) {
      return true;
    }
  }
  return false;
}

// A rate of 0.5 with 100 inhabitants brings 0.5 × 10 × 100 = 500 coins.
float taxIncome(const Estate& estate) {
  return arith::roundToSingle(static_cast<long double>(estate.taxRate) * kTaxPerInhabitant *
                              estate.inhabitants);
}

std::array<std::string_view, 3> taxMood(float taxRate) {
  if (taxRate == 0) {
    return {// TRANSLATORS: Game screen, row 14 from column 30: the people's opinion at no tax, line 1
            // of 3.
            // room: 50
            TX("Народ очень доволен: не приходится платить"),
            // TRANSLATORS: Game screen, row 15 from column 30: the people's opinion at no tax, line 2
            // of 3.
            // room: 50
            TX("налоги. Он чтит Вас за Вашу щедрость!"),
            // TRANSLATORS: Game screen, row 16 from column 30: the people's opinion at no tax, line 3
            // of 3.
            // room: 50
            TX("(это может привести в Вашу армию добровольцев!)")};
  }
  if (taxRate < kMiddleRate) {
    return {// TRANSLATORS: Game screen, row 14 from column 30: the people's opinion at a tax below one
            // half, line 1 of 2.
            // room: 50
            TX("Народ доволен: налог не очень высокий."),
            // TRANSLATORS: Game screen, row 15 from column 30: the people's opinion at a tax below one
            // half, line 2 of 2.
            // room: 50
            TX("Он считает Вас самым справедливым правителем!"),
            {}};
  }
  if (taxRate == kMiddleRate) {
    return {// TRANSLATORS: Game screen, row 14 from column 30: the people's opinion at a tax of one
            // half, line 1 of 2.
            // room: 50
            TX("Народ недоволен высоким налогом и просит Вас"),
            // TRANSLATORS: Game screen, row 15 from column 30: the people's opinion at a tax of one
            // half, line 2 of 2.
            // room: 50
            TX("понизить его!"),
            {}};
  }
  // Kept as is: "черезвычайно" is the game's own spelling; the screen texts
  // are fixed byte for byte.
  return {// TRANSLATORS: Game screen, row 14 from column 30: the people's opinion at a tax above one
          // half, line 1 of 3.
          // room: 50
          TX("Ваш народ черезвычайно недоволен таким высоким"),
          // TRANSLATORS: Game screen, row 15 from column 30: the people's opinion at a tax above one
          // half, line 2 of 3.
          // room: 50
          TX("налогом и потому требует его понижения!!!"),
          // TRANSLATORS: Game screen, row 16 from column 30: the people's opinion at a tax above one
          // half, line 3 of 3.
          // room: 50
          TX("(такое поведение может привести к бунту!!!)")};
}

// Strictly above the middle rate, the same rates for which taxMood gives its revolt warning.
bool revoltBreaksOut(const Estate& estate) { return estate.taxRate > kMiddleRate; }

void settleRevolt(Estate& estate, float ransom) {
  // At the middle rate revoltBreaksOut is false, so no new revolt follows until the tax is raised
  // again.
  estate.taxRate = kMiddleRate;
  // A small ransom still adds one inhabitant; from 5000 up the share is rounded with the total, so
  // 12000 coins and 100 inhabitants give 102.4, made 102.
  if (ransom < kRansomPerInhabitant) {
    estate.inhabitants = arith::toSingle(static_cast<long double>(estate.inhabitants) + 1);
  } else {
    estate.inhabitants =
        arith::roundToSingle(arith::divide(ransom, kRansomPerInhabitant) + estate.inhabitants);
  }
  estate.coins = arith::toSingle(static_cast<long double>(estate.coins) - ransom);
}

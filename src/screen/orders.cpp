// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/orders.h"

#include <array>
#include <string_view>
#include <utility>

#include "console/arith.h"
#include "console/cp866.h"
#include "estate/estate.h"
#include "screen/game_screen.h"

namespace {

using Wide = long double;

// The Estate values that one crop is planted with.
struct Crop {
  float& seed;
  float& planted;
  float& harvestWeek;
  const float& otherPlanted;
  std::string_view subject;  // of the quantity prompt
};

Crop cropOf(Estate& estate, Order order) {
  if (order == Order::PlantPotatoes) {
    return {estate.potatoes, estate.potatoesPlanted, estate.potatoesHarvestWeek, estate.grainPlanted,
            "Посадка картофеля"_cp};
  }
  return {estate.grain, estate.grainPlanted, estate.grainHarvestWeek, estate.potatoesPlanted,
          "Посадка зерна"_cp};
}

// Four weeks after `week`, in a year of 52 weeks.
float harvestWeekAfter(float week) {
  if (week == 49) {
    return 1;
  }
  if (week == 50) {
    return 2;
  }
  if (week == 51) {
    return 3;
  }
  if (week == 52) {
    return 4;
  }
  return arith::toSingle(Wide{week} + 4);
}

void plant(Console& con, Estate& estate, const Crop& crop, float freeLand) {
  if (crop.harvestWeek > 0) {
    return errorTone(con);
  }
  // Kept as is: the amount is used exactly as typed, fractions and negative
  // amounts included: the rules hold for any number the prompt reads.
  const float amount = askQuantity(con, crop.subject);
  if (amount > crop.seed) {
    return errorTone(con);
  }
  if (amount > freeLand) {
    return errorTone(con);
  }
  // Both crops together may cover no more sotkas than slaves and inhabitants.
  if (Wide{amount} - estate.inhabitants + crop.otherPlanted > estate.slaves) {
    return errorTone(con);
  }
  crop.seed = arith::toSingle(Wide{crop.seed} - amount);
  // Kept as is: the field is set to the amount, not added to, and planting 0
  // still sets the harvest week: one crop of a kind grows at a time, reckoned
  // from its one planting.
  crop.planted = amount;
  crop.harvestWeek = harvestWeekAfter(estate.week);
}

void dismissWarrior(Console& con, Estate& estate) {
  if (estate.warriors == 0) {
    return errorTone(con);
  }
  estate.warriors = arith::toSingle(Wide{estate.warriors} - 1);
}

void dismissWarriors(Console& con, Estate& estate) {
  if (estate.warriors == 0) {
    return errorTone(con);
  }
  const float amount = askQuantity(con, "Войска"_cp);
  if (amount > estate.warriors) {
    return errorTone(con);
  }
  estate.warriors = arith::toSingle(Wide{estate.warriors} - amount);
}

// The campaign needs no warriors and costs nothing; only a campaign under way
// is refused, with the message that stays until Esc.
void sendOnCampaign(Console& con, Estate& estate) {
  if (estate.armyOnCampaign == 1) {
    errorTone(con);
    showEstateMessage(con, "Войско"_cp, {{"Ваше войско уже в походе!"_cp, std::nullopt, {}}});
    return;
  }
  estate.armyOnCampaign = 1;
}

// The tax rate steps by one tenth and wraps from 1 to 0. The rates are the
// very constants they are compared with, so the comparisons are exact; a rate
// that is none of them stays.
constexpr std::array<std::pair<float, float>, 11> kTaxSteps = {{
    {0.0f, 0.1f},
    {1.0f, 0.0f},
    {0.1f, 0.2f},
    {0.2f, 0.3f},
    {0.3f, 0.4f},
    {0.4f, 0.5f},
    {0.5f, 0.6f},
    {0.6f, 0.7f},
    {0.7f, 0.8f},
    {0.8f, 0.9f},
    {0.9f, 1.0f},
}};

void stepTaxRate(Estate& estate) {
  for (const auto& [from, to] : kTaxSteps) {
    if (estate.taxRate == from) {
      estate.taxRate = to;
      return;
    }
  }
}

}  // namespace

void carryOutOrder(Console& con, Estate& estate, Order order, float freeLand) {
  switch (order) {
    case Order::PlantPotatoes:
    case Order::PlantGrain:
      return plant(con, estate, cropOf(estate, order), freeLand);
    case Order::DismissWarrior:
      return dismissWarrior(con, estate);
    case Order::DismissWarriors:
      return dismissWarriors(con, estate);
    case Order::Campaign:
      return sendOnCampaign(con, estate);
    case Order::StepTaxRate:
      return stepTaxRate(estate);
  }
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The estate orders: planting, dismissing warriors, the campaign and the tax
// rate.
#include <array>
#include <utility>

#include "console/arith.h"
#include "estate/commands.h"
#include "estate/estate.h"

namespace {

using Wide = long double;

// The Estate fields that one crop is planted with.
struct Crop {
  float Estate::*seed;
  float Estate::*planted;
  float Estate::*harvestWeek;
  float Estate::*otherPlanted;
};

Crop cropOf(Order order) {
  if (order == Order::PlantPotatoes) {
    return {&Estate::potatoes, &Estate::potatoesPlanted, &Estate::potatoesHarvestWeek, &Estate::grainPlanted};
  }
  return {&Estate::grain, &Estate::grainPlanted, &Estate::grainHarvestWeek, &Estate::potatoesPlanted};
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

// Kept as is: the amount is used exactly as typed, fractions and negative
// amounts included: the rules hold for any number the prompt reads.
Verdict checkPlanting(const Estate& estate, const Crop& crop, float freeLand, std::optional<float> amount) {
  if (estate.*crop.harvestWeek > 0) {
    return Verdict::CropGrowing;
  }
  if (!amount) {
    return Verdict::AskAmount;
  }
  if (*amount > estate.*crop.seed) {
    return Verdict::NotHeld;
  }
  if (*amount > freeLand) {
    return Verdict::TooLittleFreeLand;
  }
  // Both crops together may cover no more sotkas than slaves and inhabitants.
  if (Wide{*amount} - estate.inhabitants + estate.*crop.otherPlanted > estate.slaves) {
    return Verdict::WorkersNeeded;
  }
  return Verdict::Allowed;
}

void plant(Estate& estate, const Crop& crop, float amount) {
  estate.*crop.seed = arith::toSingle(Wide{estate.*crop.seed} - amount);
  // Kept as is: the field is set to the amount, not added to, and planting 0
  // still sets the harvest week: one crop of a kind grows at a time, reckoned
  // from its one planting.
  estate.*crop.planted = amount;
  estate.*crop.harvestWeek = harvestWeekAfter(estate.week);
}

Verdict checkDismissing(const Estate& estate, std::optional<float> amount) {
  if (estate.warriors == 0) {
    return Verdict::NotHeld;
  }
  if (!amount) {
    return Verdict::AskAmount;
  }
  if (*amount > estate.warriors) {
    return Verdict::NotHeld;
  }
  return Verdict::Allowed;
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

Verdict checkCommand(const Estate& estate, Order order, float freeLand, std::optional<float> amount) {
  switch (order) {
    case Order::PlantPotatoes:
    case Order::PlantGrain:
      return checkPlanting(estate, cropOf(order), freeLand, amount);
    case Order::DismissWarrior:
      return estate.warriors == 0 ? Verdict::NotHeld : Verdict::Allowed;
    case Order::DismissWarriors:
      return checkDismissing(estate, amount);
    case Order::Campaign:
      // The campaign needs no warriors and costs nothing; only a campaign
      // under way is refused.
      return estate.armyOnCampaign == 1 ? Verdict::CampaignUnderWay : Verdict::Allowed;
    case Order::StepTaxRate:
      break;
  }
  return Verdict::Allowed;
}

void applyCommand(Estate& estate, Order order, float amount) {
  switch (order) {
    case Order::PlantPotatoes:
    case Order::PlantGrain:
      return plant(estate, cropOf(order), amount);
    case Order::DismissWarrior:
      estate.warriors = arith::toSingle(Wide{estate.warriors} - 1);
      return;
    case Order::DismissWarriors:
      estate.warriors = arith::toSingle(Wide{estate.warriors} - amount);
      return;
    case Order::Campaign:
      estate.armyOnCampaign = 1;
      return;
    case Order::StepTaxRate:
      return stepTaxRate(estate);
  }
}

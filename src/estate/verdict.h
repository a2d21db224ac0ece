// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the checks of a player's command answer (trading.h, orders.h). A
// command's checks are made in their order and the first that fails refuses
// it; a command with a typed amount is judged in two steps, since the checks
// before its quantity prompt decide whether the amount is asked for at all.
// The rules only judge and change the Estate: asking, beeping and drawing
// are the screen's.
enum class Verdict {
  Allowed,
  AskAmount,  // the checks before the quantity prompt passed
  // Refused, by the first check that failed:
  TooFewCoins,        // the price is more than the coins
  NotInStock,         // the market has too few of the good
  NotHeld,            // the estate has too few of what it would give: goods, seed, warriors
  TooLittleFreeLand,  // land is sold and planted only where nothing grows
  WorkersNeeded,      // the planted land needs more hands than would be left
  CropGrowing,        // one crop of a kind grows at a time
  CampaignUnderWay,
};

constexpr bool isRefusal(Verdict verdict) {
  return verdict != Verdict::Allowed && verdict != Verdict::AskAmount;
}

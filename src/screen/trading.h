// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The market commands of the letter keys: buying and selling potatoes,
// grain, land and slaves by one, by ten or by a typed quantity, and hiring
// mercenaries, who join the warriors.
struct Console;
struct Estate;

enum class Good { Potatoes, Grain, Land, Slaves, Mercenaries };

enum class Deal { BuyOne, BuyTen, BuyTyped, SellOne, SellTen, SellTyped };

// One market command: a good and how it is traded. Mercenaries are only
// bought, by one and by a typed quantity.
struct Trade {
  Good good = Good::Potatoes;
  Deal deal = Deal::BuyOne;
  bool operator==(const Trade&) const = default;
};

// Carries the trade out, or refuses it with one error tone at the first
// check that fails and changes nothing. `freeLand` is the unplanted land as
// the current pass computed it.
void carryOutTrade(Console& con, Estate& estate, Trade trade, float freeLand);

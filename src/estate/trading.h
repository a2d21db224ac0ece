// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of the market trades of the letter keys (trading.cpp).
#include <optional>

#include "estate/verdict.h"

struct Estate;

enum class Good { Potatoes, Grain, Land, Slaves, Mercenaries };

enum class Deal { BuyOne, BuyTen, BuyTyped, SellOne, SellTen, SellTyped };

// One market command: a good and how it is traded. Mercenaries are only
// bought, by one and by a typed quantity, and join the warriors.
struct Trade {
  Good good = Good::Potatoes;
  Deal deal = Deal::BuyOne;
  bool operator==(const Trade&) const = default;
};

bool isPurchase(Deal deal);
// What a trade moves: 1, 10 or the typed amount.
float quantityOf(Deal deal, float typed);

// Without `amount`, the checks that come before the quantity prompt, which
// are all the checks of a trade that asks for no amount; with the typed
// amount, all its checks. `freeLand` is the unplanted land as the current
// pass computed it.
Verdict checkCommand(const Estate& estate, Trade trade, float freeLand,
                     std::optional<float> amount = std::nullopt);

// Carries out a trade that its checks allowed. `amount` is the typed amount;
// the trades that ask for none do not look at it.
void applyCommand(Estate& estate, Trade trade, float amount);

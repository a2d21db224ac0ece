// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of the estate orders of the digit keys (orders.cpp).
#include <optional>

#include "estate/verdict.h"

struct Estate;

// The orders only record what the player wants; the day tick decides what
// follows from them.
enum class Order { PlantPotatoes, PlantGrain, DismissWarrior, DismissWarriors, Campaign, StepTaxRate };

// Without `amount`, the checks that come before the quantity prompt, which
// are all the checks of an order that asks for no amount; with the typed
// amount, all its checks. `freeLand` is the unplanted land as the current
// pass computed it.
Verdict checkCommand(const Estate& estate, Order order, float freeLand,
                     std::optional<float> amount = std::nullopt);

// Carries out an order that its checks allowed. `amount` is the typed
// amount; the orders that ask for none do not look at it.
void applyCommand(Estate& estate, Order order, float amount);

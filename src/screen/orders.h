// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The estate orders of the digit keys: planting, dismissing warriors, the
// campaign and the tax rate. They only record the order; the day tick
// decides what follows from it.
struct Console;
struct Estate;

enum class Order { PlantPotatoes, PlantGrain, DismissWarrior, DismissWarriors, Campaign, StepTaxRate };

// Carries the order out, or refuses it with one error tone at the first check
// that fails and changes nothing. `freeLand` is the unplanted land as the
// current pass computed it.
void carryOutOrder(Console& con, Estate& estate, Order order, float freeLand);

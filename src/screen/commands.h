// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's commands on the game screen: the quantity prompt of a command
// that asks for an amount, the error tone of a refusal, and the message of a
// campaign already under way. What a command checks and changes is the
// estate's rule.
#include "estate/trade_or_order.h"

struct Console;
struct Estate;

// Carries the command out, or refuses it with one error tone at the first
// check that fails and changes nothing. `freeLand` is the unplanted land as
// the current pass computed it.
void carryOutCommand(Console& con, Estate& estate, const Command& command, float freeLand);

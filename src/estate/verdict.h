// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the checks of a player's command answer (trading.h, orders.h). A
// command's checks are made in their order and the first that fails refuses
// it; a command with a typed amount is judged in two steps, since the checks
// before its quantity prompt decide whether the amount is asked for at all.
// The rules only judge and change the Estate: asking, beeping and drawing
// are the screen's.
enum class Verdict {
  Refused,
  AskAmount,  // the checks before the quantity prompt passed
  Allowed,
};

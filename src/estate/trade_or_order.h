// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A player's command, a market trade or an estate order, judged and carried
// out by the rules of the one it holds.
#include <optional>
#include <variant>

#include "estate/orders.h"
#include "estate/trading.h"

using Command = std::variant<Trade, Order>;

inline Verdict checkCommand(const Estate& estate, const Command& command, float freeLand,
                            std::optional<float> amount = std::nullopt) {
  return std::visit([&](auto each) { return checkCommand(estate, each, freeLand, amount); }, command);
}

inline void applyCommand(Estate& estate, const Command& command, float amount) {
  std::visit([&](auto each) { applyCommand(estate, each, amount); }, command);
}

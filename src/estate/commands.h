// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of the player's commands: the market trades of the letter keys
// and the estate orders of the digit keys. A command's checks are made in
// their order and the first that fails refuses it; a command with a typed
// amount is judged in two steps, since the checks before its quantity prompt
// decide whether the amount is asked for at all. These functions only judge
// and change the Estate: asking, beeping and drawing are the screen's.
#include <optional>
#include <variant>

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

// The orders only record what the player wants; the day tick decides what
// follows from them.
enum class Order { PlantPotatoes, PlantGrain, DismissWarrior, DismissWarriors, Campaign, StepTaxRate };

using Command = std::variant<Trade, Order>;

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

bool isPurchase(Deal deal);
// What a trade moves: 1, 10 or the typed amount.
float quantityOf(Deal deal, float typed);

// Without `amount`, the checks that come before the quantity prompt, which
// are all the checks of a command that asks for no amount; with the typed
// amount, all the checks of the command. `freeLand` is the unplanted land as
// the current pass computed it.
Verdict checkCommand(const Estate& estate, Trade trade, float freeLand,
                     std::optional<float> amount = std::nullopt);
Verdict checkCommand(const Estate& estate, Order order, float freeLand,
                     std::optional<float> amount = std::nullopt);

// Carries out a command that its checks allowed. `amount` is the typed
// amount; the commands that ask for none do not look at it.
void applyCommand(Estate& estate, Trade trade, float amount);
void applyCommand(Estate& estate, Order order, float amount);

inline Verdict checkCommand(const Estate& estate, const Command& command, float freeLand,
                            std::optional<float> amount = std::nullopt) {
  return std::visit([&](auto each) { return checkCommand(estate, each, freeLand, amount); }, command);
}

inline void applyCommand(Estate& estate, const Command& command, float amount) {
  std::visit([&](auto each) { applyCommand(estate, each, amount); }, command);
}

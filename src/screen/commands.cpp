// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/commands.h"

#include <optional>
#include <string_view>
#include <variant>

#include "screen/game_screen.h"
#include "texts/texts.h"

namespace {

// The subjects of the quantity prompts.
std::string_view promptSubject(Trade trade) {
  switch (trade.good) {
    case Good::Potatoes:
      return "Картофель"_tx;
    case Good::Grain:
      return "Зерно"_tx;
    case Good::Land:
      return "Земля"_tx;
    case Good::Slaves:
      return "Рабы"_tx;
    case Good::Mercenaries:
      // Mercenaries leave the switch for the return below it, so the function has a value to
      // return on every path, even for a number outside the enum.
      break;
  }
  return "Воины"_tx;
}

// carryOutCommand picks between the two overloads by the alternative that the command holds.
std::string_view promptSubject(Order order) {
  switch (order) {
    case Order::PlantPotatoes:
      return "Посадка картофеля"_tx;
    case Order::PlantGrain:
      return "Посадка зерна"_tx;
    case Order::DismissWarriors:
      return "Войска"_tx;
    case Order::DismissWarrior:
    case Order::Campaign:
    case Order::StepTaxRate:
      break;  // ask for no amount
  }
  return {};
}

}  // namespace

void carryOutCommand(Console& con, Estate& estate, const Command& command, float freeLand) {
  // The first check runs without an amount, so a command refused on other grounds shows no prompt.
  Verdict verdict = checkCommand(estate, command, freeLand);
  float amount = 0;
  if (verdict == Verdict::AskAmount) {
    amount = askQuantity(con, std::visit([](auto each) { return promptSubject(each); }, command));
    // The second check judges the typed amount against the same freeLand as the first and replaces
    // its verdict, so both kinds of refusal end in the branch below.
    verdict = checkCommand(estate, command, freeLand, amount);
  }
  if (verdict == Verdict::Refused) {
    errorTone(con);
    // A campaign under way is the one refusal that says why, until Esc.
    if (command == Command{Order::Campaign}) {
      showEstateMessage(con, "Войско"_tx, {{"Ваше войско уже в походе!"_tx, std::nullopt, {}}});
    }
    return;
  }
  // The amount is still 0 here for a command that asked for none.
  applyCommand(estate, command, amount);
}

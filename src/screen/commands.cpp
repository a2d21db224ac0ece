// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/commands.h"

#include <optional>
#include <string_view>
#include <variant>

#include "console/cp866.h"
#include "screen/game_screen.h"

namespace {

// The subjects of the quantity prompts.
std::string_view promptSubject(Trade trade) {
  switch (trade.good) {
    case Good::Potatoes:
      return "Картофель"_cp;
    case Good::Grain:
      return "Зерно"_cp;
    case Good::Land:
      return "Земля"_cp;
    case Good::Slaves:
      return "Рабы"_cp;
    case Good::Mercenaries:
      break;
  }
  return "Воины"_cp;
}

std::string_view promptSubject(Order order) {
  switch (order) {
    case Order::PlantPotatoes:
      return "Посадка картофеля"_cp;
    case Order::PlantGrain:
      return "Посадка зерна"_cp;
    case Order::DismissWarriors:
      return "Войска"_cp;
    case Order::DismissWarrior:
    case Order::Campaign:
    case Order::StepTaxRate:
      break;  // ask for no amount
  }
  return {};
}

}  // namespace

void carryOutCommand(Console& con, Estate& estate, const Command& command, float freeLand) {
  Verdict verdict = checkCommand(estate, command, freeLand);
  float amount = 0;
  if (verdict == Verdict::AskAmount) {
    amount = askQuantity(con, std::visit([](auto each) { return promptSubject(each); }, command));
    verdict = checkCommand(estate, command, freeLand, amount);
  }
  if (verdict == Verdict::Refused) {
    errorTone(con);
    // A campaign under way is the one refusal that says why, until Esc.
    if (command == Command{Order::Campaign}) {
      showEstateMessage(con, "Войско"_cp, {{"Ваше войско уже в походе!"_cp, std::nullopt, {}}});
    }
    return;
  }
  applyCommand(estate, command, amount);
}

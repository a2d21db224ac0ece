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
      // TRANSLATORS: Game screen, row 12 from column 47: the subject of the prompt that buys or
      // sells potatoes.
      // room: 33
      return TX_IN("trade", "Картофель");
    case Good::Grain:
      // TRANSLATORS: Game screen, row 12 from column 47: the subject of the prompt that buys or
      // sells grain.
      // room: 33
      return TX_IN("trade", "Зерно");
    case Good::Land:
      // TRANSLATORS: Game screen, row 12 from column 47: the subject of the prompt that buys or
      // sells land.
      // room: 33
      return TX_IN("trade", "Земля");
    case Good::Slaves:
      // TRANSLATORS: Game screen, row 12 from column 47: the subject of the prompt that buys or
      // sells slaves.
      // room: 33
      return TX_IN("trade", "Рабы");
    case Good::Mercenaries:
      break;
  }
  // TRANSLATORS: Game screen, row 12 from column 47: the subject of the prompt that hires
  // mercenaries.
  // room: 33
  return TX("Воины");
}

std::string_view promptSubject(Order order) {
  switch (order) {
    case Order::PlantPotatoes:
      // TRANSLATORS: Game screen, row 12 from column 47: the subject of the prompt that plants
      // potatoes.
      // room: 33
      return TX("Посадка картофеля");
    case Order::PlantGrain:
      // TRANSLATORS: Game screen, row 12 from column 47: the subject of the prompt that plants
      // grain.
      // room: 33
      return TX("Посадка зерна");
    case Order::DismissWarriors:
      // TRANSLATORS: Game screen, row 12 from column 47: the subject of the prompt that
      // dismisses several warriors.
      // room: 33
      return TX("Войска");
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
      showEstateMessage(con,
                        // TRANSLATORS: Game screen, row 12 from column 47: the subject of the message that
                        // the army is already on campaign. room: 33
                        TX("Войско"),
                        {{// TRANSLATORS: Game screen, row 14 from column 30: the message of the campaign key
                          // while the army is on campaign. room: 50
                          TX("Ваше войско уже в походе!"),
                          std::nullopt,
                          {}}});
    }
    return;
  }
  applyCommand(estate, command, amount);
}

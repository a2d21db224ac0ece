// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/commands.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "console/catalog.h"
#include "console/number_text.h"
#include "console/telling.h"
#include "estate/estate.h"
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

// A good as a host that speaks for the screen names it.
std::string_view goodName(Good good) {
  switch (good) {
    case Good::Potatoes:
      // TRANSLATORS: Not shown: the good said when potatoes are bought or sold, or a trade of
      // them is refused. room: 80
      return TX_IN("good", "Картофель");
    case Good::Grain:
      // TRANSLATORS: Not shown: the good said when grain is bought or sold, or a trade of it is
      // refused. room: 80
      return TX_IN("good", "Зерно");
    case Good::Land:
      // TRANSLATORS: Not shown: the good said when land is bought or sold, or a trade of it is
      // refused. room: 80
      return TX_IN("good", "Земля");
    case Good::Slaves:
      // TRANSLATORS: Not shown: the good said when slaves are bought or sold, or a trade of them
      // is refused. room: 80
      return TX_IN("good", "Рабы");
    case Good::Mercenaries:
      break;
  }
  // TRANSLATORS: Not shown: the good said when mercenaries are hired, or a hire is refused.
  // room: 80
  return TX_IN("good", "Воины");
}

std::string_view promptSubject(Order order) {
  switch (order) {
    case Order::PlantPotatoes:
      // TRANSLATORS: Game screen, row 12 from column 47: the subject of the prompt that plants
      // potatoes; also said, before the amount, when they are planted or the planting is
      // refused.
      // room: 33
      return TX("Посадка картофеля");
    case Order::PlantGrain:
      // TRANSLATORS: Game screen, row 12 from column 47: the subject of the prompt that plants
      // grain; also said, before the amount, when it is planted or the planting is refused.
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

// The warriors, as said after a dismissal or a refused one.
std::string_view warriorsName() {
  // TRANSLATORS: Not shown: said before the warriors left after a dismissal, or before why a
  // dismissal is refused. room: 80
  return TX_IN("spoken", "Войска");
}

// What a command is called when it is refused: the good, or the order.
std::string_view commandName(Trade trade) { return goodName(trade.good); }

// The tax step and the campaign are never refused without a message.
std::string_view commandName(Order order) {
  return order == Order::DismissWarrior || order == Order::DismissWarriors ? warriorsName()
                                                                           : promptSubject(order);
}

std::string_view reasonText(Verdict verdict) {
  switch (verdict) {
    case Verdict::TooFewCoins:
      // TRANSLATORS: Not shown: why a trade or an order is refused, after the good or the
      // order and a colon: the price is more than the coins. room: 80
      return TX("не хватает монет");
    case Verdict::NotInStock:
      // TRANSLATORS: Not shown: why a purchase is refused: the market has too few. room: 80
      return TX("на рынке столько нет");
    case Verdict::NotHeld:
      // TRANSLATORS: Not shown: why a sale, a planting or a dismissal is refused: the estate
      // has too few. room: 80
      return TX("у вас столько нет");
    case Verdict::TooLittleFreeLand:
      // TRANSLATORS: Not shown: why a sale of land or a planting is refused. room: 80
      return TX("не хватает свободной земли");
    case Verdict::WorkersNeeded:
      // TRANSLATORS: Not shown: why a sale of slaves or a planting is refused: the planted land
      // needs more hands than would be left. room: 80
      return TX("не хватает рабочих рук");
    case Verdict::CropGrowing:
      // TRANSLATORS: Not shown: why a planting is refused: a crop of that kind still grows. room: 80
      return TX("урожай ещё не собран");
    case Verdict::Allowed:
    case Verdict::AskAmount:
    case Verdict::CampaignUnderWay:
      break;
  }
  return {};
}

// A number as the screen prints it, without its blanks.
std::string spokenNumber(float value) {
  const std::string text = numberText(value);
  const std::size_t first = text.find_first_not_of(' ');
  return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

// "Subject: what", in the chosen language.
std::string sentence(std::string_view subject, std::string_view what) {
  return std::string(translated(subject)) + ": " + std::string(what);
}

// What a trade that went through did: the good, how much, and the coins now.
std::string news(const Estate& estate, Trade trade, float amount) {
  const std::string_view done = isPurchase(trade.deal)
                                    ?
                                    // TRANSLATORS: Not shown: said by a host that speaks for the screen
                                    // (the page's screen reader) when a purchase goes through, before
                                    // the good and the amount. room: 80
                                    TX("Куплено:")
                                    :
                                    // TRANSLATORS: Not shown: said when a sale goes through, before the
                                    // good and the amount. room: 80
                                    TX("Продано:");
  // TRANSLATORS: Not shown: said after a trade that went through, before the coins the estate
  // now has. room: 80
  const std::string_view treasury = TX("в казне");
  return std::string(translated(done)) + " " + std::string(translated(goodName(trade.good))) + " " +
         spokenNumber(quantityOf(trade.deal, amount)) + ", " + std::string(translated(treasury)) + " " +
         spokenNumber(estate.coins);
}

std::string news(const Estate& estate, Order order, float amount) {
  switch (order) {
    case Order::PlantPotatoes:
    case Order::PlantGrain:
      return sentence(promptSubject(order), spokenNumber(amount));
    case Order::DismissWarrior:
    case Order::DismissWarriors:
      return sentence(warriorsName(), spokenNumber(estate.warriors));
    case Order::Campaign:
      // TRANSLATORS: Not shown: said when the army sets out on its campaign (key 5). room: 80
      return std::string(translated(TX("Войско выступило в поход")));
    case Order::StepTaxRate:
      break;
  }
  // TRANSLATORS: Not shown: said before the new tax rate after the tax key. room: 80
  return sentence(TX_IN("spoken", "Налог"), spokenNumber(taxPercentage(estate)) + "%");
}

}  // namespace

void carryOutCommand(Console& con, Estate& estate, const Command& command, float freeLand) {
  Verdict verdict = checkCommand(estate, command, freeLand);
  float amount = 0;
  if (verdict == Verdict::AskAmount) {
    amount = askQuantity(con, std::visit([](auto each) { return promptSubject(each); }, command));
    verdict = checkCommand(estate, command, freeLand, amount);
  }
  if (isRefusal(verdict)) {
    errorTone(con);
    // A campaign under way is the one refusal that says why, until Esc; the
    // others say it only to a host that speaks for the screen.
    if (verdict == Verdict::CampaignUnderWay) {
      showEstateMessage(con,
                        // TRANSLATORS: Game screen, row 12 from column 47: the subject of the message that
                        // the army is already on campaign. room: 33
                        TX("Войско"),
                        {{// TRANSLATORS: Game screen, row 14 from column 30: the message of the campaign key
                          // while the army is on campaign. room: 50
                          TX("Ваше войско уже в походе!"),
                          std::nullopt,
                          {}}});
    } else {
      const std::string_view name = std::visit([](auto each) { return commandName(each); }, command);
      announce(con, sentence(name, translated(reasonText(verdict))));
    }
    return;
  }
  applyCommand(estate, command, amount);
  announce(con, std::visit([&](auto each) { return news(estate, each, amount); }, command));
}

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
      return "Картофель"_tx;
    case Good::Grain:
      return "Зерно"_tx;
    case Good::Land:
      return "Земля"_tx;
    case Good::Slaves:
      return "Рабы"_tx;
    case Good::Mercenaries:
      break;
  }
  return "Воины"_tx;
}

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

// What a command is called when it is refused: the good, or the order.
std::string_view commandName(Trade trade) { return promptSubject(trade); }

// The tax step and the campaign are never refused without a message.
std::string_view commandName(Order order) {
  return order == Order::DismissWarrior ? "Войска"_tx : promptSubject(order);
}

std::string_view reasonText(Verdict verdict) {
  switch (verdict) {
    case Verdict::TooFewCoins:
      return "не хватает монет"_tx;
    case Verdict::NotInStock:
      return "на рынке столько нет"_tx;
    case Verdict::NotHeld:
      return "у вас столько нет"_tx;
    case Verdict::TooLittleFreeLand:
      return "не хватает свободной земли"_tx;
    case Verdict::WorkersNeeded:
      return "не хватает рабочих рук"_tx;
    case Verdict::CropGrowing:
      return "урожай ещё не собран"_tx;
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
  const std::string_view done = isPurchase(trade.deal) ? "Куплено:"_tx : "Продано:"_tx;
  return std::string(translated(done)) + " " + std::string(translated(promptSubject(trade))) + " " +
         spokenNumber(quantityOf(trade.deal, amount)) + ", " + std::string(translated("в казне"_tx)) + " " +
         spokenNumber(estate.coins);
}

std::string news(const Estate& estate, Order order, float amount) {
  switch (order) {
    case Order::PlantPotatoes:
    case Order::PlantGrain:
      return sentence(promptSubject(order), spokenNumber(amount));
    case Order::DismissWarrior:
    case Order::DismissWarriors:
      return sentence("Войска"_tx, spokenNumber(estate.warriors));
    case Order::Campaign:
      return std::string(translated("Войско выступило в поход"_tx));
    case Order::StepTaxRate:
      break;
  }
  return sentence("Налог"_tx, spokenNumber(taxPercentage(estate)) + "%");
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
      showEstateMessage(con, "Войско"_tx, {{"Ваше войско уже в походе!"_tx, std::nullopt, {}}});
    } else {
      const std::string_view name = std::visit([](auto each) { return commandName(each); }, command);
      announce(con, sentence(name, translated(reasonText(verdict))));
    }
    return;
  }
  applyCommand(estate, command, amount);
  announce(con, std::visit([&](auto each) { return news(estate, each, amount); }, command));
}

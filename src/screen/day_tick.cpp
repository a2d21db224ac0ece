// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/day_tick.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "console/arith.h"
#include "console/console.h"
#include "console/keyboard.h"
#include "console/random.h"
#include "console/telling.h"
#include "estate/day_rules.h"
#include "estate/estate.h"
#include "estate/events.h"
#include "estate/saved_game.h"
#include "estate/tax_rules.h"
#include "screen/game_screen.h"
#include "texts/texts.h"

namespace {

void collectTax(Console& con, Estate& estate) {
  const float income = taxIncome(estate);
  showEstateMessage(con, "Налоги"_tx, {{"Пополнение в казну за счет населения:"_tx, income, "монет."_tx}});
  estate.coins = arith::toSingle(static_cast<long double>(estate.coins) + income);
}

void runWeeklyStep(Console& con, Game& game) {
  Estate& estate = game.estate;
  scratchFilePause(con);
  reseedFromClock(con);
  redrawMarket(con.generator, estate);
  advanceWeek(estate);
  growPopulation(estate);
  // The autosave holds the new week's first day before its tax, harvest and
  // event.
  if (game.autosaveOn == 1) {
    writeSavedGame(con, estate, kAutosaveName);
  }
  if (isTaxWeek(estate.week)) {
    collectTax(con, estate);
  }
}

void showTaxMood(Console& con, const Estate& estate) {
  std::vector<MessageLine> lines;
  for (const std::string_view text : taxMood(estate.taxRate)) {
    lines.push_back({text, std::nullopt, {}});
  }
  showEstateMessage(con, "Народ о налогах..."_tx, lines);
}

// The end of a refused revolt, drawn in the reminder's light red that the
// frame leaves set, until any key, which is used up.
void showDeathScreen(Console& con) {
  static constexpr std::array<MessageLine, 4> kLines = {{
      {"Вам жалко было немного понизить налог?"_tx, std::nullopt, {}},
      {"Собаке собачья смерть!!! Весь"_tx, std::nullopt, {}},
      {"трон залит Вашей кровью!!!"_tx, std::nullopt, {}},
      {"Вот что значит не выполнять требования!!!"_tx, std::nullopt, {}},
  }};
  drawFrame(con);
  drawMessageBox(con, "Кто-то повёлся!!!"_tx, kLines);
  const Awaiting awaiting{con, KeyWait{}};
  nextKey(con);
}

// The rebels' box, drawn again until "y" or "n"; the answer decides whether
// the game goes on.
NextScreen runRevolt(Console& con, Estate& estate, float ransom) {
  const std::array<MessageLine, 4> lines = {{
      {"Из-за высокого налога жители взбунтовались"_tx, std::nullopt, {}},
      {"и требуют немедленного его понижения!!!"_tx, std::nullopt, {}},
      {"А также "_tx, ransom, " монет за Вашу жизнь."_tx},
      {"Вы согласны с их требованиями (y/n)?"_tx, std::nullopt, {}},
  }};
  static constexpr std::array<std::string_view, 2> kAnswers = {"y", "n"};
  const Awaiting awaiting{con, keyFromSet(kAnswers)};
  setColour(con, kMessageColour);
  for (;;) {
    drawMessageBox(con, "Бунт!!!"_tx, lines);
    const std::string key = nextKey(con);
    // Kept as is: only the lower-case letters answer; "Y", "N" and Esc draw
    // the box again. A refusal ends the game, so only the very letter asked
    // for counts.
    if (key == "y") {
      settleRevolt(estate, ransom);
      return NextScreen::CommandLoop;
    }
    if (key == "n") {
      showDeathScreen(con);
      return NextScreen::MainMenu;
    }
  }
}

void runChanceEvent(Console& con, Estate& estate, ChanceEvent event, const DayDraws& draws) {
  const EventReport report = reportOf(event, draws);
  const MessageLine line{report.before, report.amount, report.after};
  showEstateMessage(con, report.subject, {line});
  applyChanceEvent(event, estate, draws);
}

NextScreen runEventStep(Console& con, Estate& estate, const DayDraws& draws) {
  if (draws.eventRoll == 1) {
    showTaxMood(con, estate);
  } else if (draws.eventRoll == 2) {
    if (revoltBreaksOut(estate)) {
      return runRevolt(con, estate, draws.revoltRansom);
    }
  } else if (const std::optional<ChanceEvent> event = chanceEventFor(draws.eventRoll, estate)) {
    runChanceEvent(con, estate, *event, draws);
  }
  return NextScreen::CommandLoop;
}

}  // namespace

NextScreen runDayTick(Console& con, Game& game, TickEntry entry) {
  Estate& estate = game.estate;
  if (entry == TickEntry::Full) {
    clearScreen(con);
    drawFrame(con);
  }
  estate.day = arith::toSingle(static_cast<long double>(estate.day) + 1);
  reseedFromClock(con);
  const DayDraws draws = drawDay(con.generator, estate);
  if (isWeekComplete(estate)) {
    runWeeklyStep(con, game);
  }
  harvestOrTurnYear(estate);
  return runEventStep(con, estate, draws);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/day_tick.h"

#include <optional>
#include <string>
#include <vector>

#include "console/arith.h"
#include "console/console.h"
#include "console/cp866.h"
#include "console/random.h"
#include "estate/day_rules.h"
#include "estate/estate.h"
#include "estate/events.h"
#include "estate/saved_game.h"
#include "estate/tax_rules.h"
#include "screen/game_screen.h"

namespace {

void collectTax(Console& con, Estate& estate) {
  const float income = taxIncome(estate);
  showEstateMessage(con, "Налоги"_cp, {{"Пополнение в казну за счет населения:"_cp, income, "монет."_cp}});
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
  showEstateMessage(con, "Народ о налогах..."_cp, lines);
}

bool isKey(const std::string& key, char code) { return key.size() == 1 && key[0] == code; }

// Drawn again and again until any key, which is used up.
void showDeathScreen(Console& con) {
  drawFrame(con);  // leaves the light red of the reminder set
  for (;;) {
    printLineAt(con, 12, 47, "Кто-то повёлся!!!"_cp);
    printLineAt(con, 14, 30, "Вам жалко было немного понизить налог?"_cp);
    printLineAt(con, 15, 30, "Собаке собачья смерть!!! Весь"_cp);
    printLineAt(con, 16, 30, "трон залит Вашей кровью!!!"_cp);
    printLineAt(con, 17, 30, "Вот что значит не выполнять требования!!!"_cp);
    if (!pollKey(con).empty()) {
      return;
    }
    waitForKey(con, std::nullopt);
  }
}

// The rebels' box, drawn again until "y" or "n"; the answer decides whether
// the game goes on.
NextScreen runRevolt(Console& con, Estate& estate, float ransom) {
  setColour(con, kMessageColour);
  for (;;) {
    printLineAt(con, 12, 47, "Бунт!!!"_cp);
    printLineAt(con, 14, 30, "Из-за высокого налога жители взбунтовались"_cp);
    printLineAt(con, 15, 30, "и требуют немедленного его понижения!!!"_cp);
    placeCursor(con, 16, 30);
    printText(con, "А также "_cp, PrintEnding::NoEnd);
    printNumber(con, ransom, PrintEnding::NoEnd);
    printText(con, " монет за Вашу жизнь."_cp, PrintEnding::LineEnd);
    printLineAt(con, 17, 30, "Вы согласны с их требованиями (y/n)?"_cp);
    const std::string key = pollKey(con);
    // Kept as is: only the lower-case letters answer; "Y", "N" and Esc draw
    // the box again. A refusal ends the game, so only the very letter asked
    // for counts.
    if (isKey(key, 'y')) {
      settleRevolt(estate, ransom);
      return NextScreen::CommandLoop;
    }
    if (isKey(key, 'n')) {
      showDeathScreen(con);
      return NextScreen::MainMenu;
    }
    // Drawing again changes nothing on the screen, so waiting here for the
    // next key is the same as drawing without pause.
    if (key.empty()) {
      waitForKey(con, std::nullopt);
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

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
  const TickMessage message = taxMessage(income);
  showEstateMessage(con, message.subject, message.lines);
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
  // TRANSLATORS: Game screen, row 12 from column 47: the subject of the people's opinion
  // of the tax.
  // room: 33
  showEstateMessage(con, TX("Народ о налогах..."), lines);
}

// The end of a refused revolt, drawn in the reminder's light red that the
// frame leaves set, until any key, which is used up.
void showDeathScreen(Console& con) {
  static constexpr std::array<MessageLine, 4> kLines = {{
      // TRANSLATORS: Game screen, row 14 from column 30: the end of the game, line 1 of 4.
      // room: 50
      {TX("Вам жалко было немного понизить налог?"), std::nullopt, {}},
      // TRANSLATORS: Game screen, row 15 from column 30: the end of the game, line 2 of 4.
      // room: 50
      {TX("Собаке собачья смерть!!! Весь"), std::nullopt, {}},
      // TRANSLATORS: Game screen, row 16 from column 30: the end of the game, line 3 of 4.
      // room: 50
      {TX("трон залит Вашей кровью!!!"), std::nullopt, {}},
      // TRANSLATORS: Game screen, row 17 from column 30: the end of the game, line 4 of 4.
      // room: 50
      {TX("Вот что значит не выполнять требования!!!"), std::nullopt, {}},
  }};
  drawFrame(con);
  // TRANSLATORS: Game screen, row 12 from column 47, in light red: the subject of the end
  // of the game, when the revolt's demands were refused.
  // room: 33
  drawMessageBox(con, TX("Кто-то повёлся!!!"), kLines);
  const Awaiting awaiting{con, KeyWait{}};
  nextKey(con);
}

// The rebels' box, drawn again until "y" or "n"; the answer decides whether
// the game goes on.
NextScreen runRevolt(Console& con, Estate& estate, float ransom) {
  const TickMessage message = revoltMessage(ransom);
  static constexpr std::array<std::string_view, 2> kAnswers = {"y", "n"};
  const Awaiting awaiting{con, keyFromSet(kAnswers)};
  setColour(con, kMessageColour);
  for (;;) {
    drawMessageBox(con, message.subject, message.lines);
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

TickMessage taxMessage(float income) {
  return {// TRANSLATORS: Game screen, row 12 from column 47: the subject of the tax message.
          // room: 33
          TX("Налоги"),
          {{// TRANSLATORS: Game screen, row 14 from column 30: the tax message's line, before the
            // coins collected and "монет.".
            // room: 37
            TX("Пополнение в казну за счет населения:"), income,
            // TRANSLATORS: Game screen, row 14: the tax message's line, after the coins collected.
            // room: 6
            TX_COUNT("монет.", "монет.")}}};
}

TickMessage revoltMessage(float ransom) {
  return {// TRANSLATORS: Game screen, row 12 from column 47: the subject of the revolt.
          // room: 33
          TX("Бунт!!!"),
          {
              // TRANSLATORS: Game screen, row 14 from column 30: the revolt, line 1 of 4.
              // room: 50
              {TX("Из-за высокого налога жители взбунтовались"), std::nullopt, {}},
              // TRANSLATORS: Game screen, row 15 from column 30: the revolt, line 2 of 4.
              // room: 50
              {TX("и требуют немедленного его понижения!!!"), std::nullopt, {}},
              {// TRANSLATORS: Game screen, row 16 from column 30: the revolt, line 3 of 4, before
               // the ransom and " монет за Вашу жизнь.". The number brings a blank on each side
               // of it.
               // room: 15
               TX("А также "), ransom,
               // TRANSLATORS: Game screen, row 16: the revolt, line 3 of 4, after the ransom.
               // room: 21
               TX_COUNT(" монет за Вашу жизнь.", " монет за Вашу жизнь.")},
              // TRANSLATORS: Game screen, row 17 from column 30: the revolt, line 4 of 4, the
              // question that only a lower-case y or n answers.
              // room: 50
              {TX("Вы согласны с их требованиями (y/n)?"), std::nullopt, {}},
          }};
}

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

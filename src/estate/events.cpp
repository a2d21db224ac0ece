// SPDX-License-Identifier: GPL-3.0-or-later
#include "estate/events.h"

#include <array>

#include "console/arith.h"
#include "texts/texts.h"

namespace {

constexpr float kBirthFactor = 1.1f;  // its single-precision value decides halves

// Shared by the two events that bring the army home; both clear armyOnCampaign, so neither can
// come again until a new campaign is ordered.
bool armyCanReturn(const Estate& estate) { return estate.warriors > 0 && estate.armyOnCampaign == 1; }

// The sum is made in long double and narrowed to single precision once, at the end.
float added(float value, float amount) { return arith::toSingle(static_cast<long double>(value) + amount); }
float taken(float value, float amount) { return arith::toSingle(static_cast<long double>(value) - amount); }

// One row ties a roll to its event and to the condition the Estate must meet; the lambdas in the
// table capture nothing, so they convert to plain function pointers.
struct EventSlot {
  float roll;
  ChanceEvent event;
  bool (*holds)(const Estate&);
};

// Each roll appears in one row only, so the order of the rows does not affect the result. The
// exact float comparison works because drawDay makes the roll whole.
constexpr std::array<EventSlot, 8> kEventSlots = {{
    {3, ChanceEvent::Captives, armyCanReturn},
    {4, ChanceEvent::Treasure, armyCanReturn},
    {5, ChanceEvent::Plague, [](const Estate&) { return true; }},
    {6, ChanceEvent::Epidemic, [](const Estate&) { return true; }},
    {7, ChanceEvent::Volunteers, [](const Estate& e) { return e.taxRate == 0; }},
    {8, ChanceEvent::Births, [](const Estate& e) { return e.inhabitants > 0; }},
    {9, ChanceEvent::PotatoesSpoil, [](const Estate& e) { return e.potatoes > 0; }},
    {10, ChanceEvent::GrainSpoils, [](const Estate& e) { return e.grain > 0; }},
}};

}  // namespace

std::optional<ChanceEvent> chanceEventFor(float eventRoll, const Estate& estate) {
  for (const EventSlot& slot : kEventSlots) {
    if (eventRoll != slot.roll) {
      continue;
    }
    // A failed condition ends the search instead of trying another row: roll 7 with a tax rate of
    // 0.5 gives no event at all.
    if (!slot.holds(estate)) {
      return std::nullopt;
    }
    return slot.event;
  }
  return std::nullopt;
}

// Reads the amounts from the draws and changes nothing, so the box names the same figure that
// applyChanceEvent uses later, provided both get the same DayDraws. Without an amount, the first
// text is the whole line and the last one is empty.
EventReport reportOf(ChanceEvent event, const DayDraws& draws) {
  switch (event) {
    case ChanceEvent::Captives:
      return {"Рабы"_tx, "Ваши воины взяли в плен"_tx, draws.captivesTaken, "рабов."_tx};
    case ChanceEvent::Treasure:
      return {"Сокровища"_tx, "Ваши воины нашли"_tx, draws.treasureFound, "монет"_tx};
    case ChanceEvent::Plague:
      // Kept as is: the o before "!" is a Latin letter; the screen texts are
      // fixed byte for byte.
      return {"Чума"_tx, "Чума среди рабов!!!"_tx, draws.plagueDeaths, "рабов погиблo!"_tx};
    case ChanceEvent::Epidemic:
      return {"Эпидемия"_tx, "В деревне эпидемия!!!"_tx, draws.epidemicDeaths, "жителей погиблo!"_tx};
    case ChanceEvent::Volunteers:
      return {"Добровольцы из народа"_tx, "Добровольцы вступили в вашу армию!!!"_tx, std::nullopt, {}};
    case ChanceEvent::Births:
      return {"Жители"_tx, "Жители удачно размножились!!!"_tx, std::nullopt, {}};
    case ChanceEvent::PotatoesSpoil:
      return {"Картофель"_tx, "Лежащий на складе картофель испортился!"_tx, std::nullopt, {}};
    case ChanceEvent::GrainSpoils:
      return {"Зерно"_tx, "Лежащее на складе зерно испортилось!"_tx, std::nullopt, {}};
  }
  // Every enumerator returns above; this serves only a value outside the enumeration.
  return {};
}

// Does not test the event's condition again; that was settled by chanceEventFor, so pass only an
// event it returned, with that day's draws.
void applyChanceEvent(ChanceEvent event, Estate& estate, const DayDraws& draws) {
  switch (event) {
    case ChanceEvent::Captives:
      estate.slaves = added(estate.slaves, draws.captivesTaken);
      estate.armyOnCampaign = 0;
      break;
    case ChanceEvent::Treasure:
      estate.coins = added(estate.coins, draws.treasureFound);
      estate.armyOnCampaign = 0;
      break;
    case ChanceEvent::Plague:
      estate.slaves = taken(estate.slaves, draws.plagueDeaths);
      break;
    case ChanceEvent::Epidemic:
      estate.inhabitants = taken(estate.inhabitants, draws.epidemicDeaths);
      break;
    case ChanceEvent::Volunteers:
      // The same count leaves the inhabitants and joins the warriors, so the number of people
      // stays the same.
      estate.inhabitants = taken(estate.inhabitants, draws.volunteerCount);
      estate.warriors = added(estate.warriors, draws.volunteerCount);
      break;
    case ChanceEvent::Births:
      // 100 inhabitants become 110, but 4 give 4.4 and stay 4.
      estate.inhabitants = arith::roundToSingle(static_cast<long double>(estate.inhabitants) * kBirthFactor);
      break;
    case ChanceEvent::PotatoesSpoil:
      // Only the store is lost; potatoes in the ground and their harvest week stay, and grain is
      // treated likewise below.
      estate.potatoes = 0;
      break;
    case ChanceEvent::GrainSpoils:
      estate.grain = 0;
      break;
  }
}

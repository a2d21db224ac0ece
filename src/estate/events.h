// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chance events of rolls 3 to 10: which one a day's roll selects, whether
// its condition holds, what the player is told and what it changes.
#include <optional>
#include <string_view>

#include "estate/day_rules.h"
#include "estate/estate.h"

enum class ChanceEvent {
  Captives,
  Treasure,
  Plague,
  Epidemic,
  Volunteers,
  Births,
  PotatoesSpoil,
  GrainSpoils
};

// The event of `eventRoll` when its condition holds. Only the roll's own
// event is considered; rolls 1 and 2 (opinion and revolt) and rolls outside 3
// to 10 select none.
std::optional<ChanceEvent> chanceEventFor(float eventRoll, const Estate& estate);

// What the event's box says: the subject and one body line, a text or a
// text, the drawn amount and a text. The texts are the catalog's source
// texts, which the screen shows in the chosen language.
struct EventReport {
  std::string_view subject;
  std::string_view before;
  std::optional<float> amount;
  std::string_view after;
};

EventReport reportOf(ChanceEvent event, const DayDraws& draws);

// The event's change to the Estate, made once the player has read its box.
void applyChanceEvent(ChanceEvent event, Estate& estate, const DayDraws& draws);

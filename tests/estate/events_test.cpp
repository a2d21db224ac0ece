// SPDX-License-Identifier: GPL-3.0-or-later
#include "estate/events.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/cp866.h"

namespace {

// Checks how a day's drawn number turns into a chance event, what that event does to the estate
// and what its report says. The path under test is drawDay, which draws the roll and the amounts,
// then chanceEventFor, which picks an event or none from the roll and the estate, then
// applyChanceEvent and reportOf, which both take the same DayDraws. Apart from the first test, the
// cases use fixed rolls and the figures of amounts, so no random number enters them. Report texts
// are in code page 866 and are compared after conversion to UTF-8.
std::string utf8(std::string_view codes) { return cp866::toUtf8(codes); }

// With a new game's stores, people and warriors and the army sent out, rolls 3, 4, 8, 9 and 10
// find their conditions met, and a case need clear just one field to make one fail. Roll 7 is the
// reverse: it needs a zero tax rate.
Estate onCampaign() {
  Estate estate;
  startNewGame(estate);
  estate.week = 10;
  estate.day = 4;
  estate.armyOnCampaign = 1;
  return estate;
}

// The six figures differ from one another, so an effect or report that took the wrong draw would
// show a wrong number.
DayDraws amounts() {
  DayDraws draws;
  draws.treasureFound = 7;
  draws.captivesTaken = 4;
  draws.plagueDeaths = 3;
  draws.epidemicDeaths = 20;
  draws.volunteerCount = 30;
  draws.revoltRansom = 55;
  return draws;
}

TEST(ChanceEvents, TheDaysRollIsDrawnOnAScaleOf200AtTheEdgeOfARange) {
  // Each state gives the smallest u for which u x 200 rounds up to `roll`:
  // u x 200 lies just above roll - 0.5, where u x 199 would still round to
  // roll - 1 and bring the event below it, or none.
  struct Case {
    std::uint32_t state;
    float product;  // u x 200
    float roll;
    std::optional<ChanceEvent> event;
  };
  const Case cases[] = {
      {0x052011, 4.5000076f, 5, ChanceEvent::Plague},        // not 4, treasure without a campaign
      {0x54A5EF, 9.5000029f, 10, ChanceEvent::GrainSpoils},  // not 9, the potatoes
      {0x97C0B5, 10.500002f, 11, std::nullopt},              // not 10, the grain
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll);
    Estate estate;
    startNewGame(estate);  // potatoes and grain in store, no campaign
    Generator generator{c.state};
    // randomUniform advances the generator, so the product is checked on a copy and drawDay still
    // starts from c.state. The roll has to come from that same first number: 4.5000076 rounds to
    // 5.
    Generator copy = generator;
    EXPECT_FLOAT_EQ(randomUniform(copy) * 200, c.product);
    const DayDraws draws = drawDay(generator, estate);
    EXPECT_EQ(draws.eventRoll, c.roll);
    EXPECT_EQ(chanceEventFor(draws.eventRoll, estate), c.event);
  }
}

TEST(ChanceEvents, EachRollSelectsOnlyItsOwnEventWhenItsConditionHolds) {
  using Change = std::function<void(Estate&)>;
  struct Case {
    float roll;
    Change change;
    std::optional<ChanceEvent> expected;
  };
  const Change none = [](Estate&) {};
  // Rows that clear one field show whether the event depends on it. Plague is still selected with
  // no slaves and the epidemic with no inhabitants, while births need inhabitants and each
  // spoilage needs something in its store. For volunteers even a rate of 0.1 is too much.
  const std::vector<Case> cases = {
      {3, none, ChanceEvent::Captives},
      {3, [](Estate& e) { e.armyOnCampaign = 0; }, std::nullopt},
      {3, [](Estate& e) { e.warriors = 0; }, std::nullopt},
      {4, none, ChanceEvent::Treasure},
      {4, [](Estate& e) { e.armyOnCampaign = 0; }, std::nullopt},
      {4, [](Estate& e) { e.warriors = 0; }, std::nullopt},
      {5, [](Estate& e) { e.slaves = 0; }, ChanceEvent::Plague},
      {6, [](Estate& e) { e.inhabitants = 0; }, ChanceEvent::Epidemic},
      {7, [](Estate& e) { e.taxRate = 0; }, ChanceEvent::Volunteers},
      {7, [](Estate& e) { e.taxRate = 0.1f; }, std::nullopt},
      {7, none, std::nullopt},
      {8, none, ChanceEvent::Births},
      {8, [](Estate& e) { e.inhabitants = 0; }, std::nullopt},
      {9, none, ChanceEvent::PotatoesSpoil},
      {9, [](Estate& e) { e.potatoes = 0; }, std::nullopt},
      {10, none, ChanceEvent::GrainSpoils},
      {10, [](Estate& e) { e.grain = 0; }, std::nullopt},
      // The opinion and the revolt are not chance events; other rolls select nothing.
      {1, none, std::nullopt},
      {2, [](Estate& e) { e.taxRate = 1; }, std::nullopt},
      {0, none, std::nullopt},
      {11, none, std::nullopt},
      {200, none, std::nullopt},
  };
  for (const Case& c : cases) {
    // A fresh estate for each row keeps one row's change out of the next.
    Estate estate = onCampaign();
    c.change(estate);
    EXPECT_EQ(chanceEventFor(c.roll, estate), c.expected) << "roll " << c.roll;
  }
}

TEST(ChanceEvents, EffectsChangeOnlyTheirFields) {
  using Check = std::function<void(const Estate& before, const Estate& after)>;
  struct Case {
    ChanceEvent event;
    Check check;
  };
  const std::vector<Case> cases = {
      {ChanceEvent::Captives,
       [](const Estate& b, const Estate& a) {
         EXPECT_EQ(a.slaves, b.slaves + 4);
         EXPECT_EQ(a.armyOnCampaign, 0);
       }},
      {ChanceEvent::Treasure,
       [](const Estate& b, const Estate& a) {
         EXPECT_EQ(a.coins, b.coins + 7);
         EXPECT_EQ(a.armyOnCampaign, 0);
       }},
      {ChanceEvent::Plague, [](const Estate& b, const Estate& a) { EXPECT_EQ(a.slaves, b.slaves - 3); }},
      {ChanceEvent::Epidemic,
       [](const Estate& b, const Estate& a) { EXPECT_EQ(a.inhabitants, b.inhabitants - 20); }},
      {ChanceEvent::Volunteers,
       [](const Estate& b, const Estate& a) {
         EXPECT_EQ(a.inhabitants, b.inhabitants - 30);
         EXPECT_EQ(a.warriors, b.warriors + 30);
       }},
      {ChanceEvent::Births, [](const Estate&, const Estate& a) { EXPECT_EQ(a.inhabitants, 110); }},
      {ChanceEvent::PotatoesSpoil, [](const Estate&, const Estate& a) { EXPECT_EQ(a.potatoes, 0); }},
      {ChanceEvent::GrainSpoils, [](const Estate&, const Estate& a) { EXPECT_EQ(a.grain, 0); }},
  };
  for (const Case& c : cases) {
    const Estate before = onCampaign();
    Estate after = before;
    applyChanceEvent(c.event, after, amounts());
    c.check(before, after);
    // Every other field stays as it was.
    Estate expectedRest = after;
    for (float Estate::*field : {&Estate::coins, &Estate::slaves, &Estate::warriors, &Estate::inhabitants,
                                 &Estate::potatoes, &Estate::grain, &Estate::armyOnCampaign}) {
      expectedRest.*field = before.*field;
    }
    for (float Estate::*field : kPersistedFields) {
      EXPECT_EQ(expectedRest.*field, before.*field) << static_cast<int>(c.event);
    }
  }
}

// Halves round to the even number, so a factor of exactly 1.1 would turn 15 into 16.5 and then 16,
// and 115 into 126.5 and then 126. The expected 17 and 127 need a product slightly above the half.
// One inhabitant gives 1.1, which rounds back to 1.
TEST(ChanceEvents, BirthsMultiplyByTheStoredFactorJustAboveOnePointOne) {
  struct Case {
    float inhabitants, after;
  };
  for (const Case c : {Case{15, 17}, Case{115, 127}, Case{100, 110}, Case{1, 1}, Case{5, 6}}) {
    Estate estate = onCampaign();
    estate.inhabitants = c.inhabitants;
    applyChanceEvent(ChanceEvent::Births, estate, amounts());
    EXPECT_EQ(estate.inhabitants, c.after) << c.inhabitants;
  }
}

// The 3 deaths from amounts equal the 3 slaves, the largest loss that does not take the count
// below zero.
TEST(ChanceEvents, PlagueCanTakeEverySlaveButNoMore) {
  Estate estate = onCampaign();
  estate.slaves = 3;
  applyChanceEvent(ChanceEvent::Plague, estate, amounts());
  EXPECT_EQ(estate.slaves, 0);
}

// A store of 10000 and one of 1 both end at exactly 0, so the loss does not depend on the
// quantity.
TEST(ChanceEvents, SpoilageEmptiesAnyStore) {
  Estate estate = onCampaign();
  estate.potatoes = 10000;
  estate.grain = 1;
  applyChanceEvent(ChanceEvent::PotatoesSpoil, estate, amounts());
  applyChanceEvent(ChanceEvent::GrainSpoils, estate, amounts());
  EXPECT_EQ(estate.potatoes, 0);
  EXPECT_EQ(estate.grain, 0);
}

TEST(ChanceEvents, ReportsNameTheirAmount) {
  struct Case {
    ChanceEvent event;
    std::string subject, before;
    std::optional<float> amount;
    std::string after;
  };
  // The \x6f is the Latin letter o where a Cyrillic one would look the same; the comparison is by
  // bytes, so it must stay. An empty amount means the report has no number: volunteers have none
  // although amounts draws 30 of them.
  const std::vector<Case> cases = {
      {ChanceEvent::Captives, "Рабы", "Ваши воины взяли в плен", 4, "рабов."},
      {ChanceEvent::Treasure, "Сокровища", "Ваши воины нашли", 7, "монет"},
      {ChanceEvent::Plague, "Чума", "Чума среди рабов!!!", 3, "рабов погибл\x6f!"},
      {ChanceEvent::Epidemic, "Эпидемия", "В деревне эпидемия!!!", 20, "жителей погибл\x6f!"},
      {ChanceEvent::Volunteers, "Добровольцы из народа", "Добровольцы вступили в вашу армию!!!", std::nullopt,
       ""},
      {ChanceEvent::Births, "Жители", "Жители удачно размножились!!!", std::nullopt, ""},
      {ChanceEvent::PotatoesSpoil, "Картофель", "Лежащий на складе картофель испортился!", std::nullopt, ""},
      {ChanceEvent::GrainSpoils, "Зерно", "Лежащее на складе зерно испортилось!", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    const EventReport report = reportOf(c.event, amounts());
    EXPECT_EQ(utf8(report.subject), c.subject);
    EXPECT_EQ(utf8(report.before), c.before);
    EXPECT_EQ(report.amount, c.amount) << c.subject;
    EXPECT_EQ(utf8(report.after), c.after);
  }
}

}  // namespace

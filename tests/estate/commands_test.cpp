// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the market trades and the estate orders: the checks in their
// order before and after the quantity prompt, and the effects, including
// those kept although they look like slips.
#include "estate/commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "support/estate_fixture.h"

namespace {

using E = Estate;
using enum Good;
using enum Deal;
using enum Order;

// One command judged and carried out as the game screen does: the checks
// without an amount, then, when they ask for it, with the amount typed.
struct RuleCase {
  // Goes into the failure trace, since all cases of a table share the same assertion lines and
  // only this text tells them apart.
  const char* name;
  // The whole estate, not just the fields a case is about, so that the comparison at the end can
  // also catch a change nobody listed.
  Estate before;
  // Built from either a `Trade` (a good and a deal) or a plain `Order`, so one table form serves
  // the market and the estate commands alike.
  Command command;
  std::optional<float> typed;  // none: the quantity prompt must not be shown
  // True for a refusal at either stage; `typed` tells which one. Without an amount the refusal
  // must come from the first check, with an amount from the second. The table does not say which
  // refusal is given.
  bool refused;
  Changes changes = {};  // of a command carried out
};

// Handed to the commands that ask for no amount, which must not look at it.
constexpr float kUnasked = 1234;

// Judges one case in up to two stages and compares the resulting estate. The function returns
// nothing, so a failed ASSERT leaves only this case and the table goes on with the next one.
void expectRule(const RuleCase& c) {
  SCOPED_TRACE(c.name);
  // Taken once from the estate before the command and handed to both checks, because
  // `checkCommand` relies on the caller for the free land.
  const float free = freeLand(c.before);
  Verdict verdict = checkCommand(c.before, c.command, free);
  // Holds in both directions: a prompt where the case types nothing fails, and so does a typed
  // amount that was never asked for.
  ASSERT_EQ(verdict == Verdict::AskAmount, c.typed.has_value());
  if (c.typed) {
    verdict = checkCommand(c.before, c.command, free, *c.typed);
    // An amount must settle the matter; a second request for one would leave neither a refusal nor
    // a permission to act on.
    ASSERT_NE(verdict, Verdict::AskAmount);
  }
  EXPECT_EQ(isRefusal(verdict), c.refused);
  // A copy, so that `before` stays intact as the base of the expected estate. After a refusal the
  // copy is never touched, and a case with no changes listed then expects the estate exactly as it
  // was.
  Estate after = c.before;
  if (verdict == Verdict::Allowed) {
    // Reached only on `Allowed`, since the checks live in `checkCommand`. Where nothing was typed,
    // the odd amount 1234 goes in; a command that used it would give figures far from those
    // expected.
    applyCommand(after, c.command, c.typed.value_or(kUnasked));
  }
  // The expected estate is `before` with the listed fields replaced by their final values, not by
  // increments. A field left out of `changes` is expected to stay, which is how the cases that
  // leave the stock prove it.
  EXPECT_EQ(differences(after, with(c.before, c.changes)), "");
}

// Runs the cases independently: each carries its own starting estate, so their order does not
// matter and no effect passes from one to the next.
void expectRules(std::initializer_list<RuleCase> cases) {
  for (const RuleCase& c : cases) {
    expectRule(c);
  }
}

// The base of the market cases. The expected results follow from 1000 coins, 40 potatoes, 50
// grain, 30 sotkas, 20 slaves, 10 warriors, 100 of each good in stock, and prices of 10 for
// potatoes, 20 for grain, 30 for land, 50 for slaves and 40 for mercenaries. Changing the fixture
// shifts these results. It must stay above the constants built from it, as they are initialised in
// the order they stand.
const Estate kMarket = marketDay();

// Replaces the named fields only, so a case states just what matters to it and takes the rest from
// the base.
Estate market(const Changes& changes) { return with(kMarket, changes); }

// 25 sotkas of which 20 are planted: 5 free.
const Estate kFiveFree = market({{&E::land, 25}, {&E::grainPlanted, 12}, {&E::potatoesPlanted, 8}});

// Distinct from an amount of 0, which is a valid answer to the prompt and is typed in several
// cases.
constexpr std::nullopt_t kNoPrompt = std::nullopt;

// A single unit needs coins of at least the price and a stock that is not exactly 0. Hence 0.5 in
// stock still sells and ends at -0.5, and -2 goes on to -3. Mercenaries pass the same two tests
// but are not taken out of the stock, so one in stock can be hired again and again.
TEST(BuyingRules, OneUnit) {
  expectRules({
      {"E with coins exactly the price buys the last potato",
       market({{&E::coins, 10}, {&E::stockPotatoes, 1}}),
       Trade{Potatoes, BuyOne},
       kNoPrompt,
       false,
       {{&E::coins, 0}, {&E::potatoes, 41}, {&E::stockPotatoes, 0}}},
      {"E refused when the price exceeds the coins", market({{&E::coins, 9}}), Trade{Potatoes, BuyOne},
       kNoPrompt, true},
      {"E refused with an empty stock although coins suffice", market({{&E::stockPotatoes, 0}}),
       Trade{Potatoes, BuyOne}, kNoPrompt, true},
      {"E with a fractional stock passes the test against 0",
       market({{&E::stockPotatoes, 0.5f}}),
       Trade{Potatoes, BuyOne},
       kNoPrompt,
       false,
       {{&E::coins, 990}, {&E::potatoes, 41}, {&E::stockPotatoes, -0.5f}}},
      {"E with a negative stock passes the test against 0",
       market({{&E::stockPotatoes, -2}}),
       Trade{Potatoes, BuyOne},
       kNoPrompt,
       false,
       {{&E::coins, 990}, {&E::potatoes, 41}, {&E::stockPotatoes, -3}}},
      {"D buys one grain",
       kMarket,
       Trade{Grain, BuyOne},
       kNoPrompt,
       false,
       {{&E::coins, 980}, {&E::grain, 51}, {&E::stockGrain, 99}}},
      {"C buys one sotka",
       kMarket,
       Trade{Land, BuyOne},
       kNoPrompt,
       false,
       {{&E::coins, 970}, {&E::land, 31}, {&E::stockLand, 99}}},
      {"I buys one slave",
       kMarket,
       Trade{Slaves, BuyOne},
       kNoPrompt,
       false,
       {{&E::coins, 950}, {&E::slaves, 21}, {&E::stockSlaves, 99}}},
      {"I refused with an empty stock", market({{&E::stockSlaves, 0}}), Trade{Slaves, BuyOne}, kNoPrompt,
       true},
      {"K hires a mercenary and leaves the stock",
       kMarket,
       Trade{Mercenaries, BuyOne},
       kNoPrompt,
       false,
       {{&E::coins, 960}, {&E::warriors, 11}}},
      {"K with one mercenary in stock leaves it there",
       market({{&E::stockMercenaries, 1}}),
       Trade{Mercenaries, BuyOne},
       kNoPrompt,
       false,
       {{&E::coins, 960}, {&E::warriors, 11}}},
      {"K refused with an empty stock", market({{&E::stockMercenaries, 0}}), Trade{Mercenaries, BuyOne},
       kNoPrompt, true},
      {"K refused when the price exceeds the coins", market({{&E::coins, 39}}), Trade{Mercenaries, BuyOne},
       kNoPrompt, true},
  });
}

// Potatoes, grain and land need ten whole units in stock, so 9.5 is refused, and the stock falls
// by ten. Slaves keep the test against 0 of the single purchase and leave the stock alone: with 3
// in stock, ten are bought for 500 coins and the 3 remain. Coins must cover ten prices in every
// case, equality included.
TEST(BuyingRules, TenUnits) {
  expectRules({
      {"W with coins exactly ten prices and the last ten in stock",
       market({{&E::coins, 100}, {&E::stockPotatoes, 10}}),
       Trade{Potatoes, BuyTen},
       kNoPrompt,
       false,
       {{&E::coins, 0}, {&E::potatoes, 50}, {&E::stockPotatoes, 0}}},
      {"W refused one coin short", market({{&E::coins, 99}}), Trade{Potatoes, BuyTen}, kNoPrompt, true},
      {"W refused with 9 in stock although coins suffice", market({{&E::stockPotatoes, 9}}),
       Trade{Potatoes, BuyTen}, kNoPrompt, true},
      {"S buys ten grain",
       kMarket,
       Trade{Grain, BuyTen},
       kNoPrompt,
       false,
       {{&E::coins, 800}, {&E::grain, 60}, {&E::stockGrain, 90}}},
      {"X buys ten sotkas",
       kMarket,
       Trade{Land, BuyTen},
       kNoPrompt,
       false,
       {{&E::coins, 700}, {&E::land, 40}, {&E::stockLand, 90}}},
      {"X refused with 9.5 in stock", market({{&E::stockLand, 9.5f}}), Trade{Land, BuyTen}, kNoPrompt, true},
      {"M with 3 in stock buys ten slaves and leaves the stock",
       market({{&E::stockSlaves, 3}}),
       Trade{Slaves, BuyTen},
       kNoPrompt,
       false,
       {{&E::coins, 500}, {&E::slaves, 30}}},
      {"M with a fractional stock passes the test against 0",
       market({{&E::stockSlaves, 0.25f}}),
       Trade{Slaves, BuyTen},
       kNoPrompt,
       false,
       {{&E::coins, 500}, {&E::slaves, 30}}},
      {"M refused with an empty stock", market({{&E::stockSlaves, 0}}), Trade{Slaves, BuyTen}, kNoPrompt,
       true},
      {"M refused when ten prices exceed the coins", market({{&E::coins, 499}}), Trade{Slaves, BuyTen},
       kNoPrompt, true},
  });
}

// Before the prompt only the price of one unit is held against the coins; an empty stock shows up
// only once an amount is typed. Then the amount must not exceed the stock, nor its cost the coins.
// Slaves and mercenaries leave the stock here, unlike in some of the fixed deals. There is no
// lower limit: -3 potatoes cost -30, giving 1030 coins, 37 potatoes and 103 in stock.
TEST(BuyingRules, TypedQuantity) {
  expectRules({
      {"Q refused before the prompt when one potato is too dear", market({{&E::coins, 9}}),
       Trade{Potatoes, BuyTyped}, kNoPrompt, true},
      {"Q asks even with an empty stock", market({{&E::stockPotatoes, 0}}), Trade{Potatoes, BuyTyped}, 1,
       true},
      {"Q refused after the prompt when the amount exceeds the stock", kMarket, Trade{Potatoes, BuyTyped},
       101, true},
      {"Q refused after the prompt when the cost exceeds the coins", market({{&E::coins, 999}}),
       Trade{Potatoes, BuyTyped}, 100, true},
      {"Q with the cost exactly the coins and the whole stock",
       kMarket,
       Trade{Potatoes, BuyTyped},
       100,
       false,
       {{&E::coins, 0}, {&E::potatoes, 140}, {&E::stockPotatoes, 0}}},
      {"Q with 0 changes nothing", kMarket, Trade{Potatoes, BuyTyped}, 0, false},
      {"Q takes a fraction as typed",
       kMarket,
       Trade{Potatoes, BuyTyped},
       2.5f,
       false,
       {{&E::coins, 975}, {&E::potatoes, 42.5f}, {&E::stockPotatoes, 97.5f}}},
      {"Q takes a negative amount as typed",
       kMarket,
       Trade{Potatoes, BuyTyped},
       -3,
       false,
       {{&E::coins, 1030}, {&E::potatoes, 37}, {&E::stockPotatoes, 103}}},
      {"A buys typed grain",
       kMarket,
       Trade{Grain, BuyTyped},
       7,
       false,
       {{&E::coins, 860}, {&E::grain, 57}, {&E::stockGrain, 93}}},
      {"Z buys typed land",
       kMarket,
       Trade{Land, BuyTyped},
       3,
       false,
       {{&E::coins, 910}, {&E::land, 33}, {&E::stockLand, 97}}},
      {"U buys typed slaves from the stock",
       kMarket,
       Trade{Slaves, BuyTyped},
       4,
       false,
       {{&E::coins, 800}, {&E::slaves, 24}, {&E::stockSlaves, 96}}},
      {"J hires typed mercenaries from the stock",
       kMarket,
       Trade{Mercenaries, BuyTyped},
       5,
       false,
       {{&E::coins, 800}, {&E::warriors, 15}, {&E::stockMercenaries, 95}}},
      {"J refused after the prompt beyond the stock", market({{&E::stockMercenaries, 4}}),
       Trade{Mercenaries, BuyTyped}, 5, true},
      {"J refused before the prompt", market({{&E::coins, 39}}), Trade{Mercenaries, BuyTyped}, kNoPrompt,
       true},
  });
}

// The goods sold do not enter the stock. Slaves are refused only when their number equals the
// planted land less the inhabitants, here 25 - 5 = 20; with 21 or with 19 the sale goes through.
// Land needs free land, so 30 sotkas with 10 and 20 planted leave nothing to sell.
TEST(SellingRules, OneUnit) {
  // With 5 inhabitants and 25 sotkas planted the planted land needs 20
  // slaves besides the inhabitants.
  const Estate atBound =
      market({{&E::slaves, 20}, {&E::inhabitants, 5}, {&E::grainPlanted, 10}, {&E::potatoesPlanted, 15}});
  expectRules({
      {"Y sells a potato and leaves the stock",
       kMarket,
       Trade{Potatoes, SellOne},
       kNoPrompt,
       false,
       {{&E::coins, 1010}, {&E::potatoes, 39}}},
      {"Y refused without potatoes", market({{&E::potatoes, 0}}), Trade{Potatoes, SellOne}, kNoPrompt, true},
      {"Y with a negative store passes the test against 0",
       market({{&E::potatoes, -2}}),
       Trade{Potatoes, SellOne},
       kNoPrompt,
       false,
       {{&E::coins, 1010}, {&E::potatoes, -3}}},
      {"H sells a grain and leaves the stock",
       kMarket,
       Trade{Grain, SellOne},
       kNoPrompt,
       false,
       {{&E::coins, 1020}, {&E::grain, 49}}},
      {"N sells one of 5 free sotkas and leaves the stock",
       kFiveFree,
       Trade{Land, SellOne},
       kNoPrompt,
       false,
       {{&E::coins, 1030}, {&E::land, 24}}},
      {"N refused with all land planted", market({{&E::grainPlanted, 10}, {&E::potatoesPlanted, 20}}),
       Trade{Land, SellOne}, kNoPrompt, true},
      {"P refused with the slaves exactly at the bound", atBound, Trade{Slaves, SellOne}, kNoPrompt, true},
      {"P sells with one slave more than the bound",
       with(atBound, {{&E::slaves, 21}}),
       Trade{Slaves, SellOne},
       kNoPrompt,
       false,
       {{&E::coins, 1050}, {&E::slaves, 20}}},
      {"P sells below the bound, which it does not test",
       with(atBound, {{&E::slaves, 19}}),
       Trade{Slaves, SellOne},
       kNoPrompt,
       false,
       {{&E::coins, 1050}, {&E::slaves, 18}}},
      {"P refused without slaves", market({{&E::slaves, 0}}), Trade{Slaves, SellOne}, kNoPrompt, true},
  });
}

// Here grain and land do go into the stock, from 100 to 110, while potatoes and slaves do not. The
// test for slaves is a true lower bound on those who stay: 28 planted less 10 inhabitants is 18,
// so 28 slaves may fall to 18, but 25 would fall to 15 and are refused.
TEST(SellingRules, TenUnits) {
  // 10 inhabitants and 28 sotkas planted: ten slaves may go while 18 stay.
  const Estate planted =
      market({{&E::inhabitants, 10}, {&E::grainPlanted, 18}, {&E::potatoesPlanted, 10}, {&E::land, 40}});
  expectRules({
      {"T sells the last ten potatoes and leaves the stock",
       market({{&E::potatoes, 10}}),
       Trade{Potatoes, SellTen},
       kNoPrompt,
       false,
       {{&E::coins, 1100}, {&E::potatoes, 0}}},
      {"T refused with 9.5 potatoes", market({{&E::potatoes, 9.5f}}), Trade{Potatoes, SellTen}, kNoPrompt,
       true},
      {"G sells ten grain into the stock",
       kMarket,
       Trade{Grain, SellTen},
       kNoPrompt,
       false,
       {{&E::coins, 1200}, {&E::grain, 40}, {&E::stockGrain, 110}}},
      {"G refused with 9 grain", market({{&E::grain, 9}}), Trade{Grain, SellTen}, kNoPrompt, true},
      {"B refused with 5 free sotkas", kFiveFree, Trade{Land, SellTen}, kNoPrompt, true},
      {"B sells ten free sotkas into the stock",
       market({{&E::grainPlanted, 20}}),
       Trade{Land, SellTen},
       kNoPrompt,
       false,
       {{&E::coins, 1300}, {&E::land, 20}, {&E::stockLand, 110}}},
      {"L with 30 slaves for 28 sotkas and 10 inhabitants",
       with(planted, {{&E::slaves, 30}}),
       Trade{Slaves, SellTen},
       kNoPrompt,
       false,
       {{&E::coins, 1500}, {&E::slaves, 20}}},
      {"L refused with 25 slaves for 28 sotkas and 10 inhabitants", with(planted, {{&E::slaves, 25}}),
       Trade{Slaves, SellTen}, kNoPrompt, true},
      {"L at the bound: 28 sotkas, 10 inhabitants, 28 slaves",
       with(planted, {{&E::slaves, 28}}),
       Trade{Slaves, SellTen},
       kNoPrompt,
       false,
       {{&E::coins, 1500}, {&E::slaves, 18}}},
      {"L refused with 9 slaves", market({{&E::slaves, 9}}), Trade{Slaves, SellTen}, kNoPrompt, true},
  });
}

// With nothing to sell the refusal comes before the prompt; otherwise the amount is held against
// the store, or against the free land for land. No deal here adds to the stock. The need of the
// planted land for slaves is not tested: with 20 sotkas planted and no inhabitants, all 20 slaves
// can be sold.
TEST(SellingRules, TypedQuantity) {
  expectRules({
      {"R refused before the prompt without potatoes", market({{&E::potatoes, 0}}),
       Trade{Potatoes, SellTyped}, kNoPrompt, true},
      {"R refused after the prompt when the amount exceeds the store", kMarket, Trade{Potatoes, SellTyped},
       41, true},
      {"R sells the whole store and leaves the stock",
       kMarket,
       Trade{Potatoes, SellTyped},
       40,
       false,
       {{&E::coins, 1400}, {&E::potatoes, 0}}},
      {"R with 0 changes nothing", kMarket, Trade{Potatoes, SellTyped}, 0, false},
      {"F sells typed grain and leaves the stock",
       kMarket,
       Trade{Grain, SellTyped},
       5,
       false,
       {{&E::coins, 1100}, {&E::grain, 45}}},
      {"F refused after the prompt", kMarket, Trade{Grain, SellTyped}, 51, true},
      {"O sells slaves the planted land needs, which it does not test",
       market({{&E::inhabitants, 0}, {&E::grainPlanted, 20}}),
       Trade{Slaves, SellTyped},
       20,
       false,
       {{&E::coins, 2000}, {&E::slaves, 0}}},
      {"O refused after the prompt", kMarket, Trade{Slaves, SellTyped}, 21, true},
      {"V refused after the prompt beyond the free land", kFiveFree, Trade{Land, SellTyped}, 6, true},
      {"V sells all free land and leaves the stock",
       kFiveFree,
       Trade{Land, SellTyped},
       5,
       false,
       {{&E::coins, 1150}, {&E::land, 20}}},
      {"V refused before the prompt with all land planted", market({{&E::grainPlanted, 30}}),
       Trade{Land, SellTyped}, kNoPrompt, true},
  });
}

// Land is sold out of the free land the pass computed, not out of `land`.
TEST(SellingRules, LandGoesByTheFreeLandGiven) {
  const Trade sellOne{Land, SellOne};
  // The estate has 30 sotkas, yet a given free land of 0 refuses the sale.
  EXPECT_EQ(checkCommand(kMarket, sellOne, 0), Verdict::TooLittleFreeLand);
  // The reverse: no land at all, but a given free land of 1 allows it. Callers must therefore pass
  // a figure that fits the estate.
  EXPECT_EQ(checkCommand(market({{&E::land, 0}}), sellOne, 1), Verdict::Allowed);
}

// The cost is evaluated wide from single-precision operands and only the
// stored result is rounded: 0.1f x 10 is 1 + 2^-26, which single-precision
// arithmetic would round to 1 before the subtraction.
TEST(TradingRules, CostsAreEvaluatedWideAndStoredSingle) {
  // Chosen just above the cost, so that the purchase is allowed and the tiny remainder shows how
  // the cost was rounded.
  const float justAboveOne = std::nextafter(1.0f, 2.0f);  // 1 + 2^-23
  const Estate before = market({{&E::coins, justAboveOne}, {&E::pricePotatoes, 0.1f}});
  ASSERT_EQ(checkCommand(before, Trade{Potatoes, BuyTen}, freeLand(before)), Verdict::Allowed);
  Estate after = before;
  applyCommand(after, Trade{Potatoes, BuyTen}, kUnasked);
  // In units of 2^-26 the coins exceed 1 by 8 and the cost by 1, leaving 7. A cost rounded to 1
  // first would leave 8. The result fits a float exactly, so plain equality is right.
  EXPECT_EQ(after.coins, std::ldexp(7.0f, -26));  // 2^-23 - 2^-26
}

// 40 potatoes and 50 grain of seed, 30 sotkas all free, 20 slaves and 5
// inhabitants to work at most 25 of them, in week 10.
const Estate kFarm = with(marketDay(), {{&E::inhabitants, 5}});

// Like `market`, but with the inhabitants fixed at 5, since the limit on worked land counts them.
Estate farm(const Changes& changes) { return with(kFarm, changes); }

// A field counts as growing by its harvest week, not by its planted area, and is refused before
// the prompt. A typed amount must then fit the seed store, the free land and the hands, where both
// crops together may not exceed slaves plus inhabitants. Cases on one limit keep the others wide:
// 40 slaves are given where the 10 free sotkas are to decide. One unit of seed goes into each
// sotka, and the harvest falls four weeks later, so week 10 gives 14.
TEST(PlantingRules, ChecksAndEffects) {
  // 6 sotkas of potatoes growing: with 10 slaves and 5 inhabitants, 9 more
  // of grain are the most that can be worked.
  const Estate sixGrowing =
      farm({{&E::slaves, 10}, {&E::potatoesPlanted, 6}, {&E::potatoesHarvestWeek, 12}, {&E::grain, 20}});
  expectRules({
      {"1 plants potatoes",
       kFarm,
       PlantPotatoes,
       15,
       false,
       {{&E::potatoes, 25}, {&E::potatoesPlanted, 15}, {&E::potatoesHarvestWeek, 14}}},
      {"2 plants grain",
       kFarm,
       PlantGrain,
       12,
       false,
       {{&E::grain, 38}, {&E::grainPlanted, 12}, {&E::grainHarvestWeek, 14}}},
      {"1 refused without a prompt while potatoes grow", farm({{&E::potatoesHarvestWeek, 12}}), PlantPotatoes,
       kNoPrompt, true},
      {"2 refused without a prompt while grain grows", farm({{&E::grainHarvestWeek, 3}}), PlantGrain,
       kNoPrompt, true},
      {"1 allowed while grain grows",
       farm({{&E::grainHarvestWeek, 3}}),
       PlantPotatoes,
       4,
       false,
       {{&E::potatoes, 36}, {&E::potatoesPlanted, 4}, {&E::potatoesHarvestWeek, 14}}},
      {"1 with exactly the whole seed store",
       farm({{&E::potatoes, 12}}),
       PlantPotatoes,
       12,
       false,
       {{&E::potatoes, 0}, {&E::potatoesPlanted, 12}, {&E::potatoesHarvestWeek, 14}}},
      {"1 refused beyond the seed store", farm({{&E::potatoes, 12}}), PlantPotatoes, 13, true},
      {"2 on exactly all free land",
       farm({{&E::slaves, 40}, {&E::potatoesPlanted, 20}}),
       PlantGrain,
       10,
       false,
       {{&E::grain, 40}, {&E::grainPlanted, 10}, {&E::grainHarvestWeek, 14}}},
      {"2 refused beyond the free land", farm({{&E::slaves, 40}, {&E::potatoesPlanted, 20}}), PlantGrain, 11,
       true},
      {"1 exactly up to slaves and inhabitants",
       kFarm,
       PlantPotatoes,
       25,
       false,
       {{&E::potatoes, 15}, {&E::potatoesPlanted, 25}, {&E::potatoesHarvestWeek, 14}}},
      {"1 refused one sotka beyond slaves and inhabitants", kFarm, PlantPotatoes, 26, true},
      {"2 plants 9 sotkas beside 6 of potatoes",
       sixGrowing,
       PlantGrain,
       9,
       false,
       {{&E::grain, 11}, {&E::grainPlanted, 9}, {&E::grainHarvestWeek, 14}}},
      {"2 refused 10 sotkas beside 6 of potatoes", sixGrowing, PlantGrain, 10, true},
      {"1 sets the planted field, it does not add",
       farm({{&E::potatoesPlanted, 7}}),
       PlantPotatoes,
       3,
       false,
       {{&E::potatoes, 37}, {&E::potatoesPlanted, 3}, {&E::potatoesHarvestWeek, 14}}},
      {"1 with 0 still sets the harvest week",
       farm({{&E::potatoesPlanted, 7}}),
       PlantPotatoes,
       0,
       false,
       {{&E::potatoesPlanted, 0}, {&E::potatoesHarvestWeek, 14}}},
      {"2 takes a fraction as typed",
       kFarm,
       PlantGrain,
       2.5f,
       false,
       {{&E::grain, 47.5f}, {&E::grainPlanted, 2.5f}, {&E::grainHarvestWeek, 14}}},
      {"2 takes a negative amount as typed",
       kFarm,
       PlantGrain,
       -2,
       false,
       {{&E::grain, 52}, {&E::grainPlanted, -2}, {&E::grainHarvestWeek, 14}}},
  });
}

// The harvest week is the week plus 4, less 52 only when it passes 52: 48 gives 52, and 49 gives
// 53 - 52 = 1. A plain remainder by 52 would turn the 52 into 0, which is why both sides of the
// edge are listed.
TEST(PlantingRules, HarvestWeekWrapsAfterWeek52) {
  const std::pair<float, float> weeks[] = {{1, 5}, {47, 51}, {48, 52}, {49, 1}, {50, 2}, {51, 3}, {52, 4}};
  for (const auto& [week, harvest] : weeks) {
    SCOPED_TRACE(week);
    // A fresh farm each time, because planting sets the harvest week and the next planting of
    // potatoes would be refused.
    Estate estate = farm({{&E::week, week}});
    ASSERT_EQ(checkCommand(estate, PlantPotatoes, freeLand(estate), 1), Verdict::Allowed);
    applyCommand(estate, PlantPotatoes, 1);
    EXPECT_EQ(estate.potatoesHarvestWeek, harvest);
  }
}

// Dismissing one warrior asks for no amount, and half a warrior is enough to pass, leaving -0.5.
// Dismissing several asks unless there are none, then refuses more than the army has. A negative
// amount is not refused and adds to the army: 10 - (-3) = 13.
TEST(DismissingRules, Warriors) {
  expectRules({
      {"3 dismisses one warrior", kFarm, DismissWarrior, kNoPrompt, false, {{&E::warriors, 9}}},
      {"3 refused without warriors", farm({{&E::warriors, 0}}), DismissWarrior, kNoPrompt, true},
      {"3 with a fraction of a warrior",
       farm({{&E::warriors, 0.5f}}),
       DismissWarrior,
       kNoPrompt,
       false,
       {{&E::warriors, -0.5f}}},
      {"4 dismisses the whole army", kFarm, DismissWarriors, 10, false, {{&E::warriors, 0}}},
      {"4 refused one more than the army", kFarm, DismissWarriors, 11, true},
      {"4 refused without a prompt without warriors", farm({{&E::warriors, 0}}), DismissWarriors, kNoPrompt,
       true},
      {"4 with 0 changes nothing", kFarm, DismissWarriors, 0, false},
      {"4 takes a negative amount as typed", kFarm, DismissWarriors, -3, false, {{&E::warriors, 13}}},
  });
}

// The only effect expected is the flag set to 1, and that same flag is what refuses a second
// campaign. Warriors and coins play no part in the decision.
TEST(CampaignRules, StartsWithoutAnyCheckUnlessUnderWay) {
  expectRules({
      {"5 sends the army", kFarm, Campaign, kNoPrompt, false, {{&E::armyOnCampaign, 1}}},
      {"5 with no warriors and no coins",
       farm({{&E::warriors, 0}, {&E::coins, 0}}),
       Campaign,
       kNoPrompt,
       false,
       {{&E::armyOnCampaign, 1}}},
      {"5 refused while the army is away", farm({{&E::armyOnCampaign, 1}}), Campaign, kNoPrompt, true},
  });
}

// Starts at 0 and carries one estate through all steps, so each rate is reached from the one
// before, and the step after 1.0 returns to 0.
TEST(TaxRateRules, ElevenStepsGoRoundTheTenths) {
  const float rates[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 0.0f};
  Estate estate = farm({{&E::taxRate, 0}});
  for (const float rate : rates) {
    SCOPED_TRACE(rate);
    ASSERT_EQ(checkCommand(estate, StepTaxRate, freeLand(estate)), Verdict::Allowed);
    applyCommand(estate, StepTaxRate, kUnasked);
    // Exact equality with the float literal is meant. Adding 0.1f ten times drifts to slightly
    // above 1, so a step done by repeated addition would fail here, and a drifted rate would no
    // longer be recognised as a tenth.
    EXPECT_EQ(estate.taxRate, rate);
  }
}

TEST(TaxRateRules, RateOutsideTheTenthsStays) {
  for (const float rate : {0.25f, 0.1000001f, -0.1f, 1.5f}) {
    SCOPED_TRACE(rate);
    Estate estate = farm({{&E::taxRate, rate}});
    // Applied without a check first, as only the effect is of interest here: the command runs and
    // leaves the rate as it was.
    applyCommand(estate, StepTaxRate, kUnasked);
    EXPECT_EQ(estate.taxRate, rate);
  }
}

}  // namespace

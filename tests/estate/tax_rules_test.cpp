// SPDX-License-Identifier: GPL-3.0-or-later
#include "estate/tax_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "console/cp866.h"

namespace {

// Checks the tax rules by fixed examples: in which weeks tax is due, how much it brings, what the
// people say about a rate, when a revolt starts and what settling it changes. The functions are
// called directly, on an Estate in which just the fields a case needs are set. The rate links
// them: above 0.5 taxMood gives its angriest lines and revoltBreaksOut is true, and settleRevolt
// puts the rate back to 0.5, where it is false.
std::string utf8(std::string_view codes) { return cp866::toUtf8(codes); }

TEST(TaxWeeks, AreEveryFourthWeekOfTheYear) {
  // The loop runs past both ends of the year: 0, 56 and 60 are multiples of 4 but not tax weeks.
  for (int week = 0; week <= 60; ++week) {
    const bool expected = week >= 4 && week <= 52 && week % 4 == 0;
    EXPECT_EQ(isTaxWeek(static_cast<float>(week)), expected) << week;
  }
  // A week between two whole numbers is not cut down to 4 first.
  EXPECT_FALSE(isTaxWeek(4.5f));
}

TEST(TaxIncome, IsTenCoinsPerInhabitantAtTheFullRateMadeWhole) {
  struct Case {
    float inhabitants, taxRate, income;
  };
  // 37 inhabitants at 0.3 give 37 x 0.3 x 10 = 111. One inhabitant at 0.25 gives 2.5, which
  // becomes 2, so a half is not rounded up here.
  for (const Case c : {Case{37, 0.3f, 111}, Case{100, 0.5f, 500}, Case{105, 0.5f, 525}, Case{100, 0, 0},
                       Case{3, 0.1f, 3}, Case{25, 0.1f, 25}, Case{1, 0.25f, 2}, Case{3, 0.5f, 15}}) {
    Estate estate;
    estate.inhabitants = c.inhabitants;
    estate.taxRate = c.taxRate;
    EXPECT_EQ(taxIncome(estate), c.income) << c.inhabitants << " at " << c.taxRate;
  }
}

TEST(TaxMood, TheRateChoosesTheLines) {
  const std::array<std::string, 3> veryContent = {"Народ очень доволен: не приходится платить",
                                                  "налоги. Он чтит Вас за Вашу щедрость!",
                                                  "(это может привести в Вашу армию добровольцев!)"};
  const std::array<std::string, 3> content = {"Народ доволен: налог не очень высокий.",
                                              "Он считает Вас самым справедливым правителем!", ""};
  const std::array<std::string, 3> discontent = {"Народ недоволен высоким налогом и просит Вас",
                                                 "понизить его!", ""};
  const std::array<std::string, 3> extremely = {"Ваш народ черезвычайно недоволен таким высоким",
                                                "налогом и потому требует его понижения!!!",
                                                "(такое поведение может привести к бунту!!!)"};
  struct Case {
    float rate;
    const std::array<std::string, 3>* lines;
  };
  // The rates sit at the edges of the four moods: exactly 0, then up to 0.4, then 0.5, then 0.6
  // and more. A mood with fewer than three lines fills the rest with empty ones.
  for (const Case c : {Case{0, &veryContent}, Case{0.1f, &content}, Case{0.4f, &content},
                       Case{0.5f, &discontent}, Case{0.6f, &extremely}, Case{1, &extremely}}) {
    const auto lines = taxMood(c.rate);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(utf8(lines[i]), (*c.lines)[i]) << c.rate << " line " << i;
    }
  }
}

TEST(Revolt, BreaksOutOnlyAboveOneHalf) {
  Estate estate;
  // 0.5 is exact in binary, so the limit itself can be tested, and it still counts as peaceful.
  for (const float rate : {0.0f, 0.4f, 0.5f}) {
    estate.taxRate = rate;
    EXPECT_FALSE(revoltBreaksOut(estate)) << rate;
  }
  for (const float rate : {0.6f, 0.7f, 1.0f}) {
    estate.taxRate = rate;
    EXPECT_TRUE(revoltBreaksOut(estate)) << rate;
  }
}

TEST(Revolt, SettlingSetsTheRateAddsPeopleAndPaysTheRansom) {
  struct Case {
    float coins, inhabitants, ransom;
    float coinsAfter, inhabitantsAfter;
  };
  // The gain in these cases fits one inhabitant for each 5000 of ransom, but at least one: 12500
  // gives 2.5, and 102.5 goes to the even 102, while ransoms of 0 and -300 still add one.
  for (const Case c : {
           Case{10000, 100, 7500, 2500, 102},  // 101.5 rounds to 102
           Case{10000, 101, 7500, 2500, 102},  // 102.5 rounds to 102
           Case{10000, 100, 0, 10000, 101}, Case{10000, 100, 4999, 5001, 101},
           Case{10000, 100, 5000, 5000, 101}, Case{30000, 100, 12500, 17500, 102},  // 102.5
           Case{-1000, 100, -300, -700, 101},  // a negative treasury demands a negative sum
       }) {
    Estate estate;
    estate.taxRate = 0.8f;
    estate.coins = c.coins;
    estate.inhabitants = c.inhabitants;
    settleRevolt(estate, c.ransom);
    EXPECT_EQ(estate.taxRate, 0.5f);
    EXPECT_EQ(estate.coins, c.coinsAfter) << c.ransom;
    EXPECT_EQ(estate.inhabitants, c.inhabitantsAfter) << c.ransom << " to " << c.inhabitants;
  }
}

}  // namespace

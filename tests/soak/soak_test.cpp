// SPDX-License-Identifier: GPL-3.0-or-later
// A short soak: twenty game years of random play under the game's own
// invariants. `make soak` plays a thousand and more.
#include <gtest/gtest.h>

#include <cstdio>

#include "soak/soak_player.h"
#include "support/language_choice.h"
#include "texts/texts.h"

namespace {

TEST(Soak, TwentyYearsOfRandomPlayKeepTheInvariants) {
  const SoakFigures figures = runSoak(SoakOptions{20, 1});
  std::printf("%s", describe(figures).c_str());
  EXPECT_EQ(figures.violations, 0) << describe(figures);
  EXPECT_GE(figures.days, 20 * 364);
  // The player reached every part of the game it is meant to.
  EXPECT_GT(figures.commands, figures.days);
  EXPECT_GT(figures.typedLines, 0);
  EXPECT_GT(figures.menuVisits, 0);
  EXPECT_GT(figures.guideRuns, 0);
  EXPECT_GT(figures.autosavesChecked, 0);
  EXPECT_GT(figures.frameChecks, figures.days);
}

// The language changes nothing of the game: the same player (the same keys at
// the same moments) meets the same chance, the same events, revolts and
// deaths, and writes the same saved games byte for byte.
TEST(Soak, ThreeYearsInEnglishAreTheSameGameAsInRussian) {
  const SoakFigures russian = runSoak(SoakOptions{3, 1});
  SoakFigures english;
  {
    LanguageChoice choice(*languageOfCode(languages(), "en"));
    english = runSoak(SoakOptions{3, 1});
  }
  EXPECT_EQ(russian.violations, 0) << describe(russian);
  EXPECT_EQ(describe(english), describe(russian));
  EXPECT_EQ(english.savedGamesDigest, russian.savedGamesDigest);
  EXPECT_GT(russian.menuVisits, 0);
  EXPECT_GT(russian.autosavesChecked, 0);
  EXPECT_GT(russian.revoltsSettled, 0);
  EXPECT_GT(russian.deaths, 0);
}

}  // namespace

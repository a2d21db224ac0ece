// SPDX-License-Identifier: GPL-3.0-or-later
// A short soak: twenty game years of random play under the game's own
// invariants. `make soak` plays a thousand and more.
#include <gtest/gtest.h>

#include <cstdio>

#include "soak/soak_player.h"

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

}  // namespace

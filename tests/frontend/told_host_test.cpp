// SPDX-License-Identifier: GPL-3.0-or-later
// What the program flow tells its host beyond the picture: that it holds a
// game to lose from a new game until the menu, and what it waits for on each
// screen (the intro's any key, the menu's letters, the game's keys, the
// dialogs' text line).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow_script.h"

namespace {

std::vector<KeyWait::Kind> kinds(const std::vector<KeyWait>& waits) {
  std::vector<KeyWait::Kind> out;
  out.reserve(waits.size());
  for (const KeyWait& wait : waits) {
    out.push_back(wait.kind);
  }
  return out;
}

TEST(ToldHost, AGameIsHeldFromANewGameUntilTheMenu) {
  TempDir dir;
  TestConsole tc;
  Game game;
  typeAtMenu(tc.platform, {"n", kEsc, "s", kEnter, kEsc});
  EXPECT_TRUE(runScripted(tc, game));
  EXPECT_EQ(tc.platform.unsavedWork, (std::vector<bool>{true, false}));
  using enum KeyWait::Kind;
  const std::vector<KeyWait>& waits = tc.platform.waits;
  ASSERT_EQ(kinds(waits),
            (std::vector<KeyWait::Kind>{AnyKey, KeyFromSet, KeyFromSet, KeyFromSet, TextLine, KeyFromSet}));
  EXPECT_EQ(waits[1].keys, (std::vector<std::string>{"n", "s", "l", "o", "N", "S", "L", "O", kEsc}));
  EXPECT_NE(waits[2], waits[1]) << "the game's keys";
  EXPECT_EQ(waits[3], waits[1]);
  EXPECT_EQ(waits[5], waits[1]);
}

TEST(ToldHost, ALoadDialogLeftEmptyHoldsNoGame) {
  TestConsole tc;
  Game game;
  typeAtMenu(tc.platform, {"l", kEnter, kEsc});
  EXPECT_TRUE(runScripted(tc, game));
  EXPECT_TRUE(tc.platform.unsavedWork.empty());
  ASSERT_EQ(tc.platform.waits.size(), 4u);
  EXPECT_EQ(tc.platform.waits[2].kind, KeyWait::Kind::TextLine);
}

}  // namespace

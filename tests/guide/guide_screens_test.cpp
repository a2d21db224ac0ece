// SPDX-License-Identifier: GPL-3.0-or-later
// Every screen of a walk through the guide: its menu, each topic from F1 to
// F6 with a key back to the menu after each, then Esc. tests/golden/guide.txt,
// which the browser edition's page must show too when the game opens it.
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/keyboard.h"
#include "guide/guide.h"
#include "support/golden.h"

namespace {

using namespace std::chrono_literals;

TEST(GuideScreens, EveryTopicAndTheMenuBetweenAreTheGoldenOnes) {
  RecordingPlatform platform;
  Console con;
  con.platform = &platform;
  for (const char f : {scan::kF1, scan::kF2, scan::kF3, scan::kF4, scan::kF5, scan::kF6}) {
    const char fKey[] = {'\x1b', 'O', static_cast<char>('P' + (f - scan::kF1)), 0};
    // F5 and F6 have no SS3 form.
    platform.type(f == scan::kF5 ? "\x1b[15~" : f == scan::kF6 ? "\x1b[17~" : fKey, 100ms);
    platform.type(" ", 100ms);
  }
  platform.type("\x1b", 100ms);
  runGuide(con);
  EXPECT_TRUE(platform.scriptDone());

  const std::string shown = goldenDump(platform.screens);
  EXPECT_EQ(shown, goldenFile("guide.txt", shown));
  // The menu, then each topic and the menu again.
  EXPECT_EQ(platform.screens.size(), 13u);
}

}  // namespace

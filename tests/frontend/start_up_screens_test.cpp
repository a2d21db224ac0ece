// SPDX-License-Identifier: GPL-3.0-or-later
// Every screen the game shows from its start to the main menu, in order:
// tests/golden/start_up.txt, which the browser edition's page must show too.
#include <gtest/gtest.h>

#include "flow_script.h"
#include "support/golden.h"

namespace {

using namespace std::chrono_literals;

TEST(StartUpScreens, FromTheFirstFrameToTheMainMenuAreTheGoldenOnes) {
  RecordingPlatform platform;
  Console con;
  con.platform = &platform;
  platform.type(kEsc, kStartUpLength + 1ms);
  Game game;
  runGame(con, game);

  const std::string shown = goldenDump(platform.screens);
  EXPECT_EQ(shown, goldenFile("start_up.txt", shown));
  // Blank, each word in its five colours with a blank after it, the title's
  // three pieces, the menu.
  EXPECT_EQ(platform.screens.size(), 17u);
}

}  // namespace

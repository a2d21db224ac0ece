// SPDX-License-Identifier: GPL-3.0-or-later
// Every screen the game shows from its start to the main menu, in order, in
// each language: tests/golden/start_up.txt and tests/golden/en/start_up.txt,
// which the real game must show too, in the terminal and in the browser
// edition's page.
#include <gtest/gtest.h>

#include "flow_script.h"
#include "support/golden.h"
#include "support/language_choice.h"
#include "texts/texts.h"

namespace {

using namespace std::chrono_literals;

std::vector<Grid> startUpScreens() {
  RecordingPlatform platform;
  Console con;
  con.platform = &platform;
  platform.type(kEsc, kStartUpLength + 1ms);
  Game game;
  runGame(con, game);
  // Blank, each word in its five colours with a blank after it, the title's
  // three pieces, the menu.
  EXPECT_EQ(platform.screens.size(), 17u);
  return platform.screens;
}

TEST(StartUpScreens, FromTheFirstFrameToTheMainMenuAreTheGoldenOnes) {
  const std::string shown = goldenDump(startUpScreens());
  EXPECT_EQ(shown, goldenFile("start_up.txt", shown));
}

TEST(StartUpScreens, InEnglishFromTheFirstFrameToTheMainMenuAreTheGoldenOnes) {
  LanguageChoice english(*languageOfCode(languages(), "en"));
  const std::string shown = goldenDump(startUpScreens());
  EXPECT_EQ(shown, goldenFile("en/start_up.txt", shown));
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The real game on the terminal takes the walks of tests/scripts, the same
// ones the browser edition's page must take: the start-up's golden screens
// and Esc to the end, a new game and a trade, and the guide's every topic;
// each in Russian and in English.
// What only a terminal has is checked after each: the modes it is left in.
#include <gtest/gtest.h>

#include "e2e/game_session.h"
#include "e2e/key_script.h"
#include "support/test_console.h"

namespace {

using namespace e2e;

struct KeyScripts : ::testing::Test {
  TempDir folder;  // the game's working folder, for its scratch file
};

TEST_F(KeyScripts, StartUpToTheMenuAndEscToTheEndLeavingItShown) {
  PtyScreen screen = startVelmor(folder.path());
  EXPECT_TRUE(runKeyScript(screen, "start_up_to_end.keys"));
  EXPECT_TRUE(isRestored(screen.modes()));
}

TEST_F(KeyScripts, NewGameAndATrade) {
  PtyScreen screen = startVelmor(folder.path());
  EXPECT_TRUE(runKeyScript(screen, "trade.keys"));
}

TEST_F(KeyScripts, TheGuidesEveryTopicAndBackToTheGame) {
  PtyScreen screen = startVelmor(folder.path());
  EXPECT_TRUE(runKeyScript(screen, "guide.keys"));
  EXPECT_TRUE(isRaw(screen.modes()));
}

PtyScreen startInEnglish(const TempDir& folder) {
  PtyOptions options = frozenClockOptions(kQuietTime, folder.path());
  options.arguments = {"--language=en"};
  return PtyScreen(programPath("velmor"), options);
}

TEST_F(KeyScripts, InEnglishStartUpToTheMenuAndEscToTheEndLeavingItShown) {
  PtyScreen screen = startInEnglish(folder);
  EXPECT_TRUE(runKeyScript(screen, "start_up_to_end.keys", "en"));
  EXPECT_TRUE(isRestored(screen.modes()));
}

TEST_F(KeyScripts, InEnglishNewGameAndATrade) {
  PtyScreen screen = startInEnglish(folder);
  EXPECT_TRUE(runKeyScript(screen, "trade.keys", "en"));
}

// The guide, a program of its own, follows the language the game was started
// in.
TEST_F(KeyScripts, TheGuideInEnglishWhenTheGameIsStartedInEnglish) {
  PtyScreen screen = startInEnglish(folder);
  EXPECT_TRUE(runKeyScript(screen, "guide.keys", "en"));
  EXPECT_TRUE(isRaw(screen.modes()));
}

}  // namespace

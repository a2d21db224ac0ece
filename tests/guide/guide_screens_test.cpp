// SPDX-License-Identifier: GPL-3.0-or-later
// Every screen of a walk through the guide: its menu, each topic from F1 to
// F6 with a key back to the menu after each, then Esc, in each language.
// tests/golden/guide.txt and tests/golden/en/guide.txt, which the real guide
// must show too, in the terminal and in the browser edition's page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "console/catalog.h"
#include "console/console.h"
#include "console/keyboard.h"
#include "guide/guide.h"
#include "support/glyph_kinds.h"
#include "support/golden.h"
#include "support/language_choice.h"
#include "texts/texts.h"

namespace {

using namespace std::chrono_literals;

std::vector<Grid> walkEveryTopic() {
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
  // The menu, then each topic and the menu again.
  EXPECT_EQ(platform.screens.size(), 13u);
  return platform.screens;
}

TEST(GuideScreens, EveryTopicAndTheMenuBetweenAreTheGoldenOnes) {
  const std::string shown = goldenDump(walkEveryTopic());
  EXPECT_EQ(shown, goldenFile("guide.txt", shown));
}

TEST(GuideScreens, InEnglishEveryScreenIsTheGoldenOneWithoutACyrillicLetter) {
  LanguageChoice english(*languageOfCode(languages(), "en"));
  const std::vector<Grid> screens = walkEveryTopic();
  const std::string shown = goldenDump(screens);
  EXPECT_EQ(shown, goldenFile("en/guide.txt", shown));
  for (std::size_t i = 0; i < screens.size(); ++i) {
    EXPECT_TRUE(
        std::none_of(screens[i].begin(), screens[i].end(), [](const Cell& c) { return isCyrillic(c.code); }))
        << "screen " << i + 1;
  }
}

}  // namespace

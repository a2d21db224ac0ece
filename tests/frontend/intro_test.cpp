// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/intro.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "flow_script.h"
#include "menu_golden.h"

namespace {

using namespace std::chrono_literals;

// Runs the intro, the title screen and once the whole game against a platform whose clock moves
// only as the program waits, so elapsed times can be compared exactly. A test queues keys with
// type() and sets an end with stopAt() before it starts a screen; reaching that end throws
// ScriptExhausted, which leaves the half-finished screen to be inspected. The intro counts time in
// passes of this length: 146000 of them make 7.3 s. Title rows are compared with the golden menu
// rows, because the title builds up the backdrop that the menu keeps.
constexpr Duration kIntroPass = 50us;

bool screenIsBlank(const TestConsole& tc) {
  for (int row = 1; row <= kRows; ++row) {
    if (tc.row(row) != std::string(80, ' ')) {
      return false;
    }
  }
  return true;
}

// Only row 12 shows something: `word` at column 34, all in `colour`.
void expectWordAlone(const TestConsole& tc, const std::string& word, char colour, long atPass) {
  for (int row = 1; row <= kRows; ++row) {
    if (row == 12) {
      continue;
    }
    EXPECT_EQ(tc.row(row), std::string(80, ' ')) << "pass " << atPass << " row " << row;
  }
  // Both words are compared over the same 12 cells, so DAX carries 4 blanks before it and 5 after.
  EXPECT_EQ(tc.text(12, 34, 12), word) << "pass " << atPass;
  for (const char c : colourLayer(tc.con, 12)) {
    if (c != '.') {
      EXPECT_EQ(c, colour) << "pass " << atPass;
    }
  }
}

TEST(Intro, WithoutKeysLasts146000PassesAndEndsBlank) {
  TestConsole tc;
  const TimePoint start = tc.platform.now();
  runIntro(tc.con);
  // Equality is exact: a single pass more or less would fail.
  EXPECT_EQ(tc.platform.now() - start, kIntroLength);
  EXPECT_TRUE(screenIsBlank(tc));
  EXPECT_TRUE(tc.platform.tones.empty());
}

TEST(Intro, EachWordFadesInAndOutBetweenClearedScreens) {
  struct Moment {
    long pass;         // a pass in the middle of a phase
    std::string word;  // empty: the whole screen is blank
    char colour;
  };
  const std::string dax = "    DAX     ";
  const std::string presents = "ПРЕДСТАВЛЯЕТ";
  // clang-format off
  const Moment moments[] = {
      {15000, "", 0},          {31000, dax, '8'},       {33000, dax, '7'},
      {49000, dax, 'F'},       {65000, dax, '7'},       {67000, dax, '8'},
      {78000, "", 0},          {89000, presents, '8'},  {91000, presents, '7'},
      {107000, presents, 'F'}, {123000, presents, '7'}, {125000, presents, '8'},
      {136000, "", 0},
  };
  // clang-format on
  for (const Moment& m : moments) {
    TestConsole tc;
    // Each moment needs a new console, since the run is cut off there. Pass 31000, for example, is
    // 1.55 s after the start.
    tc.platform.stopAt(tc.platform.now() + m.pass * kIntroPass);
    EXPECT_THROW(runIntro(tc.con), ScriptExhausted);
    if (m.word.empty()) {
      EXPECT_TRUE(screenIsBlank(tc)) << "pass " << m.pass;
    } else {
      expectWordAlone(tc, m.word, m.colour, m.pass);
    }
  }
}

TEST(Intro, OneKeyInEveryPhaseSkipsItAndIsUsedUp) {
  TestConsole tc;
  const TimePoint start = tc.platform.now();
  // Thirteen keys for the thirteen phases, and one more that outlives them.
  tc.platform.type(std::string(13, 'x') + "o");
  runIntro(tc.con);
  // Each pass reads one key and ends its phase, so 13 keys take 650 microseconds. A phase that
  // read ahead would also eat the "o".
  EXPECT_EQ(tc.platform.now() - start, 13 * kIntroPass);
  ASSERT_EQ(tc.con.keyboard.typeAhead.size(), 1u);
  EXPECT_EQ(tc.con.keyboard.typeAhead.front(), "o");
}

TEST(Intro, AKeyInTheFirstWaitOnlyShortensThatWait) {
  TestConsole tc;
  const TimePoint start = tc.platform.now();
  // Arrives during pass 201, which reads it and ends the wait.
  tc.platform.type("x", 200 * kIntroPass + 10us);
  runIntro(tc.con);
  // The first wait is 30000 passes long. Ending it after 201 leaves the other 116000 untouched, as
  // the key is used up and skips nothing further.
  EXPECT_EQ(tc.platform.now() - start, (201 + 116000) * kIntroPass);
  EXPECT_TRUE(tc.con.keyboard.typeAhead.empty());
}

TEST(Intro, AKeyInAFadeMovesOnToTheNextColourInPlace) {
  TestConsole tc;
  const TimePoint start = tc.platform.now();
  tc.platform.type("x", 31000 * kIntroPass);  // in the dark grey fade-in
  // One millisecond is 20 passes, enough for the key to be read but far less than the 2000 passes
  // until colour 7 is sampled in an undisturbed run.
  tc.platform.stopAt(start + 31000 * kIntroPass + 1ms);
  EXPECT_THROW(runIntro(tc.con), ScriptExhausted);
  expectWordAlone(tc, "    DAX     ", '7', 31000);
}

// The frame rows 2 to 15 before the banner and the numeral are drawn over them.
const std::string kFrameSide = "   ║" + std::string(72, ' ') + "║   ";

TEST(TitleScreen, SoundsThreeTonesAndBuildsTheBackdropInThreePhases) {
  struct Moment {
    Duration at;
    int tones;
    int lastFullRow;  // rows up to this one are as in the menu
    bool numeralShown;
  };
  // The moments lie inside the three pieces, which begin at 0, 500 and 1500 ms. By the last one
  // row 17 is finished, so the loop over bare frame rows below has nothing to check.
  const Moment moments[] = {{250ms, 1, 1, false}, {1000ms, 2, 7, false}, {2000ms, 3, 17, true}};
  for (const Moment& m : moments) {
    TestConsole tc;
    tc.platform.stopAt(tc.platform.now() + m.at);
    EXPECT_THROW(runTitleScreen(tc.con), ScriptExhausted);
    EXPECT_EQ(static_cast<int>(tc.platform.tones.size()), m.tones);
    for (int row = 1; row <= m.lastFullRow; ++row) {
      EXPECT_EQ(tc.row(row), kMenuScreen[row - 1]) << "row " << row;
      EXPECT_EQ(colourLayer(tc.con, row), kMenuColours[row - 1]) << "row " << row;
    }
    for (int row = m.lastFullRow + 1; row <= 15; ++row) {
      EXPECT_EQ(tc.row(row), kFrameSide) << row;
    }
    EXPECT_EQ(tc.row(16), kMenuScreen[15]);
    EXPECT_EQ(tc.text(23, 1, 12), m.numeralShown ? "Version 1.01" : std::string(12, ' '));
    if (m.numeralShown) {
      // Seven letters, a blank and four characters; the blank shows as '.' whatever its colour.
      EXPECT_EQ(colourLayer(tc.con, 23).substr(0, 12), "5555555.5555");
    }
  }
}

TEST(TitleScreen, TonesOf100HertzFor5TicksOpenEachPhase) {
  TestConsole tc;
  const TimePoint start = tc.platform.now();
  runTitleScreen(tc.con);
  EXPECT_EQ(tc.platform.now() - start, kTitleLength);
  const Duration startsAt[] = {0ms, 500ms, 1500ms};
  ASSERT_EQ(tc.platform.tones.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const RecordedTone& tone = tc.platform.tones[i];
    EXPECT_EQ(tone.hertz, 100);
    // Five ticks at 18.2 per second are about 0.275 s, which has no exact value in clock units,
    // hence the tolerance.
    EXPECT_NEAR(std::chrono::duration<double>(tone.length).count(), 5 / 18.2, 1e-6);
    EXPECT_EQ(tone.startedAt - start, startsAt[i]);
  }
}

TEST(TitleScreen, KeysTypedMeanwhileWaitForTheMenu) {
  TestConsole tc;
  tc.platform.type("n", 1s);
  // Delays add up: "n" arrives at 1 s and "S" at 2 s, both before the title ends at 2.5 s.
  tc.platform.type("S", 1s);
  runTitleScreen(tc.con);
  ASSERT_EQ(tc.con.keyboard.typeAhead.size(), 2u);
  EXPECT_EQ(tc.con.keyboard.typeAhead.front(), "n");
}

TEST(StartUp, AKeyTypedDuringTheTitleStartsANewGameFromTheMenu) {
  TempDir dir;
  TestConsole tc;
  Game game;
  tc.platform.type("n", kIntroLength + 1s);
  tc.platform.stopAt(tc.platform.now() + kStartUpLength + 500ms);
  // False because the stop cuts play off; the key typed in the title was still queued when the
  // menu began to read.
  EXPECT_FALSE(runScripted(tc, game));
  EXPECT_EQ(game.estate.year, 1);
  EXPECT_EQ(game.estate.land, 10);
}

}  // namespace

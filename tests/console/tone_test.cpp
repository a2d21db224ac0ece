// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "console/error.h"
#include "console/tone.h"
#include "support/test_console.h"

namespace {

using namespace std::chrono_literals;

// Checks how tones queue up, using a test platform that records each tone and whose clock moves
// only as the code waits or the test advances it. `playTone` returns while its tone is still
// sounding, and the next call first waits for that one to end. The recorded start times and the
// clock show how long each wait was, and keys scheduled to arrive during it show what becomes of
// typing.
constexpr Duration kClickLength = 5494505ns;  // 0.1 tick of 1/18.2 s

struct Tones : ::testing::Test {
  TestConsole t;
  Console& con = t.con;
};

TEST_F(Tones, TwoErrorTonesPlayOneAfterTheOther) {
  const TimePoint start = t.platform.now();
  playTone(con, 500, 0.1f);
  EXPECT_EQ(t.platform.now(), start);  // the first returns at once
  playTone(con, 500, 0.1f);
  ASSERT_EQ(t.platform.tones.size(), 2u);
  EXPECT_EQ(t.platform.tones[0].hertz, 500);
  EXPECT_EQ(t.platform.tones[0].length, kClickLength);
  EXPECT_EQ(t.platform.tones[0].startedAt, start);
  EXPECT_EQ(t.platform.tones[1].startedAt, start + kClickLength);  // only when the first ended
  EXPECT_EQ(t.platform.now(), start + kClickLength);
}

TEST_F(Tones, TheTitleToneLastsFiveTicksAndWorkGoesOnMeanwhile) {
  const TimePoint start = t.platform.now();
  playTone(con, 100, 5.0f);
  // 5 ticks of 1/18.2 s last 274.7 ms, so the next call has only the remaining 174.7 ms to wait.
  // The second tone starts at the end of the first, not a full length after the call.
  t.platform.advance(100ms);  // drawing while it sounds
  playTone(con, 500, 0.1f);
  ASSERT_EQ(t.platform.tones.size(), 2u);
  EXPECT_EQ(t.platform.tones[0].length, 274725274ns);
  EXPECT_EQ(t.platform.tones[1].startedAt, start + 274725274ns);
}

TEST_F(Tones, KeysTypedWhileWaitingAreKeptAndTheBreakKeyIsHeard) {
  playTone(con, 100, 5.0f);
  t.platform.type("a", 10ms);
  // This call waits for the first tone, and "a" arrives 10 ms into that wait.
  playTone(con, 100, 5.0f);
  ASSERT_EQ(con.keyboard.typeAhead.size(), 1u);
  EXPECT_EQ(con.keyboard.typeAhead.front(), "a");

  t.platform.type("\x03", 10ms);
  // Code 3 is Ctrl+C. The exception leaves the wait before the third tone starts, so the count
  // stays at 2.
  EXPECT_THROW(playTone(con, 100, 5.0f), BreakKey);
  EXPECT_EQ(t.platform.tones.size(), 2u);
}

TEST_F(Tones, ZeroTicksSilencesAndVeryShortTonesSoundNothing) {
  const TimePoint start = t.platform.now();
  playTone(con, 100, 5.0f);
  playTone(con, 100, 0.0f);   // silences it: the next need not wait
  playTone(con, 500, 0.02f);  // under 1/44 tick
  // Only the first tone is recorded: neither the silencing call nor the one below 1/44 tick (about
  // 0.023) reaches the platform.
  EXPECT_EQ(t.platform.tones.size(), 1u);
  playTone(con, 0, 1.0f);  // 0 Hz: a pause that sounds nothing, still queued
  ASSERT_EQ(t.platform.tones.size(), 2u);
  EXPECT_EQ(t.platform.tones[1].hertz, 0);
  EXPECT_EQ(t.platform.tones[1].startedAt, start);
}

TEST_F(Tones, ArgumentsOutOfRangeAreAnIllegalFunctionCall) {
  // clang-format off
  const struct {
    int hertz;
    float ticks;
    bool legal;
  } cases[] = {
      {0, 1.0f, true},       {36, 1.0f, false},      {37, 1.0f, true},
      {32767, 1.0f, true},   {32768, 1.0f, false},   {-1, 1.0f, false},
      {500, 65535.4f, true}, {500, 65535.5f, false},  // halves round to even: 65536
      {500, -0.5f, true},    {500, -0.6f, false},
      {500, std::numeric_limits<float>::quiet_NaN(), false},
      {500, std::numeric_limits<float>::infinity(), false},
  };
  // clang-format on
  for (const auto& c : cases) {
    // A new console for each row keeps a long legal tone from making the next row wait for it.
    TestConsole fresh;
    if (c.legal) {
      EXPECT_NO_THROW(playTone(fresh.con, c.hertz, c.ticks)) << c.hertz << " Hz, " << c.ticks << " ticks";
    } else {
      try {
        // The call is caught by hand because the message has to be compared as well as the type.
        // Returning normally counts as a failure.
        playTone(fresh.con, c.hertz, c.ticks);
        ADD_FAILURE() << c.hertz << " Hz, " << c.ticks << " ticks was taken";
      } catch (const RuntimeError& error) {
        EXPECT_EQ(error.message, kIllegalFunctionCall);
      }
    }
  }
}

TEST_F(Tones, TheBeepRingsTheBell) {
  consoleBeep(con);
  EXPECT_EQ(t.platform.bells, 1);
  EXPECT_TRUE(t.platform.tones.empty());
}

}  // namespace

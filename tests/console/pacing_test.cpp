// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/pacing.h"
#include "support/test_console.h"

namespace {

using namespace std::chrono_literals;

struct KeyRead {
  long pass;
  std::string key;
  bool operator==(const KeyRead&) const = default;
};

// A counted loop made as the programs make theirs: poll once a pass, sleep
// through passes that see nothing, and wait out a pass that did something.
std::vector<KeyRead> runPasses(Console& con, long passes, Duration step) {
  std::vector<KeyRead> reads;
  PassTimer timer = startPasses(con, step);
  for (long pass = 1; pass <= passes;) {
    std::string key = pollKey(con);
    if (key.empty()) {
      const IdleWake wake = skipIdlePasses(con, timer, passes - pass);
      if (!wake.keyCame) {
        break;
      }
      pass += wake.advance;
    } else {
      reads.push_back({pass, std::move(key)});
      nextPass(con, timer);
      ++pass;
    }
  }
  return reads;
}

struct Pacing : ::testing::Test {
  TestConsole t;
  Console& con = t.con;
};

TEST_F(Pacing, AnIdleDayLastsExactlyOneSecondAndSleepsThroughIt) {
  const TimePoint start = t.platform.now();
  EXPECT_TRUE(runPasses(con, 500, 2ms).empty());
  EXPECT_EQ(t.platform.now() - start, 1s);
  EXPECT_LE(t.platform.presents, 2);  // one poll, one wait: no pass-by-pass spinning
}

TEST_F(Pacing, AKeyIsReadInThePassItArrivesIn) {
  const struct {
    Duration step;
    Duration arrival;
    long pass;
  } cases[] = {
      {2ms, 1234500ns, 1},                           // before the first pass is over
      {2ms, 2ms, 2},                                 // exactly at the start of the second
      {2ms, 1234500us, 618},                         // 1234.5 ms lies in [1234, 1236)
      {2ms, 999999us, 500},  {50us, 1234500ns, 25},  // [1200, 1250) us
  };
  for (const auto& c : cases) {
    TestConsole fresh;
    fresh.platform.type("k", c.arrival);
    const long passes = c.pass < 500 ? 500 : c.pass + 10;
    const TimePoint start = fresh.platform.now();
    EXPECT_EQ(runPasses(fresh.con, passes, c.step), (std::vector<KeyRead>{{c.pass, "k"}}))
        << c.arrival.count() << " ns";
    EXPECT_EQ(fresh.platform.now() - start, passes * c.step);  // the key does not stretch the loop
  }
}

TEST_F(Pacing, ABurstOfKeysIsTakenOnePerPass) {
  t.platform.type("abc", 10ms);      // one read brings three keys, in pass 6
  t.platform.type("\x1bOP", 100ms);  // F1 at 110 ms: pass 56
  EXPECT_EQ(runPasses(con, 500, 2ms),
            (std::vector<KeyRead>{{6, "a"}, {7, "b"}, {8, "c"}, {56, extendedKey(scan::kF1)}}));
}

TEST_F(Pacing, AKeyAfterTheLastPassIsLeftForLater) {
  t.platform.type("x", 1500ms);
  EXPECT_TRUE(runPasses(con, 500, 2ms).empty());
  EXPECT_EQ(pollKey(con), "");
}

TEST_F(Pacing, HeldPassesLetTheirTimeGoByAndLeaveTheKeysWaiting) {
  PassTimer timer = startPasses(con, 1ms);
  const TimePoint start = t.platform.now();
  t.platform.type("k", 100ms);
  holdPasses(con, timer, 500);
  EXPECT_EQ(t.platform.now(), start + 500ms);
  nextPass(con, timer);
  EXPECT_EQ(t.platform.now(), start + 501ms);  // pass 501 follows on time
  EXPECT_EQ(pollKey(con), "k");
}

TEST_F(Pacing, SlowPassesCatchUpAndABlockRestartsTheClock) {
  PassTimer timer = startPasses(con, 2ms);
  const TimePoint start = t.platform.now();
  t.platform.advance(5ms);  // the first pass took longer than two
  nextPass(con, timer);
  nextPass(con, timer);
  EXPECT_EQ(t.platform.now(), start + 5ms);  // passes 1 and 2 were due: no wait
  nextPass(con, timer);
  EXPECT_EQ(t.platform.now(), start + 6ms);  // pass 3 ends on time again

  t.platform.advance(3s);  // a prompt or a child program held the loop
  restartPassClock(con, timer);
  nextPass(con, timer);
  EXPECT_EQ(t.platform.now(), start + 3006ms);
  nextPass(con, timer);
  EXPECT_EQ(t.platform.now(), start + 3008ms);  // paced from the restart, not raced through
}

}  // namespace

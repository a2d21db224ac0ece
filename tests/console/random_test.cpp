// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "console/random.h"
#include "support/test_console.h"

namespace {

std::vector<float> draws(Generator generator, int count) {
  std::vector<float> values;
  values.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    values.push_back(randomUniform(generator));
  }
  return values;
}

TEST(Random, TheFirstValuesFollowFromTheStartingState) {
  // s0 = 327680 = 0x050000. Modulo 2^24 only the low byte of the multiplier
  // meets 0x05 << 16: 5 x 0xFD = 0x4F1, so s0 x 0xFD43FD = 0xF10000; plus
  // 0xC39EC3 gives 0x1B49EC3, i.e. s1 = 0xB49EC3 = 11837123.
  // s2 = 11837123 x 16598013 + 12820163 = 196472734256762
  //    = 11710687 x 2^24 + 8949370.
  // s3 = 8949370 x 16598013 + 12820163 = 148541772421973
  //    = 8853779 x 2^24 + 9722709.
  Generator generator;
  EXPECT_EQ(generator.state, 327680u);
  EXPECT_EQ(randomUniform(generator), 11837123.0f / 16777216.0f);
  EXPECT_EQ(generator.state, 11837123u);
  EXPECT_EQ(randomUniform(generator), 8949370.0f / 16777216.0f);
  EXPECT_EQ(randomUniform(generator), 9722709.0f / 16777216.0f);
}

TEST(Random, TheSameStateGivesTheSameSequenceWithinTheUnitRange) {
  Generator generator{0xABCDEF};
  const auto first = draws(generator, 1000);
  EXPECT_EQ(draws(generator, 1000), first);
  for (const float u : first) {
    EXPECT_GE(u, 0.0f);
    EXPECT_LT(u, 1.0f);
  }
  EXPECT_EQ(randomUniform(generator), first[0]);  // `draws` took copies
}

TEST(Random, ReseedingTakesTheTimeOfDayAsADouble) {
  // 12:00:00.00: t = 43200 = 1.318359375 x 2^15. Exponent 1023 + 15 = 0x40E,
  // mantissa 0101 0001 1000 0000 ...: the upper 32 bits are 0x40E51800,
  // words 0x40E5 and 0x1800, exclusive-or 0x58E5.
  // 23:59:59.99: 8639999 / 100 = 86399.99, as a single 86399.9921875
  // (= 86399 + 127/128, the nearest step of 1/128). Exponent 1023 + 16 =
  // 0x40F; 86399 = 1 0101 0001 0111 1111, then .1111111: the upper 32 bits
  // are 0x40F517FF, words 0x40F5 and 0x17FF, exclusive-or 0x570A.
  // 00:00:00.01: .01 as a single is 0.00999999977648258; upper bits
  // 0x3F847AE1, words 0x3F84 ^ 0x7AE1 = 0x4565.
  const struct {
    TimeOfDay time;
    std::uint32_t before;
    std::uint32_t after;
  } cases[] = {
      {{12, 0, 0, 0}, 0x050000, 0x58E500},    {{12, 0, 0, 0}, 0xFFFFC3, 0x58E5C3},
      {{23, 59, 59, 99}, 0xB49EC3, 0x570AC3}, {{0, 0, 0, 1}, 0x123456, 0x456556},
      {{0, 0, 0, 0}, 0x123456, 0x000056},
  };
  for (const auto& c : cases) {
    Generator generator{c.before};
    reseed(generator, c.time);
    EXPECT_EQ(generator.state, c.after) << std::hex << c.before;
  }
}

TEST(Random, ReseedingKeepsTheLowEightBits) {
  const TimeOfDay noon{12, 0, 0, 0};
  Generator a{0x000042}, b{0xFFFF42}, c{0x000043};
  reseed(a, noon);
  reseed(b, noon);
  reseed(c, noon);
  EXPECT_EQ(a.state, b.state);  // same time, same low bits: same state
  EXPECT_NE(a.state, c.state);
  EXPECT_EQ(draws(a, 5), draws(b, 5));
}

TEST(Random, ReseedFromClockReadsThePlatformsTimeOfDay) {
  TestConsole t;
  t.platform.clockTime = TimeOfDay{23, 59, 59, 99};
  t.con.generator.state = 0xB49EC3;
  reseedFromClock(t.con);
  EXPECT_EQ(t.con.generator.state, 0x570AC3u);
}

}  // namespace

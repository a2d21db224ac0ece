// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cp866.h"
#include "console/error.h"
#include "console/keyboard.h"
#include "support/test_console.h"

namespace {

using namespace std::chrono_literals;

// Checks how terminal bytes become keys, at two levels. The KeyDecoder tests feed bytes together
// with explicit times and look at the decoded keys; the Keyboard tests run pollKey, waitForKey and
// nextKey on a headless platform with scripted input and a clock of its own. Both turn on the same
// state: an unfinished sequence stays pending until more bytes complete it or its wait runs out,
// and finished keys then queue in the type-ahead.
const TimePoint kStart = TimePoint(100s);
// Stands in for a break in the lists of key texts, so one comparison covers both ordinary keys and
// breaks.
const std::string kBreak = "<break>";

// An extended key is two characters, a zero and then the scan code, so it must be kept in a
// std::string with its length.
std::string ext(char scanCode) { return extendedKey(scanCode); }
const std::string kUnknownKey = ext(scan::kUnknown);

std::vector<std::string> texts(const std::vector<DecodedKey>& keys) {
  std::vector<std::string> out;
  out.reserve(keys.size());
  for (const auto& k : keys) {
    out.push_back(k.isBreak ? kBreak : k.text);
  }
  return out;
}

// Every key of `bytes` fed in one read, with any partial sequence given up
// once its wait is over.
std::vector<std::string> decodeAll(std::string_view bytes) {
  // A new decoder for each call keeps a pending sequence from leaking into the next case.
  KeyDecoder decoder;
  std::vector<DecodedKey> keys;
  feedKeyBytes(decoder, bytes, kStart, keys);
  // One second is far beyond the 40 ms wait, so a lone Esc or a cut sequence is settled here. For
  // complete sequences nothing is pending and the call adds no key.
  expirePending(decoder, kStart + 1s, keys);
  return texts(keys);
}

struct KeyCase {
  const char* bytes;
  // A std::string and not a C string, because extended keys begin with a zero byte that would end
  // a C string at once.
  std::string key;
};

void expectKeys(const char* terminal, const std::vector<KeyCase>& cases) {
  for (const auto& c : cases) {
    // The whole result is compared with a list of one key, so a sequence that also leaks a stray
    // letter fails, not just one decoded wrongly.
    EXPECT_EQ(decodeAll(c.bytes), std::vector<std::string>{c.key})
        << terminal << ": " << testing::PrintToString(std::string(c.bytes));
  }
}

// The same key can arrive in several forms: arrows, Home and End come with [ or with O, depending
// on the terminal's keypad mode. A parameter of 5 after the semicolon means Ctrl. The numbers of
// F5 to F12 have gaps, with 16 and 22 missing. The last entry is Enter on the keypad, which must
// equal the ordinary Enter.
TEST(KeyDecoder, XtermLikesAndTmux) {
  expectKeys("xterm", {
                          {"\x1bOP", ext(scan::kF1)},          {"\x1bOQ", ext(scan::kF2)},
                          {"\x1bOR", ext(scan::kF3)},          {"\x1bOS", ext(scan::kF4)},
                          {"\x1b[15~", ext(scan::kF5)},        {"\x1b[17~", ext(scan::kF6)},
                          {"\x1b[18~", ext(scan::kF7)},        {"\x1b[19~", ext(scan::kF8)},
                          {"\x1b[20~", ext(scan::kF9)},        {"\x1b[21~", ext(scan::kF10)},
                          {"\x1b[23~", ext(scan::kF11)},       {"\x1b[24~", ext(scan::kF12)},
                          {"\x1b[A", ext(scan::kUp)},          {"\x1b[B", ext(scan::kDown)},
                          {"\x1b[C", ext(scan::kRight)},       {"\x1b[D", ext(scan::kLeft)},
                          {"\x1bOA", ext(scan::kUp)},          {"\x1bOB", ext(scan::kDown)},
                          {"\x1bOC", ext(scan::kRight)},       {"\x1bOD", ext(scan::kLeft)},
                          {"\x1b[1;5D", ext(scan::kCtrlLeft)}, {"\x1b[1;5C", ext(scan::kCtrlRight)},
                          {"\x1b[H", ext(scan::kHome)},        {"\x1b[F", ext(scan::kEnd)},
                          {"\x1bOH", ext(scan::kHome)},        {"\x1bOF", ext(scan::kEnd)},
                          {"\x1b[1~", ext(scan::kHome)},       {"\x1b[4~", ext(scan::kEnd)},
                          {"\x1b[2~", ext(scan::kInsert)},     {"\x1b[3~", ext(scan::kDelete)},
                          {"\x1b[1;5F", ext(scan::kCtrlEnd)},  {"\x1b[1;5H", ext(scan::kCtrlHome)},
                          {"\x1b[5~", ext(scan::kPageUp)},     {"\x1b[6~", ext(scan::kPageDown)},
                          {"\x1b[Z", ext(scan::kShiftTab)},    {"\x1bOM", "\r"},
                      });
}

// Here F1 to F5 have a second bracket. By the general rules that bracket would already end the
// sequence, so the decoder has to take one more byte or the letter would show up as a typed key.
TEST(KeyDecoder, LinuxConsole) {
  expectKeys("linux", {
                          {"\x1b[[A", ext(scan::kF1)},
                          {"\x1b[[B", ext(scan::kF2)},
                          {"\x1b[[C", ext(scan::kF3)},
                          {"\x1b[[D", ext(scan::kF4)},
                          {"\x1b[[E", ext(scan::kF5)},
                          {"\x1b[17~", ext(scan::kF6)},
                          {"\x1b[1~", ext(scan::kHome)},
                          {"\x1b[4~", ext(scan::kEnd)},
                          {"\x1b[A", ext(scan::kUp)},
                      });
}

// This family marks Ctrl by a lower-case letter after O or by a final ^ in place of ~. Thus 8~ is
// End and 8^ is Ctrl+End.
TEST(KeyDecoder, Rxvt) {
  expectKeys("rxvt", {
                         {"\x1b[11~", ext(scan::kF1)},
                         {"\x1b[12~", ext(scan::kF2)},
                         {"\x1b[13~", ext(scan::kF3)},
                         {"\x1b[14~", ext(scan::kF4)},
                         {"\x1b[7~", ext(scan::kHome)},
                         {"\x1b[8~", ext(scan::kEnd)},
                         {"\x1bOd", ext(scan::kCtrlLeft)},
                         {"\x1bOc", ext(scan::kCtrlRight)},
                         {"\x1b[8^", ext(scan::kCtrlEnd)},
                     });
}

// Both codes that a Backspace key may send become 8, and a line feed becomes Enter. Ctrl+Z passes
// through as a plain character, whereas Ctrl+C is turned into a break. The lone Esc comes out when
// its wait expires.
TEST(KeyDecoder, PlainBytes) {
  expectKeys("any", {
                        {"\x7f", "\x08"},
                        {"\x08", "\x08"},
                        {"\t", "\t"},
                        {"\r", "\r"},
                        {"\n", "\r"},
                        {"q", "q"},
                        {"Q", "Q"},
                        {" ", " "},
                        {"\x1b", "\x1b"},
                        {"\x1a", "\x1a"},
                    });
}

// Each sequence has to be swallowed whole, up to its last byte. The $ of rxvt is an intermediate
// byte in standard sequences but ends one here, and Alt with a Cyrillic letter takes both bytes of
// that letter.
TEST(KeyDecoder, UnknownSequencesBecomeOneKeyThatMatchesNothing) {
  // Never an Esc followed by the letters of the sequence.
  expectKeys("unknown", {
                            {"\x1b[1;2A", kUnknownKey},  // Shift+Up
                            {"\x1b[1;5P", kUnknownKey},  // Ctrl+F1
                            {"\x1bO5P", kUnknownKey},    // Ctrl+F1 of old xterms
                            {"\x1b[99~", kUnknownKey},
                            {"\x1b[?1;2c", kUnknownKey},  // a private reply
                            {"\x1b[[Z", kUnknownKey},
                            {"\x1b[2$", kUnknownKey},       // rxvt Shift+Ins
                            {"\x1b[3^", kUnknownKey},       // rxvt Ctrl+Del
                            {"\x1bx", kUnknownKey},         // Alt+x
                            {"\x1b\xd0\xb4", kUnknownKey},  // Alt+д
                            {"\x1b[1;", kUnknownKey},       // cut short, given up after the wait
                        });
}

TEST(KeyDecoder, TerminfoNamesSequencesTheTablesDoNotKnow) {
  KeyDecoder decoder;
  // The first entry names a sequence the decoder lacks. The second contradicts a built-in one on
  // purpose, to show that F1 stays F1.
  decoder.terminfoKeys = {{"\x1b[99~", scan::kF5}, {"\x1bOP", scan::kF9}};
  std::vector<DecodedKey> keys;
  feedKeyBytes(decoder, "\x1b[99~\x1bOP\x1b[98~", kStart, keys);
  // The built-in meaning of a sequence stays; terminfo only fills the gaps.
  EXPECT_EQ(texts(keys), (std::vector<std::string>{ext(scan::kF5), ext(scan::kF1), kUnknownKey}));
}

// Input arrives in UTF-8, and each character becomes one code page byte. The letter U+0434 is the
// fifth of its lower-case row, which starts at 0xA0, so it becomes 0xA4. The two forms of Ё lie
// outside the alphabetical rows, at 0xF0 and 0xF1.
TEST(KeyDecoder, CyrillicBecomesItsCodePageCode) {
  EXPECT_EQ(decodeAll("д"), std::vector<std::string>{"\xA4"});
  EXPECT_EQ(decodeAll("ДЁё"), (std::vector<std::string>{"\x84", "\xF0", "\xF1"}));
  EXPECT_EQ(decodeAll("\u00A0"), std::vector<std::string>{"\xFF"});
  // Characters without a code, and bytes that are no UTF-8, are dropped.
  EXPECT_EQ(decodeAll("€äx\x80\xC1\x81y"), (std::vector<std::string>{"x", "y"}));
  // A lead byte whose next byte is no continuation does not swallow it.
  EXPECT_EQ(decodeAll("\xD0z"), std::vector<std::string>{"z"});
}

TEST(KeyDecoder, SplitsSeveralKeysInOneRead) {
  EXPECT_EQ(decodeAll("\x1bOP\x1b[1;5D\xd0\xb4q"),
            (std::vector<std::string>{ext(scan::kF1), ext(scan::kCtrlLeft), "\xA4", "q"}));
  // A second Esc cannot continue the first, so the first becomes a key at once and the second
  // starts the arrow sequence. Enter after Esc is likewise a key of its own and not an Alt
  // combination.
  EXPECT_EQ(decodeAll("\x1b\x1b[A"), (std::vector<std::string>{"\x1b", ext(scan::kUp)}));
  EXPECT_EQ(decodeAll("\x1b\r"), (std::vector<std::string>{"\x1b", "\r"}));
  // The literal is split because \x03b would be read as the single character 0x3B. At this level a
  // break discards nothing; the keys on both sides of it survive.
  EXPECT_EQ(decodeAll("a\x03"
                      "b"),
            (std::vector<std::string>{"a", kBreak, "b"}));
  // A broken sequence ends at the byte that cannot belong to it.
  EXPECT_EQ(decodeAll("\x1b[1\r"), (std::vector<std::string>{kUnknownKey, "\r"}));
}

TEST(KeyDecoder, KeepsAPartialSequenceForTheNextRead) {
  // clang-format off
  const std::vector<std::pair<std::string, std::string>> sequences = {
      {"\x1b[1;5D", ext(scan::kCtrlLeft)}, {"\x1bOP", ext(scan::kF1)},  {"\x1b[[E", ext(scan::kF5)},
      {"\x1b[15~", ext(scan::kF5)},        {"\xd0\xb4", "\xA4"},         {"\xe2\x95\x94", "\xC9"},
  };
  // clang-format on
  for (const auto& [bytes, expected] : sequences) {
    // Every cut leaves at least one byte on each side. The six bytes of Ctrl+Left, for example,
    // are tried at five places.
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
      KeyDecoder decoder;
      std::vector<DecodedKey> keys;
      feedKeyBytes(decoder, bytes.substr(0, cut), kStart, keys);
      // A key given out too early, such as Esc for a cut arrow sequence, would show here.
      EXPECT_TRUE(keys.empty());
      // 10 ms lies inside the 40 ms wait, so the second part still joins the first.
      feedKeyBytes(decoder, bytes.substr(cut), kStart + 10ms, keys);
      EXPECT_EQ(texts(keys), std::vector<std::string>{expected})
          << testing::PrintToString(bytes) << " cut at " << cut;
      // A completed sequence must clear its deadline, or a caller would go on waiting for bytes
      // that are no longer expected.
      EXPECT_FALSE(pendingDeadline(decoder));
    }
  }
}

TEST(KeyDecoder, LoneEscWaitsExactlyTheEscapeWait) {
  KeyDecoder decoder;
  std::vector<DecodedKey> keys;
  feedKeyBytes(decoder, "\x1b", kStart, keys);
  EXPECT_TRUE(keys.empty());
  // The deadline is optional and is read on the next line, so its absence has to end the test.
  ASSERT_TRUE(pendingDeadline(decoder));
  EXPECT_EQ(*pendingDeadline(decoder), kStart + 40ms);
  // More bytes of the same sequence do not restart the wait.
  feedKeyBytes(decoder, "[", kStart + 30ms, keys);
  // The wait counts from the first byte. Restarted at the second byte it would end at 30 + 40 = 70
  // ms, and a slow trickle of bytes could hold a key back indefinitely.
  EXPECT_EQ(*pendingDeadline(decoder), kStart + 40ms);
  expirePending(decoder, kStart + 39ms, keys);
  EXPECT_TRUE(keys.empty());
  // The deadline itself counts as expired: nothing at 39 ms, a key at 40 ms. Two bytes were
  // pending, so the result is the unknown key and not Esc.
  expirePending(decoder, kStart + 40ms, keys);
  EXPECT_EQ(texts(keys), std::vector<std::string>{kUnknownKey});

  // Decoding appends to the list, so it is emptied before each new part.
  keys.clear();
  feedKeyBytes(decoder, "\x1b", kStart + 1s, keys);
  expirePending(decoder, kStart + 1s + 40ms, keys);
  EXPECT_EQ(texts(keys), std::vector<std::string>{"\x1b"});
  EXPECT_FALSE(pendingDeadline(decoder));

  // Half a UTF-8 character that never gets its second byte is dropped.
  keys.clear();
  feedKeyBytes(decoder, "\xd0", kStart + 2s, keys);
  expirePending(decoder, kStart + 2s + 40ms, keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_FALSE(pendingDeadline(decoder));
}

// The two references point into the test console, which must be declared before them because
// members are initialised in order of declaration.
struct Keyboard : ::testing::Test {
  TestConsole t;
  Console& con = t.con;
  HeadlessPlatform& platform = t.platform;
};

TEST_F(Keyboard, PollReturnsF1AsCodeZeroAndSemicolon) {
  platform.type("\x1bOP");
  // The length is given because the text starts with a zero byte; without it the string would be
  // empty.
  EXPECT_EQ(pollKey(con), std::string("\0;", 2));
}

TEST_F(Keyboard, TwoPollsWithOneKeyGiveTheKeyThenNothing) {
  platform.type("e");
  EXPECT_EQ(pollKey(con), "e");
  EXPECT_EQ(pollKey(con), "");
}

TEST_F(Keyboard, LoneEscArrivesAfterTheWaitAndNotBefore) {
  const TimePoint start = platform.now();
  platform.type("\x1b");
  // This poll reads the Esc but cannot tell yet whether it begins a sequence, so it reports no
  // key.
  EXPECT_EQ(pollKey(con), "");
  ASSERT_TRUE(waitForKey(con, std::nullopt));
  // The exact comparison works because the platform's clock moves just as far as the wait
  // requires.
  EXPECT_EQ(platform.now() - start, kEscapeWait);
  EXPECT_EQ(pollKey(con), "\x1b");
}

TEST_F(Keyboard, SequenceSplitOverTwoReadsInsideTheWaitIsOneKey) {
  platform.type("\x1b");
  platform.type("[A", 10ms);
  ASSERT_TRUE(waitForKey(con, std::nullopt));
  EXPECT_EQ(pollKey(con), ext(scan::kUp));
  EXPECT_EQ(pollKey(con), "");
}

TEST_F(Keyboard, BytesAfterTheWaitAreKeysOfTheirOwn) {
  platform.type("\x1b");
  // 50 ms is past the 40 ms wait. Inside it, the same two bytes would be Alt+x and give the single
  // unknown key.
  platform.type("x", 50ms);
  ASSERT_TRUE(waitForKey(con, std::nullopt));
  EXPECT_EQ(pollKey(con), "\x1b");
  ASSERT_TRUE(waitForKey(con, std::nullopt));
  EXPECT_EQ(pollKey(con), "x");
}

TEST_F(Keyboard, CyrillicInTwoReads) {
  platform.type("\xd0");
  platform.type("\xb4", 1ms);
  ASSERT_TRUE(waitForKey(con, std::nullopt));
  EXPECT_EQ(pollKey(con), "\xA4");
}

TEST_F(Keyboard, TypeAheadHoldsFifteenKeysAndLosesTheRest) {
  platform.type("abcdefghijklmnopqrst");
  std::string taken;
  // An empty string means that no key is waiting, which ends the loop.
  for (std::string key = pollKey(con); !key.empty(); key = pollKey(con)) {
    taken += key;
  }
  // All 20 letters come in one read and are queued before the first is taken. If a had left the
  // queue earlier, a sixteenth letter would have found room.
  EXPECT_EQ(taken, "abcdefghijklmno");
}

TEST_F(Keyboard, BreakKeyIsThrownByPollAndDiscardsTypeAhead) {
  platform.type("ab");
  EXPECT_EQ(pollKey(con), "a");
  platform.type(
      "c\x03"
      "d");
  // The break is thrown although b is still queued from the read before, so new input is examined
  // before a waiting key is handed out. The keys b, c and d are all lost.
  EXPECT_THROW(pollKey(con), BreakKey);
  EXPECT_TRUE(con.keyboard.typeAhead.empty());
}

TEST_F(Keyboard, NextKeyWaitsForAKeyAndTakesOnlyThatOne) {
  const TimePoint start = platform.now();
  platform.type("ab", 30ms);
  EXPECT_EQ(nextKey(con), "a");
  // The clock stops when the key arrives. Since b came in the same read, it is still there for the
  // next poll.
  EXPECT_EQ(platform.now() - start, 30ms);
  EXPECT_EQ(pollKey(con), "b");
}

TEST_F(Keyboard, WaitForKeyGivesUpAtItsDeadline) {
  const TimePoint deadline = platform.now() + 5ms;
  platform.type("k", 20ms);
  EXPECT_FALSE(waitForKey(con, deadline));
  // Giving up takes exactly up to the deadline and leaves the later key in the script, where the
  // next wait finds it.
  EXPECT_EQ(platform.now(), deadline);
  ASSERT_TRUE(waitForKey(con, std::nullopt));
  EXPECT_EQ(pollKey(con), "k");
}

}  // namespace

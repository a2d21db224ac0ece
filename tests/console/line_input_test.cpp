// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "console/cp866.h"
#include "console/error.h"
#include "console/headless.h"
#include "console/line_input.h"
#include "console/number_text.h"
#include "support/test_console.h"

namespace {

using namespace std::chrono_literals;
using Result = NumberConversion::Result;

// ---------------------------------------------------------------------------
// Conversions

TEST(ConvertNumberLine, AcceptsNumbersAsTyped) {
  // clang-format off
  const struct {
    const char* line;
    float value;
  } cases[] = {
      {"12", 12.0f},        {" 12 ", 12.0f},       {"-3", -3.0f},         {"+7", 7.0f},
      {"1.5", 1.5f},        {"1e3", 1000.0f},      {"1E3", 1000.0f},      {"1.5E3", 1500.0f},
      {"1.5d3", 1500.0f},   {"2E-3", 0.002f},      {"5E+2", 500.0f},      {"", 0.0f},
      {"   ", 0.0f},        {"1 000", 1000.0f},    {"\t1\t2\r\n", 12.0f}, {"- 4 . 5", -4.5f},
      {".5", 0.5f},         {"5.", 5.0f},          {"12.25", 12.25f},     {"0", 0.0f},
      {"0.1", 0.1f},        {"12!", 12.0f},        {"12#", 12.0f},        {"1e3 #", 1000.0f},
      {"&H1F", 31.0f},      {"&h1f", 31.0f},       {"&O17", 15.0f},       {"&o17", 15.0f},
      {"&17", 15.0f},       {"-&H10", -16.0f},     {"&HFFFF", 65535.0f},  {"1e-50", 0.0f},
      {"1E-40", 0.0f},      {"3.4028235E38", FLT_MAX},
      // The nearest float, halves to even, without a detour through double.
      {"16777217", 16777216.0f}, {"16777219", 16777220.0f},
      {"16777217.0000000001", 16777218.0f}, {"0.1000000000000000055511151231257827", 0.1f},
  };
  // clang-format on
  for (const auto& c : cases) {
    const NumberConversion n = convertNumberLine(c.line);
    EXPECT_EQ(n.result, Result::Accepted) << '"' << c.line << '"';
    // The comparison is exact. Floats near 16777216 are 2 apart, so 16777217 is a tie and goes
    // down to the even neighbour, while 16777219 goes up to 16777220. With 0.0000000001 added, the
    // first is above the tie and must give 16777218; a double would lose that fraction and round
    // down.
    EXPECT_EQ(n.value, c.value) << '"' << c.line << '"';
  }
}

// Blanks inside a number are dropped, but everything else must belong to it: one type mark at
// most, digits after an exponent, and digits that fit the base, so &8 fails as octal. The decimal
// comma fails as well. The answer is then asked for again.
TEST(ConvertNumberLine, RejectsAnythingLeftOver) {
  for (const char* line : {"12,5", "12abc", "abc", "1.2.3", "1E", "1e+", "&H", "&", "&8", "-", "+", ".",
                           "12!!", "1e3x", "0x10", "5 5e", "\xA4"}) {
    EXPECT_EQ(convertNumberLine(line).result, Result::Redo) << '"' << line << '"';
  }
}

// Overflow wins over leftover text, as the last case shows: it is not reported as Redo. The long
// decimal is 3.40282357E38, just beyond the point where rounding still gives the largest float,
// whereas 3.4028235E38 is accepted.
TEST(ConvertNumberLine, TooLargeForSinglePrecisionIsOverflow) {
  for (const char* line : {"1E39", "-1E39", "3.5e38", "340282357000000000000000000000000000000",
                           "&HFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", "1E39abc"}) {
    EXPECT_EQ(convertNumberLine(line).result, Result::Overflow) << '"' << line << '"';
  }
}

TEST(ConvertNumberPrefix, TakesTheNumberAtTheStartOfAField) {
  // clang-format off
  const struct {
    const char* text;
    bool found;
    float value;
    // Counts the characters consumed, including skipped blanks and a type mark: 3# takes 2, and 1
    // 2 takes 3 though its value is 12. An E without digits is not consumed, so 1E gives length 1.
    // When no number is found the length is 0.
    std::size_t length;
  } cases[] = {
      {"12x", true, 12.0f, 2},   {"abc", false, 0.0f, 0}, {"", false, 0.0f, 0},
      {" 5", true, 5.0f, 2},     {"-7", true, -7.0f, 2},  {".5", true, 0.5f, 2},
      {"1 2x", true, 12.0f, 3},  {"1E", true, 1.0f, 1},   {"1E5,", true, 1e5f, 3},
      {"-x", false, 0.0f, 0},    {"&H1Fg", true, 31.0f, 4}, {"3#4", true, 3.0f, 2},
  };
  // clang-format on
  for (const auto& c : cases) {
    const NumberPrefix p = convertNumberPrefix(c.text);
    EXPECT_EQ(p.found, c.found) << '"' << c.text << '"';
    EXPECT_FALSE(p.overflow) << '"' << c.text << '"';
    EXPECT_EQ(p.value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(p.length, c.length) << '"' << c.text << '"';
  }
  const NumberPrefix huge = convertNumberPrefix("1E39 ");
  // An overflowing number still counts as found, so a caller has to look at both flags before
  // using the value.
  EXPECT_TRUE(huge.found);
  EXPECT_TRUE(huge.overflow);
}

// Blanks and tabs around a text go, but those inside quotes stay. A quote matters just at the
// start of the text: a"b keeps its own. A missing closing quote is accepted, and the text then
// runs to the end of the line.
TEST(ConvertTextLine, TakesTextsAsTyped) {
  const struct {
    std::string line;
    std::string text;
  } cases[] = {
      {"  my game  ", "my game"},
      {"\tname", "name"},
      {"", ""},
      {"   ", ""},
      {"\"a,b\"", "a,b"},
      {"  \"a,b\"  ", "a,b"},
      {"\" x \"", " x "},
      {"\"open ended, still", "open ended, still"},
      {"a\"b", "a\"b"},
      {"MyGame", "MyGame"},
      {std::string("Моя игра"_cp), std::string("Моя игра"_cp)},
  };
  for (const auto& c : cases) {
    const auto text = convertTextLine(c.line);
    // Stops the test before the empty optional would be read below.
    ASSERT_TRUE(text) << '"' << c.line << '"';
    EXPECT_EQ(*text, c.text) << '"' << c.line << '"';
  }
  // A comma outside quotes would separate two values, and one text is expected, so it is refused.
  // After a closing quote nothing but blanks may follow.
  for (const char* line : {"a,b", ",", "name,", "\"a\"b", "\"a\" ,"}) {
    EXPECT_FALSE(convertTextLine(line)) << '"' << line << '"';
  }
}

// ---------------------------------------------------------------------------
// Editing

const std::string kLeft = "\x1b[D";
// These are the raw bytes a terminal sends, not decoded keys, so every editing test also passes
// through the key decoder.
const std::string kRight = "\x1b[C";
const std::string kUp = "\x1b[A";
const std::string kDown = "\x1b[B";
const std::string kHome = "\x1b[H";
const std::string kEnd = "\x1b[F";
const std::string kIns = "\x1b[2~";
const std::string kDel = "\x1b[3~";
const std::string kCtrlLeft = "\x1b[1;5D";
const std::string kCtrlRight = "\x1b[1;5C";
const std::string kCtrlEnd = "\x1b[1;5F";
const std::string kF1 = "\x1bOP";
const std::string kF6 = "\x1b[17~";
const std::string kBackspace = "\x7f";

std::string blanks(std::size_t n) { return std::string(n, ' '); }

// Scripts the bytes one read each, as a typist sends them: a whole script in
// one read would overflow the 15 keys of the type-ahead.
void typeKeys(HeadlessPlatform& platform, const std::string& bytes) {
  // Escape sequences and Cyrillic letters are cut into single bytes too. No delay is scripted
  // between them, so the decoder joins them again; for the same reason a lone Esc has to be typed
  // separately, with a delay after it.
  for (const char b : bytes) {
    platform.type(std::string(1, b));
  }
}

struct LineInput : ::testing::Test {
  TestConsole t;
  Console& con = t.con;
  HeadlessPlatform& platform = t.platform;

  // With the prompt "> " in columns 1 and 2, the line itself starts at row 5, column 3. The column
  // numbers in the tests below build on that.
  void SetUp() override { placeCursor(con, 5, 1); }

  // The line typed at a "> " prompt, in UTF-8.
  std::string typed(const std::string& keys) {
    typeKeys(platform, keys);
    return typed();
  }
  // Returns the accepted line, after quotes and outer blanks are removed, and not the raw keys.
  // What was on the screen is checked through shown.
  std::string typed() { return cp866::toUtf8(inputText(con, "> "_cp, QuestionMark::Omitted)); }
  // A screen row without its trailing blanks.
  std::string shown(int row) const {
    std::string text = t.row(row);
    // For an all-blank row the search returns npos, and adding 1 wraps it to 0, so the whole text
    // is erased and an empty string remains.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
};

TEST_F(LineInput, EditingKeys) {
  const struct {
    const char* what;
    // Tab stops are 8 apart and count from the start of the line, not of the screen: after ab come
    // 6 blanks, after eight letters a full 8. In overwrite mode a tab blanks the characters it
    // passes; in insert mode it pushes them along.
    std::string keys;
    std::string row;  // what row 5 shows after the prompt
    // The count tells keys that are ignored silently, such as F1 or Left at the start, from those
    // that are refused with a bell, such as Up, Down and control keys.
    int bells;
  } cases[] = {
      {"typing", "abc", "abc", 0},
      {"overwrite", "abc" + kLeft + kLeft + "x", "axc", 0},
      {"insert", "abc" + kLeft + kLeft + kIns + "xy", "axybc", 0},
      {"insert toggles back", "abc" + kHome + kIns + "x" + kIns + "y", "xybc", 0},
      {"backspace", "abc" + kBackspace, "ab", 0},
      {"backspace inside", "abc" + kLeft + kBackspace, "ac", 0},
      {"backspace ctrl-h", "abc\x08", "ab", 0},
      {"backspace at the start deletes under the cursor", "abc" + kHome + kBackspace, "bc", 0},
      {"backspace on an empty line", kBackspace + "a", "a", 0},
      {"del", "abc" + kHome + kDel, "bc", 0},
      {"del at the end", "abc" + kDel, "abc", 0},
      {"left at the start", "ab" + kHome + kLeft + "x", "xb", 0},
      {"right moves", "abc" + kHome + kRight + "x", "axc", 0},
      {"right at the end appends a blank", "ab" + kRight + "c", "ab c", 0},
      {"home and end", "abc" + kHome + "x" + kEnd + "d", "xbcd", 0},
      {"ctrl-left to the previous word", "one two" + kCtrlLeft + "X", "one Xwo", 0},
      {"ctrl-left twice", "one two" + kCtrlLeft + kCtrlLeft + kIns + "X", "Xone two", 0},
      {"ctrl-left over punctuation", "a-b--" + kCtrlLeft + "X", "a-X--", 0},
      {"ctrl-left: Cyrillic is no word", "ab дд" + kCtrlLeft + kIns + "X", "Xab дд", 0},
      {"ctrl-right to the next word", "one two" + kHome + kCtrlRight + kIns + "X", "one Xtwo", 0},
      {"ctrl-right past the last word", "one" + kHome + kCtrlRight + "X", "oneX", 0},
      {"ctrl-end", "abcdef" + kHome + kRight + kRight + kCtrlEnd, "ab", 0},
      {"tab", "ab\tx", "ab" + blanks(6) + "x", 0},
      {"tab at a stop", "abcdefgh\tx", "abcdefgh" + blanks(8) + "x", 0},
      {"tab overwrites", "abcdefghij" + kHome + "\t", blanks(8) + "ij", 0},
      {"tab inserts", "ab" + kLeft + kIns + "\t", "a" + blanks(7) + "b", 0},
      {"function keys do nothing", "a" + kF1 + kF6 + "b", "ab", 0},
      {"up and down beep", "a" + kUp + "b" + kDown, "ab", 2},
      {"control keys beep",
       "a\x01\x1a"
       "b",
       "ab", 2},
  };
  for (const auto& c : cases) {
    // Each case gets its own console, so bells, screen contents and leftover script bytes do not
    // carry over.
    TestConsole fresh;
    placeCursor(fresh.con, 5, 1);
    typeKeys(fresh.platform, c.keys + "\r");
    inputText(fresh.con, "> "_cp, QuestionMark::Omitted);
    std::string row = fresh.row(5);
    // Trailing blanks are cut off, so a case that adds a blank at the end must type a letter after
    // it to make the blank visible.
    row.erase(row.find_last_not_of(' ') + 1);
    EXPECT_EQ(row, "> " + c.row) << c.what;
    EXPECT_EQ(fresh.platform.bells, c.bells) << c.what;
    EXPECT_EQ(fresh.con.row, 6) << c.what;
    EXPECT_EQ(fresh.con.column, 1) << c.what;
  }
}

// Two steps left of the end put the cursor on e, and me then overwrites em. The line is given back
// whole although Enter is pressed before moving anywhere else.
TEST_F(LineInput, ReturnsTheEditedLine) { EXPECT_EQ(typed("my gaem" + kLeft + kLeft + "me\r"), "my game"); }

TEST_F(LineInput, DeletionRewritesTheRestAndBlanksTheFreedCell) {
  setColour(con, 14);
  // The cursor stands on c when it is deleted. The d moves from column 6 to column 5, and column 6
  // must be blanked, or the old d would remain on the screen.
  EXPECT_EQ(typed("abcd" + kLeft + kLeft + kDel + "\r"), "abd");
  EXPECT_EQ(t.text(5, 1, 7), "> abd  ");
  EXPECT_EQ(t.colourAt(5, 5), 14);
  EXPECT_EQ(t.colourAt(5, 6), 14);  // the freed cell, blank in the current colour
  // One column further nothing was written, so the colour is still the initial 7.
  EXPECT_EQ(t.colourAt(5, 7), 7);
}

TEST_F(LineInput, EscClearsTheLineAndReturnsToItsStart) {
  typeKeys(platform, "abc");
  platform.type("\x1b");
  // The 50 ms let the Esc expire first. Sent at once, Esc and d would be taken for Alt+d and the
  // line would not be cleared.
  platform.type("d\r", 50ms);
  EXPECT_EQ(typed(), "d");
  EXPECT_EQ(shown(5), "> d");
}

TEST_F(LineInput, KeysTypedBeforehandAreTheFirstKeysOfTheLine) {
  typeKeys(platform, "x42\r");
  EXPECT_EQ(pollKey(con), "x");  // the rest waits in the type-ahead
  EXPECT_EQ(inputNumber(con, "Сколько"_cp, QuestionMark::Added), 42.0f);
  // The prompt was given without a question mark; QuestionMark::Added supplies the mark and the
  // blank after it.
  EXPECT_EQ(shown(5), "Сколько? 42");
}

TEST_F(LineInput, TheLineHoldsAtMost255Characters) {
  const std::string full(255, 'x');
  // The 256th character is refused with a bell and changes nothing, but Enter still works on a
  // full line.
  EXPECT_EQ(typed(full + "y\r"), full);
  EXPECT_EQ(platform.bells, 1);

  TestConsole other;
  typeKeys(other.platform, full + kHome + kIns + "y" + kIns + "z" + kEnd + kRight + "\r");
  // Inserting y into the full line fails, while overwriting the first x with z needs no room and
  // succeeds.
  EXPECT_EQ(inputText(other.con, ""_cp, QuestionMark::Omitted), "z" + full.substr(1));
  EXPECT_EQ(other.platform.bells, 2);  // the insert, and the blank of Right

  TestConsole tab;
  // After 253 characters the next tab stop is at 256, so the tab asks for 3 blanks.
  typeKeys(tab.platform, std::string(253, 'x') + "\ty\r");
  // The two blanks that fitted are part of the line but not of the returned text, because outer
  // blanks are dropped from an unquoted text.
  EXPECT_EQ(inputText(tab.con, ""_cp, QuestionMark::Omitted), std::string(253, 'x'));
  EXPECT_EQ(tab.platform.bells, 2);  // two blanks fit; the third and the y do not
}

TEST_F(LineInput, TheMarkShowsOnlyWhileAKeyIsAwaited) {
  typeKeys(platform, "abc" + kLeft);
  // The script has no Enter, so the input is abandoned while it waits for a key. The last frame
  // presented at that moment shows the mark as a user would see it.
  EXPECT_THROW(inputText(con, "> "_cp, QuestionMark::Omitted), ScriptExhausted);
  // The letters fill columns 3 to 5 and the cursor follows in column 6; one step left gives 5.
  EXPECT_EQ(platform.presentedCursor, (ScreenCursor{5, 5, CursorMark::Overwrite}));
  // The mark is taken back on the console even when the input is left by an exception, otherwise
  // later output would drag a visible cursor along.
  EXPECT_EQ(con.mark, CursorMark::Hidden);

  TestConsole other;
  typeKeys(other.platform, "ab" + kIns);
  EXPECT_THROW(inputText(other.con, ""_cp, QuestionMark::Omitted), ScriptExhausted);
  EXPECT_EQ(other.platform.presentedCursor, (ScreenCursor{1, 3, CursorMark::Insert}));

  TestConsole done;
  typeKeys(done.platform, "7\r");
  inputNumber(done.con, ""_cp, QuestionMark::Omitted);
  // Hiding the mark changes the console's state; the flush carries it to the platform, where it is
  // checked.
  flush(done.con);
  EXPECT_EQ(done.platform.presentedCursor.mark, CursorMark::Hidden);
}

TEST_F(LineInput, BreakKeyEndsTheInput) {
  typeKeys(platform, "ab\x03");
  // The letters typed before the break are lost with the line: the caller gets the exception and
  // no text.
  EXPECT_THROW(inputText(con, "> "_cp, QuestionMark::Omitted), BreakKey);
  EXPECT_EQ(con.mark, CursorMark::Hidden);
}

// ---------------------------------------------------------------------------
// Layout on the screen

TEST_F(LineInput, RedoFromStartLeavesARowThenPromptsBelowTheMessage) {
  placeCursor(con, 10, 1);
  typeKeys(platform, "abc\r5\r");
  // Does not return until a line converts. Enter leaves row 10, the message skips one row to stand
  // on 12, and the new prompt follows directly on 13.
  EXPECT_EQ(inputNumber(con, "Сколько"_cp, QuestionMark::Added), 5.0f);
  EXPECT_EQ(shown(10), "Сколько? abc");
  EXPECT_EQ(shown(11), "");
  EXPECT_EQ(shown(12), "Redo from start");
  EXPECT_EQ(shown(13), "Сколько? 5");
  EXPECT_EQ(con.row, 14);
  EXPECT_EQ(con.column, 1);
}

TEST_F(LineInput, OverflowAndRedoStandOnTwoRows) {
  placeCursor(con, 10, 1);
  typeKeys(platform, "1E39\r-7\r");
  // A number that is too large gets both messages, one below the other, so the second prompt
  // stands one row lower than after a plain rejection.
  EXPECT_EQ(inputNumber(con, "Сколько"_cp, QuestionMark::Added), -7.0f);
  EXPECT_EQ(shown(10), "Сколько? 1E39");
  EXPECT_EQ(shown(11), "");
  EXPECT_EQ(shown(12), "Overflow");
  EXPECT_EQ(shown(13), "Redo from start");
  EXPECT_EQ(shown(14), "Сколько? -7");
}

TEST_F(LineInput, RejectedTextPromptsAgain) {
  placeCursor(con, 10, 1);
  typeKeys(platform, "a,b\r\"a,b\"\r");
  // The quotes make the comma part of the text. They stay on the screen but are absent from the
  // result.
  EXPECT_EQ(inputText(con, "для загрузки : "_cp, QuestionMark::Omitted), "a,b");
  EXPECT_EQ(shown(10), "для загрузки : a,b");
  EXPECT_EQ(shown(12), "Redo from start");
  EXPECT_EQ(shown(13), "для загрузки : \"a,b\"");
}

TEST_F(LineInput, ThePromptWrapsWithoutTheFitRule) {
  placeCursor(con, 5, 75);
  typeKeys(platform, "1\r");
  inputNumber(con, "Сколько"_cp, QuestionMark::Added);
  // Six of the seven letters fit in columns 75 to 80. The prompt is split in mid-word instead of
  // being moved to the next row as a whole.
  EXPECT_EQ(t.text(5, 75, 6), "Скольк");
  EXPECT_EQ(shown(6), "о? 1");
}

TEST_F(LineInput, EnterLeavesTheCursorWhereTheEditingCursorWas) {
  const std::string hundred(100, 'w');
  // Prompt and line take 102 cells, 80 on row 5 and 22 on row 6. Home takes the cursor back to row
  // 5, and Enter goes one row down from there, onto the text that is still on row 6.
  EXPECT_EQ(typed(hundred + kHome + "\r"), hundred);
  EXPECT_EQ(con.row, 6);  // the line end from row 5, over the rest of the line
  EXPECT_EQ(con.column, 1);

  TestConsole exact;
  // 2 + 78 characters fill the row exactly. The cursor then waits at the edge, and Enter must move
  // it down one row, not two.
  typeKeys(exact.platform, std::string(78, 'w') + "\r");
  inputText(exact.con, "> "_cp, QuestionMark::Omitted);
  EXPECT_EQ(exact.con.row, 2);  // the last character in column 80: one row on
  EXPECT_EQ(exact.con.column, 1);
}

TEST_F(LineInput, ALineStartingInThePendingColumn) {
  // The ten characters of the prompt end in column 80, so the line's first character belongs at
  // row 6, column 1. Esc has to return there and not to row 5.
  placeCursor(con, 5, 71);
  typeKeys(platform, "ab");
  platform.type("\x1b");
  platform.type("c\r", 50ms);
  EXPECT_EQ(cp866::toUtf8(inputText(con, "0123456789"_cp, QuestionMark::Omitted)), "c");
  // Clearing the line must not touch the prompt that ends on the row above.
  EXPECT_EQ(t.text(5, 71, 10), "0123456789");
  EXPECT_EQ(shown(6), "c");
  EXPECT_EQ(con.row, 7);
}

TEST_F(LineInput, ALongLineWrapsScrollsAndIsRewrittenInPlace) {
  placeCursor(con, 1, 1);
  printText(con, "first", PrintEnding::NoEnd);
  placeCursor(con, 2, 1);
  printText(con, "second", PrintEnding::NoEnd);
  placeCursor(con, 24, 1);
  std::string digits;
  // 100 digits, repeating every ten, so that a shift by one character shows up in the rows
  // compared below.
  for (int i = 0; i < 10; ++i) {
    digits += "0123456789";
  }
  // 71 characters fit after the prompt; the 72nd scrolls the text window once.
  // Rewriting the line after an insertion and a deletion scrolls nothing more.
  typeKeys(platform, digits + kHome + kIns + "y" + kEnd + kBackspace + kHome + "\r");
  EXPECT_EQ(cp866::toUtf8(inputText(con, "Сколько"_cp, QuestionMark::Added)), "y" + digits.substr(0, 99));
  // The row with "first" has scrolled off and "second" is at the top, which proves exactly one
  // scroll. The prompt moved from row 24 to 23 with it, and the remembered start of the line must
  // move too.
  EXPECT_EQ(shown(1), "second");
  EXPECT_EQ(shown(23), "Сколько? y" + digits.substr(0, 70));
  // y and 70 digits fill the 71 cells after the prompt. Backspace removed the last digit, so 29 of
  // the remaining 30 are left, and the cell it freed is blank.
  EXPECT_EQ(shown(24), digits.substr(70, 29));
  // Enter with the editing cursor at the start: the line end goes from row 23.
  EXPECT_EQ(con.row, 24);
  EXPECT_EQ(con.column, 1);
}

TEST_F(LineInput, ALineOnRow25ContinuesOnRow24) {
  placeCursor(con, 25, 75);
  // The insertion comes after the line has already run over from row 25 to row 24, so the
  // rewriting has to follow the same path again.
  EXPECT_EQ(typed("abcdefghij" + kHome + kIns + "z\r"), "zabcdefghij");
  // Columns 77 to 80 have room for four characters after the prompt. Row 25 itself does not
  // scroll, so this part is still in place after Enter.
  EXPECT_EQ(t.text(25, 75, 6), "> zabc");
  // The rest stood on row 24 until Enter's line end from row 25 scrolled it.
  EXPECT_EQ(shown(23), "defghij");
  EXPECT_EQ(shown(24), "");
  EXPECT_EQ(con.row, 24);
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "console/arith.h"
#include "console/cp866.h"
#include "console/error.h"
#include "support/test_console.h"

namespace {

// The text has a leading place for the sign, blank when there is no minus, and a closing blank.
// The zero before the point is dropped, and at most seven significant digits are kept. The
// exponent form begins where seven digits or seven decimals no longer suffice: 9999999 stays plain
// but 10000000 gives 1E+07, and .0000001 stays plain but 0.00000015 gives 1.5E-07.
TEST(NumberText, MatchesTheTableOfForms) {
  // clang-format off
  const struct {
    // Some literals are already rounded when stored as float: 9999999.5 becomes 10000000, and
    // 99999995 becomes 99999992, which then prints as 9.999999E+07.
    float value;
    const char* text;
  } cases[] = {
      {0.0f, " 0 "},           {5.0f, " 5 "},
      {-1.0f, "-1 "},          {0.5f, " .5 "},
      {-0.25f, "-.25 "},       {0.15f, " .15 "},
      {1.0f / 3.0f, " .3333333 "}, {2.0f / 3.0f, " .6666667 "},
      {1200.0f, " 1200 "},     {-12.5f, "-12.5 "},
      {123.4567f, " 123.4567 "}, {1234567.8f, " 1234568 "},
      {9999999.0f, " 9999999 "}, {10000000.0f, " 1E+07 "},
      {12345678.0f, " 1.234568E+07 "}, {0.0000001f, " .0000001 "},
      {0.00000015f, " 1.5E-07 "}, {0.00001234f, " 1.234E-05 "},
      {3.4E+38f, " 3.4E+38 "},  {-0.0f, " 0 "},
      {16777216.0f, " 1.677722E+07 "}, {0.09999999f, " 9.999999E-02 "},
      {0.1f, " .1 "},          {0.45f, " .45 "},
      {100.0f, " 100 "},       {-37.0f, "-37 "},
      {1562.5f, " 1562.5 "},   {9999999.5f, " 1E+07 "}, {99999995.0f, " 9.999999E+07 "},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(numberText(c.value), c.text) << "value " << c.value;
  }
}

TEST(Cp866, LiteralsAreStoredAsCodePageBytes) {
  EXPECT_EQ("Налоги"_cp, "\x8D\xA0\xAB\xAE\xA3\xA8");
  EXPECT_EQ("╔═╗"_cp, "\xC9\xCD\xBB");
  EXPECT_EQ("ё"_cp, "\xF1");
  EXPECT_EQ(cp866::toUtf8("\x8D\xA0\xAB\xAE\xA3\xA8"), "Налоги");
  // The euro sign has no code in this code page, and fromUtf8 drops it without a replacement.
  EXPECT_EQ(cp866::fromUtf8("Ёж x€"), "\xF0\xA6 x");
  // Broken UTF-8 is dropped byte by byte while the letters around it survive. The literal is split
  // because "a" and "b" are hex digits and would otherwise be read into the escapes.
  EXPECT_EQ(cp866::fromUtf8("\xD0"
                            "a"
                            "\xA0"
                            "b"),
            "ab");
}

TEST(Cp866, AgreesWithGlibcIconvOnTheUpperHalf) {
  // Unicode of 0x80..0xFF as glibc's CP866 tables give them.
  const char* expected =
      "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмноп░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
      "рстуфхцчшщъыьэюяЁёЄєЇїЎў°∙·√№¤■\u00A0";
  std::string codes;
  // The counter is an int, since an unsigned char could never exceed 0xFF and end the loop.
  for (int c = 0x80; c <= 0xFF; ++c) {
    codes += static_cast<char>(c);
  }
  EXPECT_EQ(cp866::toUtf8(codes), expected);
}

TEST(Cp866, FileNamesGoToUtf8AndBackWithEveryCode) {
  std::string codes;
  for (int c = 1; c <= 0xFF; ++c) {
    codes += static_cast<char>(c);
  }
  const std::string utf8 = cp866::nameToUtf8(codes);
  // Below 128 the same bytes (no screen glyphs for control codes), above it
  // the letters and signs of the upper half.
  EXPECT_EQ(utf8.substr(0, 127), codes.substr(0, 127));
  // Codes 1 to 127 take one byte each in UTF-8, so the upper half starts at byte index 127 in both
  // strings.
  EXPECT_EQ(utf8.substr(127), cp866::toUtf8(codes.substr(127)));
  EXPECT_EQ(cp866::nameFromUtf8(utf8), codes);
  EXPECT_EQ(cp866::nameToUtf8("\xE2\xA5\xE1\xE2.SAV"), "тест.SAV");

  // "\xD0\x61": a lead byte, then "a".
  for (const std::string_view alien : {"日本.SAV", "x€", "\xD0\x61", "\xA0", "\xD1"}) {
    EXPECT_EQ(cp866::nameFromUtf8(alien), std::nullopt) << alien;
  }
}

// A positive result is the length of the sequence, 0 means that more bytes are needed, and -1 that
// no further byte can make it valid. "\xC0\x80" has the right shape but is an overlong form, so it
// counts as malformed.
TEST(Cp866, Utf8LengthTellsCompleteIncompleteAndMalformed) {
  struct Case {
    std::string_view bytes;
    int length;
  };
  for (const Case& c : {Case{"a", 1}, Case{"ж", 2}, Case{"€", 3}, Case{"\xF0\x9F\x98\x80", 4},
                        Case{"\xD0", 0}, Case{"\xE2\x82", 0},
                        Case{"\xD0"
                             "a",
                             -1},
                        Case{"\xA0", -1}, Case{"\xC0\x80", -1}, Case{"\xF8\x80\x80\x80\x80", -1}}) {
    EXPECT_EQ(cp866::utf8Length(c.bytes), c.length) << testing::PrintToString(std::string(c.bytes));
  }
}

struct ConsoleModel : ::testing::Test {
  TestConsole t;
  Console& con = t.con;
  std::string eighty = std::string(80, 'x');
};

TEST_F(ConsoleModel, EightyCharactersThenLineEndMoveOneRowOnly) {
  placeCursor(con, 23, 1);
  // The 80th character leaves the cursor pending at column 81 of row 23. The line end uses up that
  // pending wrap, so the cursor reaches row 24 and not row 25.
  printText(con, eighty, PrintEnding::LineEnd);
  EXPECT_EQ(con.row, 24);
  EXPECT_EQ(con.column, 1);
  EXPECT_EQ(t.row(23), eighty);
}

TEST_F(ConsoleModel, LineEndOnRow24ScrollsTheTextWindowOnly) {
  placeCursor(con, 1, 1);
  printText(con, "top", PrintEnding::NoEnd);
  placeCursor(con, 2, 1);
  printText(con, "second", PrintEnding::NoEnd);
  placeCursor(con, 25, 1);
  printText(con, "bottom", PrintEnding::NoEnd);
  placeCursor(con, 24, 1);
  // The text fills row 24 without scrolling; the line end then scrolls rows 1 to 24, which loses
  // "top" and moves the x's to row 23.
  printText(con, eighty, PrintEnding::LineEnd);
  EXPECT_EQ(con.row, 24);
  EXPECT_EQ(con.column, 1);
  EXPECT_EQ(t.text(1, 1, 6), "second");
  EXPECT_EQ(t.row(23), eighty);
  EXPECT_EQ(t.row(24), std::string(80, ' '));
  EXPECT_EQ(t.text(25, 1, 6), "bottom");
}

TEST_F(ConsoleModel, LineEndOnRow25ScrollsAndMovesToRow24) {
  placeCursor(con, 25, 1);
  printText(con, "keep", PrintEnding::NoEnd);
  placeCursor(con, 3, 1);
  printText(con, "three", PrintEnding::NoEnd);
  placeCursor(con, 25, 5);
  lineEnd(con);
  EXPECT_EQ(con.row, 24);
  EXPECT_EQ(t.text(2, 1, 5), "three");
  EXPECT_EQ(t.text(25, 1, 4), "keep");
}

TEST_F(ConsoleModel, FitRuleMovesAnItemThatDoesNotFit) {
  // Six columns remain from column 75. Ten characters do not fit and start on row 6, leaving the
  // rest of row 5 blank, while the six of "abcdef" fit exactly.
  placeCursor(con, 5, 75);
  printText(con, "0123456789", PrintEnding::NoEnd);
  EXPECT_EQ(t.text(6, 1, 10), "0123456789");
  EXPECT_EQ(t.text(5, 75, 6), "      ");

  placeCursor(con, 5, 75);
  printText(con, "abcdef", PrintEnding::NoEnd);
  EXPECT_EQ(t.text(5, 75, 6), "abcdef");
  EXPECT_EQ(con.column, 81);
  lineEnd(con);
  EXPECT_EQ(con.row, 6);
  EXPECT_EQ(con.column, 1);
}

TEST_F(ConsoleModel, ClearingUsesTheCurrentColourAndLeavesRow25) {
  placeCursor(con, 25, 1);
  printText(con, "status", PrintEnding::NoEnd);
  // Blank cells take the current colour too, so the cell beside the later "g" still has 14
  // although the colour is 2 by then.
  setColour(con, 14);
  clearScreen(con);
  EXPECT_EQ(t.row(1), std::string(80, ' '));
  EXPECT_EQ(t.colourAt(24, 80), 14);
  EXPECT_EQ(t.text(25, 1, 6), "status");
  EXPECT_EQ(con.row, 1);
  EXPECT_EQ(con.column, 1);
  setColour(con, 2);
  printText(con, "g", PrintEnding::NoEnd);
  EXPECT_EQ(t.colourAt(1, 1), 2);
  EXPECT_EQ(t.colourAt(1, 2), 14);
}

TEST_F(ConsoleModel, NextZoneStepsToTheNextZoneOrTheNextRow) {
  // Zones start at columns 1, 15, 29, 43 and 57. The step counts from the cursor after the "x":
  // written at 42 it leaves the cursor on 43, already inside a zone, so the next stop is 57.
  // Written at 56 it leaves the cursor in the last zone, and the next row follows.
  const struct {
    int lastColumn;
    int row;
    int column;
  } cases[] = {{42, 3, 57}, {56, 4, 1}, {14, 3, 29}, {1, 3, 15}, {50, 3, 57}, {60, 4, 1}};
  for (const auto& c : cases) {
    placeCursor(con, 3, c.lastColumn);
    printText(con, "x", PrintEnding::NextZone);
    EXPECT_EQ(con.row, c.row) << c.lastColumn;
    EXPECT_EQ(con.column, c.column) << c.lastColumn;
  }
}

TEST_F(ConsoleModel, PendingCursorWrapsBeforeTheNextCharacter) {
  placeCursor(con, 7, 80);
  writeChar(con, 'a');
  EXPECT_EQ(con.row, 7);
  // Column 81 stands for a pending wrap: the row changes only when another character is written.
  EXPECT_EQ(con.column, 81);
  writeChar(con, 'b');
  EXPECT_EQ(t.text(8, 1, 1), "b");
  EXPECT_EQ(con.column, 2);
}

TEST_F(ConsoleModel, LongItemsContinueOnTheNextRows) {
  placeCursor(con, 10, 1);
  printText(con, std::string(100, 'y'), PrintEnding::NoEnd);
  EXPECT_EQ(t.row(10), std::string(80, 'y'));
  // 100 characters are 80 and 20; the 21st cell is checked as well, to show that the item ends
  // there.
  EXPECT_EQ(t.text(11, 1, 21), std::string(20, 'y') + " ");
}

TEST_F(ConsoleModel, OutOfRangeArgumentsAreIllegalFunctionCalls) {
  // ADD_FAILURE is reached only when the call returns without throwing.
  const auto expectIllegal = [](auto&& call) {
    try {
      call();
      ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.message, "Illegal function call");
    }
  };
  expectIllegal([&] { placeCursor(con, 0, 1); });
  expectIllegal([&] { placeCursor(con, 26, 1); });
  // Writing may leave the cursor at column 81, but placeCursor does not accept it as an argument.
  expectIllegal([&] { placeCursor(con, 1, 81); });
  expectIllegal([&] { setColour(con, 32); });
  setColour(con, 31);
  EXPECT_EQ(con.colour, 31);
}

TEST(Arithmetic, RoundsHalvesToEvenWithoutAnIntegerBound) {
  // A tie goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The 1e12 case would not fit
  // a 32-bit integer.
  EXPECT_EQ(arith::roundToSingle(1562.5L), 1562.0f);
  EXPECT_EQ(arith::roundToSingle(2.5L), 2.0f);
  EXPECT_EQ(arith::roundToSingle(-2.5L), -2.0f);
  EXPECT_EQ(arith::roundToSingle(3.5L), 4.0f);
  EXPECT_EQ(arith::roundToSingle(1e12L), 1e12f);
  // 150 slaves grow with the stored 1.01, which lies just below 1.01.
  EXPECT_EQ(arith::roundToSingle(150.0f * static_cast<long double>(1.01f)), 151.0f);
}

TEST(Arithmetic, OverflowAndDivisionByZeroAreReported) {
  try {
    arith::toSingle(1e39L);
    ADD_FAILURE();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.message, "Overflow");
  }
  try {
    arith::divide(1.0L, 0.0L);
    ADD_FAILURE();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.message, "Division by zero");
  }
  // Too small is no error, unlike too large: a float could hold 1e-40 as a subnormal, yet toSingle
  // gives zero.
  EXPECT_EQ(arith::toSingle(1e-40L), 0.0f);
  EXPECT_EQ(arith::toSingle(static_cast<long double>(std::numeric_limits<float>::max())),
            std::numeric_limits<float>::max());
}

TEST(ErrorSite, IsStableForOneCallSite) {
  // The two calls have to stay on separate lines, because the test expects equal segments but
  // different lines.
  const auto first = siteOf(SourceLocation::current());
  const auto again = siteOf(SourceLocation::current());
  EXPECT_EQ(first.segment, again.segment);
  EXPECT_NE(first.line, again.line);
}

}  // namespace

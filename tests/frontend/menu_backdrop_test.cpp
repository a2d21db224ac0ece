// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/menu_backdrop.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "console/cp866.h"

namespace {

// The directions in which a glyph's double lines leave its cell.
struct Arms {
  bool up = false, down = false, left = false, right = false;
};

// Looks a code page 866 byte up in the table. A blank is a known glyph without arms, whereas
// nullopt means the character may not occur at all.
std::optional<Arms> armsOf(char code) {
  struct Glyph {
    std::string_view code;
    Arms arms;
  };
  static const Glyph kGlyphs[] = {
      {" ", {}},
      {"═"_cp, {false, false, true, true}},
      {"║"_cp, {true, true, false, false}},
      {"╔"_cp, {false, true, false, true}},
      {"╗"_cp, {false, true, true, false}},
      {"╚"_cp, {true, false, false, true}},
      {"╝"_cp, {true, false, true, false}},
      {"╠"_cp, {true, true, false, true}},
      {"╣"_cp, {true, true, true, false}},
      {"╦"_cp, {false, true, true, true}},
      {"╩"_cp, {true, false, true, true}},
      {"╬"_cp, {true, true, true, true}},
  };
  for (const Glyph& glyph : kGlyphs) {
    // Each entry is a single byte in code page 866, so comparing the first one is enough.
    if (glyph.code[0] == code) {
      return glyph.arms;
    }
  }
  return std::nullopt;
}

// Every line that leaves a cell enters its neighbour, and none leaves the
// block; only the double-line glyphs and blanks occur.
void expectClosedStrokes(const std::vector<std::string_view>& rows, std::string_view name) {
  const int height = static_cast<int>(rows.size());
  const int width = static_cast<int>(rows[0].size());
  // Dereferences without a check, so it may be used only after the loop below has found every cell
  // in the table.
  auto at = [&](int r, int c) { return *armsOf(rows[r][c]); };
  for (int r = 0; r < height; ++r) {
    ASSERT_EQ(static_cast<int>(rows[r].size()), width) << name << " row " << r;
    for (int c = 0; c < width; ++c) {
      // A failed ASSERT returns from this function at once, before the second loop can reach an
      // unknown glyph.
      ASSERT_TRUE(armsOf(rows[r][c])) << name << " row " << r << " column " << c;
    }
  }
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      const Arms arms = at(r, c);
      // Past the edge this is false, so a line running out of the block fails. Comparing for
      // equality catches both a line that stops short and one entered from nowhere: "╔" before "═"
      // has right and left both true.
      const bool rightNeighbour = c + 1 < width && at(r, c + 1).left;
      const bool belowNeighbour = r + 1 < height && at(r + 1, c).up;
      EXPECT_EQ(arms.right, rightNeighbour) << name << " row " << r << " column " << c;
      EXPECT_EQ(arms.down, belowNeighbour) << name << " row " << r << " column " << c;
      // Left and up need their own check only at the first column and row; elsewhere the
      // neighbour's comparison has covered them.
      if (c == 0) {
        EXPECT_FALSE(arms.left) << name << " row " << r;
      }
      if (r == 0) {
        EXPECT_FALSE(arms.up) << name << " column " << c;
      }
    }
  }
}

TEST(MenuBackdrop, TheGivenNumeralPassesTheStrokeCheck) {
  expectClosedStrokes({kNumeralLines.begin(), kNumeralLines.end()}, "numeral");
}

TEST(MenuBackdrop, EachLetterIsClosedStrokesFillingItsCell) {
  // Labels for failure messages, in the order of kBannerLetters.
  const char* names[] = {"V", "E", "L", "M", "O", "R"};
  for (int i = 0; i < 6; ++i) {
    const auto& letter = kBannerLetters[i];
    expectClosedStrokes({letter.begin(), letter.end()}, names[i]);
    // The strokes reach all four sides of the 10 x 6 cell.
    bool top = false, bottom = false, left = false, right = false;
    // Any stroke in the first or last row counts as reaching that side, so a letter drawn too
    // small for its cell fails.
    for (int c = 0; c < kBannerLetterWidth; ++c) {
      top |= letter.front()[c] != ' ';
      bottom |= letter.back()[c] != ' ';
    }
    for (const std::string_view row : letter) {
      left |= row.front() != ' ';
      right |= row.back() != ' ';
    }
    EXPECT_TRUE(top && bottom && left && right) << names[i];
  }
}

TEST(MenuBackdrop, BannerLinesAreSeventyCharactersOfTheDoubleLineGlyphs) {
  for (int row = 0; row < kBannerLetterHeight; ++row) {
    const std::string line = bannerLine(row);
    // Six letters of 10 and five gaps of 2. It must hold before the gaps are cut out, as substr
    // throws when it starts past the end.
    ASSERT_EQ(line.size(), 70u) << row;
    for (const char code : line) {
      EXPECT_TRUE(armsOf(code)) << "row " << row;
    }
    // The two columns between neighbouring letters stay blank.
    for (int gap = 1; gap < 6; ++gap) {
      // Gap 1 starts at 1 * 12 - 2 = 10, right after the first letter, and gap 5 at 58.
      const std::size_t at = gap * (kBannerLetterWidth + kBannerGap) - kBannerGap;
      EXPECT_EQ(line.substr(at, kBannerGap), "  ") << "row " << row << " gap " << gap;
    }
  }
}

}  // namespace

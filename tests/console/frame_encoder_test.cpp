// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/frame_encoder.h"

#include <gtest/gtest.h>

#include <string>

#include "console/cp866.h"

namespace {

// Checks the exact bytes encodeFrame returns for a Grid and a ScreenCursor, along with two
// helpers: the choice of colour mode and the removal of cursor reports from typed input. A
// TerminalView carries what the terminal already shows from one call to the next, so an expected
// string depends on the frames encoded before it in the same test. The fixture gets the full first
// paint out of the way in SetUp, which leaves its tests with differences alone. Reordering calls
// within a test therefore changes the expected bytes.
constexpr std::string_view kBegin = "\x1b[?2026h";
constexpr std::string_view kEnd = "\x1b[?2026l";

std::string framed(std::string_view body) {
  return std::string(kBegin) + std::string(body) + std::string(kEnd);
}

// Row and column count from 1, as in the escape sequences, so row 5, column 10 is index 4 *
// kColumns + 9. Nothing is range-checked here: callers must stay within the grid.
Cell& at(Grid& grid, int row, int column) { return grid[(row - 1) * kColumns + column - 1]; }

// A terminal that already shows a blank screen in colour 7, cursor hidden:
// every later frame is a pure difference.
struct PaintedTerminal : ::testing::Test {
  TerminalView view;
  Grid grid{};
  ScreenCursor hidden{};

  // The returned bytes are dropped; the call is made for what it records in view. Without it the
  // first next() would return a full paint.
  void SetUp() override { encodeFrame(view, grid, hidden, ColourMode::Sixteen); }
  std::string next(const ScreenCursor& cursor = {}, ColourMode mode = ColourMode::Sixteen) {
    return encodeFrame(view, grid, cursor, mode);
  }
};

TEST(FrameEncoder, FirstFrameClearsAndPaintsEveryCellRowByRow) {
  TerminalView view;
  const Grid blank{};
  std::string body = "\x1b[0m\x1b[H\x1b[2J\x1b[0;37;40m";
  for (int row = 1; row <= kRows; ++row) {
    if (row > 1) {
      // Row 1 needs no move because the home sequence left the cursor there. The column is omitted
      // when it is 1.
      body += "\x1b[" + std::to_string(row) + "H";
    }
    body += std::string(kColumns, ' ');
  }
  body += "\x1b[?25l";
  EXPECT_EQ(encodeFrame(view, blank, ScreenCursor{}, ColourMode::Sixteen), framed(body));
  EXPECT_TRUE(view.known);
}

TEST(FrameEncoder, ForgottenViewPaintsEverythingAgain) {
  TerminalView view;
  Grid grid{};
  at(grid, 3, 3) = Cell{'x', 14};
  const std::string first = encodeFrame(view, grid, ScreenCursor{}, ColourMode::Sixteen);
  // With the old view kept, the unchanged grid would encode to an empty string.
  view = TerminalView{};
  EXPECT_EQ(encodeFrame(view, grid, ScreenCursor{}, ColourMode::Sixteen), first);
}

TEST_F(PaintedTerminal, OnlyLargeUpdatesAreBracketedAsSynchronizedOutput) {
  at(grid, 2, 26) = Cell{'2', 14};
  const std::string dayChange = next();
  EXPECT_EQ(dayChange.find(kBegin), std::string::npos) << "a one-cell change needs no brackets";
  // Ten full rows change, far more than one cell; the exact size at which brackets begin is not
  // pinned down.
  for (int column = 1; column <= kColumns; ++column) {
    for (int row = 1; row <= 10; ++row) {
      at(grid, row, column) = Cell{'x', 2};
    }
  }
  const std::string frame = next();
  EXPECT_EQ(frame.substr(0, kBegin.size()), kBegin);
  EXPECT_EQ(frame.substr(frame.size() - kEnd.size()), kEnd);
}

TEST_F(PaintedTerminal, NothingIsSentWhenNothingChanged) {
  EXPECT_EQ(next(), "");
  // The second call checks that an empty frame leaves the view intact.
  EXPECT_EQ(next(), "");
}

TEST_F(PaintedTerminal, OnlyChangedCellsAreSent) {
  at(grid, 5, 10) = Cell{'A', 14};
  EXPECT_EQ(next(), std::string("\x1b[5;10H\x1b[0;93;40mA"));
  // The pen is now 14: the same colour elsewhere needs only the move.
  at(grid, 1, 1) = Cell{'B', 14};
  // Row 1, column 1 is the default position, so both numbers drop out of the move.
  EXPECT_EQ(next(), std::string("\x1b[HB"));
}

TEST_F(PaintedTerminal, NeighbouringCellsNeedNoMove) {
  at(grid, 3, 1) = Cell{'a', 7};
  at(grid, 3, 2) = Cell{'b', 7};
  at(grid, 3, 4) = Cell{'c', 7};
  // Column 3 is unchanged and is jumped over, not rewritten. No colour is sent because the pen is
  // still 7 from the first paint.
  EXPECT_EQ(next(), std::string("\x1b[3Hab\x1b[3;4Hc"));
}

TEST_F(PaintedTerminal, AfterColumn80TheNextRowIsReachedByAMove) {
  // Autowrap is off: the terminal's cursor stays on column 80.
  at(grid, 2, 80) = Cell{'x', 7};
  at(grid, 3, 1) = Cell{'y', 7};
  at(grid, 25, 80) = Cell{'z', 7};
  // x and y are adjacent in the grid array, yet a move must separate them.
  EXPECT_EQ(next(), std::string("\x1b[2;80Hx\x1b[3Hy\x1b[25;80Hz"));
}

TEST_F(PaintedTerminal, CodePage866IsSentAsUtf8) {
  const std::string_view word = "╔Налоги═"_cp;
  for (std::size_t i = 0; i < word.size(); ++i) {
    // The cast keeps bytes above 127 from turning negative where char is signed. Each byte fills
    // one column, while its UTF-8 form takes two or three bytes.
    at(grid, 4, 1 + static_cast<int>(i)) = Cell{static_cast<std::uint8_t>(word[i]), 7};
  }
  EXPECT_EQ(next(), std::string("\x1b[4H╔Налоги═"));
}

TEST(FrameEncoder, EachColourHasItsSgrWithBlackBackground) {
  struct Case {
    int colour;
    std::string sixteen;
    std::string trueColour;
  };
  // Colour numbers use bit 1 for blue and 4 for red, SGR the reverse: 1 becomes 34 and 4 becomes
  // 31. Colours 8 to 15 take the 90s. In 24-bit form a set bit gives 170 and brightness adds 85 to
  // each channel, so 12 is 255,85,85. Colour 6 is the exception: brown, with green at 85 instead
  // of 170.
  const Case cases[] = {
      {0, "\x1b[0;30;40m", "\x1b[0;38;2;0;0;0;48;2;0;0;0m"},
      {1, "\x1b[0;34;40m", "\x1b[0;38;2;0;0;170;48;2;0;0;0m"},
      {2, "\x1b[0;32;40m", "\x1b[0;38;2;0;170;0;48;2;0;0;0m"},
      {3, "\x1b[0;36;40m", "\x1b[0;38;2;0;170;170;48;2;0;0;0m"},
      {4, "\x1b[0;31;40m", "\x1b[0;38;2;170;0;0;48;2;0;0;0m"},
      {5, "\x1b[0;35;40m", "\x1b[0;38;2;170;0;170;48;2;0;0;0m"},
      {6, "\x1b[0;33;40m", "\x1b[0;38;2;170;85;0;48;2;0;0;0m"},
      {7, "\x1b[0;37;40m", "\x1b[0;38;2;170;170;170;48;2;0;0;0m"},
      {8, "\x1b[0;90;40m", "\x1b[0;38;2;85;85;85;48;2;0;0;0m"},
      {9, "\x1b[0;94;40m", "\x1b[0;38;2;85;85;255;48;2;0;0;0m"},
      {10, "\x1b[0;92;40m", "\x1b[0;38;2;85;255;85;48;2;0;0;0m"},
      {11, "\x1b[0;96;40m", "\x1b[0;38;2;85;255;255;48;2;0;0;0m"},
      {12, "\x1b[0;91;40m", "\x1b[0;38;2;255;85;85;48;2;0;0;0m"},
      {13, "\x1b[0;95;40m", "\x1b[0;38;2;255;85;255;48;2;0;0;0m"},
      {14, "\x1b[0;93;40m", "\x1b[0;38;2;255;255;85;48;2;0;0;0m"},
      {15, "\x1b[0;97;40m", "\x1b[0;38;2;255;255;255;48;2;0;0;0m"},
      // 16-31 blink in colour - 16.
      {16 + 12, "\x1b[0;5;91;40m", "\x1b[0;5;38;2;255;85;85;48;2;0;0;0m"},
  };
  for (const ColourMode mode : {ColourMode::Sixteen, ColourMode::TrueColour}) {
    // Painted in blinking white, so that every case changes the pen.
    constexpr std::uint8_t kBase = 31;
    TerminalView view;
    Grid grid{};
    for (Cell& cell : grid) {
      cell.colour = kBase;
    }
    encodeFrame(view, grid, ScreenCursor{}, mode);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.colour);
      at(grid, 7, 1) = Cell{'#', static_cast<std::uint8_t>(c.colour)};
      // Going back to the base colour leaves the pen there for the next case and checks that
      // blinking is switched on again.
      at(grid, 7, 2) = Cell{'#', kBase};
      const std::string& sgr = mode == ColourMode::Sixteen ? c.sixteen : c.trueColour;
      const std::string base =
          mode == ColourMode::Sixteen ? "\x1b[0;5;97;40m" : "\x1b[0;5;38;2;255;255;255;48;2;0;0;0m";
      EXPECT_EQ(encodeFrame(view, grid, ScreenCursor{}, mode),
                std::string("\x1b[7H" + sgr + "#" + base + "#"));
      // Both cells are blanked and sent before the next case. Otherwise the second '#', identical
      // each time, would count as unchanged and be missing from the next frame.
      at(grid, 7, 1) = Cell{' ', kBase};
      at(grid, 7, 2) = Cell{' ', kBase};
      encodeFrame(view, grid, ScreenCursor{}, mode);
    }
  }
}

TEST_F(PaintedTerminal, CursorMarkIsShownInItsShapeAtTheCursorOnly) {
  // Shape 3 is a blinking underline and shape 1 a blinking block. The shape is sent only when the
  // mark changes, the move only when the position does.
  EXPECT_EQ(next(ScreenCursor{10, 5, CursorMark::Overwrite}), std::string("\x1b[10;5H\x1b[3 q\x1b[?25h"));
  EXPECT_EQ(next(ScreenCursor{10, 5, CursorMark::Overwrite}), "");
  EXPECT_EQ(next(ScreenCursor{10, 6, CursorMark::Overwrite}), std::string("\x1b[10;6H"));
  EXPECT_EQ(next(ScreenCursor{10, 6, CursorMark::Insert}), std::string("\x1b[1 q\x1b[?25h"));

  // A typed character at the mark: writing it moves the terminal's cursor on
  // to where the mark goes next, so no move comes before or after it.
  at(grid, 10, 6) = Cell{'q', 7};
  EXPECT_EQ(next(ScreenCursor{10, 7, CursorMark::Insert}), std::string("q"));

  EXPECT_EQ(next(ScreenCursor{10, 7, CursorMark::Hidden}), std::string("\x1b[?25l"));
  // A hidden cursor is not followed.
  EXPECT_EQ(next(ScreenCursor{20, 1, CursorMark::Hidden}), "");
}

// After the last cell drawn the terminal's cursor stands just right of it;
// a shown cursor is moved from there when its row or its column differs.
TEST_F(PaintedTerminal, TheCursorMovesFromTheLastCellDrawnToItsRowAndColumn) {
  // Shows the mark beforehand, so the cases below expect no shape or show sequence.
  next(ScreenCursor{1, 1, CursorMark::Overwrite});
  struct Case {
    ScreenCursor cursor;
    std::string_view move;
  };
  const Case cases[] = {
      {{7, 10, CursorMark::Overwrite}, "\x1b[7;10H"},  // another row, the same column
      {{5, 12, CursorMark::Overwrite}, "\x1b[5;12H"},  // the same row, another column
      {{5, 10, CursorMark::Overwrite}, ""},            // where the drawing left it
  };
  char glyph = 'a';
  for (const Case& c : cases) {
    at(grid, 5, 9) = Cell{static_cast<std::uint8_t>(glyph), 7};
    // Drawing at column 9 leaves the cursor at column 10. No case starts with the cursor at 5;9,
    // so the leading move is always expected.
    EXPECT_EQ(next(c.cursor), "\x1b[5;9H" + std::string(1, glyph) + std::string(c.move))
        << "cursor at " << c.cursor.row << ";" << c.cursor.column;
    // A new letter each round makes the cell differ; the same one again would not be sent.
    ++glyph;
  }
}

TEST(FrameEncoder, ColourModeFollowsWhatTheTerminalAnnounces) {
  struct Case {
    ColourSigns signs;
    ColourMode mode;
  };
  constexpr auto kTrue = ColourMode::TrueColour;
  constexpr auto kSixteen = ColourMode::Sixteen;
  // The terminfo flag decides first. Without it COLORTERM must be "truecolor" or "24bit", and a
  // screen TERM still forces sixteen colours unless tmux is present.
  const Case cases[] = {
      {{"xterm-256color", "truecolor", false, false}, kTrue},
      {{"xterm-256color", "24bit", false, false}, kTrue},
      {{"xterm-256color", nullptr, false, false}, kSixteen},
      {{"xterm-256color", "", false, false}, kSixteen},
      {{"xterm-256color", "yes", false, false}, kSixteen},
      {{nullptr, "truecolor", false, false}, kTrue},
      // GNU screen drops 24-bit colours that the outer terminal's COLORTERM
      // promises.
      {{"screen", "truecolor", false, false}, kSixteen},
      {{"screen-256color", "truecolor", false, false}, kSixteen},
      {{"screen.xterm-256color", "24bit", false, false}, kSixteen},
      // tmux passes them on, whatever TERM it gives its panes.
      {{"tmux-256color", "truecolor", true, false}, kTrue},
      {{"screen", "truecolor", true, false}, kTrue},
      {{"screen-256color", "truecolor", true, false}, kTrue},
      // The terminfo entry's own RGB or Tc flag is enough on its own.
      {{"xterm-direct", nullptr, false, true}, kTrue},
      {{"screen", nullptr, false, true}, kTrue},
  };
  for (const Case& c : cases) {
    // Null stands for an unset variable and must be replaced before it reaches std::string.
    SCOPED_TRACE(std::string(c.signs.term ? c.signs.term : "(no TERM)") +
                 " COLORTERM=" + (c.signs.colorterm ? c.signs.colorterm : "(unset)") +
                 (c.signs.insideTmux ? " in tmux" : "") + (c.signs.terminfoRgb ? " RGB" : ""));
    EXPECT_EQ(colourModeFor(c.signs), c.mode);
  }
}

TEST(FrameEncoder, CursorReportIsTakenOutOfTypedKeys) {
  struct Case {
    std::string bytes;
    std::optional<std::pair<int, int>> report;
    std::string left;
  };
  // Only the first complete report is taken, and the keys around it close up: "ab", report, "cd"
  // leaves "abcd". An incomplete sequence stays whole.
  const Case cases[] = {
      {"\x1b[12;5R", std::pair{12, 5}, ""},
      {"ab\x1b[3;70Rcd", std::pair{3, 70}, "abcd"},
      {"\x1b[A\x1bOP\x1b[25;1R", std::pair{25, 1}, "\x1b[A\x1bOP"},
      {"\x1b[24;1R\x1b[2;2R", std::pair{24, 1}, "\x1b[2;2R"},
      {"\x1b[12;5", std::nullopt, "\x1b[12;5"},  // not complete yet
      {"\x1b[1;5D", std::nullopt, "\x1b[1;5D"},  // Ctrl+Left
      {"\x1b[;5R", std::nullopt, "\x1b[;5R"},
      {"", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    // takeCursorReport edits its argument, so it works on a copy of the constant case.
    std::string bytes = c.bytes;
    const auto report = takeCursorReport(bytes);
    // Stops here on a mismatch, so c.report is never dereferenced while empty.
    ASSERT_EQ(report.has_value(), c.report.has_value());
    if (report) {
      EXPECT_EQ(report->row, c.report->first);
      EXPECT_EQ(report->column, c.report->second);
    }
    EXPECT_EQ(bytes, c.left);
  }
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/console.h"

#include <algorithm>
#include <cstddef>

#include "console/catalog.h"
#include "console/cp866.h"
#include "console/error.h"

namespace {

// Applies the print rules to the cells, cursor and colour held in a Console record. printText
// decides where a text breaks and hands each byte to writeChar, which stores a cell, while lineEnd
// moves down or scrolls. Rows 1 to 24 scroll and get cleared; row 25 is left alone by both. These
// changes stay in the record until flush presents them.
constexpr int kTextWindowRows = 24;

// Where a row begins among the cells, counted in the cells' own index type.
std::ptrdiff_t rowOffset(int row) { return static_cast<std::ptrdiff_t>(row - 1) * kColumns; }

void scrollTextWindow(Console& con) {
  auto rowStart = [&](int row) { return con.cells.begin() + rowOffset(row); };
  // The ranges overlap, which std::copy allows because the destination starts before the source.
  std::copy(rowStart(2), rowStart(kTextWindowRows + 1), rowStart(1));
  std::fill(rowStart(kTextWindowRows), rowStart(kTextWindowRows + 1), Cell{' ', con.colour});
}

}  // namespace

Cell& cellAt(Console& con, int row, int column) {
  return con.cells[static_cast<std::size_t>(rowOffset(row) + (column - 1))];
}

const Cell& cellAt(const Console& con, int row, int column) {
  return con.cells[static_cast<std::size_t>(rowOffset(row) + (column - 1))];
}

void clearScreen(Console& con) {
  std::fill(con.cells.begin(), con.cells.begin() + rowOffset(kTextWindowRows + 1), Cell{' ', con.colour});
  con.row = 1;
  con.column = 1;
}

void setColour(Console& con, int colour, SourceLocation where) {
  // Checked before the cast, which would wrap 256 to 0.
  if (colour < 0 || colour > 31) {
    raiseError(kIllegalFunctionCall, where);
  }
  con.colour = static_cast<std::uint8_t>(colour);
}

void setColour(Console& con, Colour colour) { con.colour = static_cast<std::uint8_t>(colour); }

void placeCursor(Console& con, int row, int column, SourceLocation where) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) {
    raiseError(kIllegalFunctionCall, where);
  }
  con.row = row;
  con.column = column;
}

void lineEnd(Console& con) {
  con.column = 1;
  // Row 25 lies outside the scrolling window, so a line end there scrolls rows 1 to 24 and leaves
  // the cursor on row 24.
  if (con.row == kRows) {
    con.row = kTextWindowRows;
  }
  if (con.row == kTextWindowRows) {
    scrollTextWindow(con);
  } else {
    ++con.row;
  }
}

void writeChar(Console& con, std::uint8_t code) {
  // The wrap waits for the next character, so a full row followed by a line end moves down once,
  // not twice.
  if (con.column > kColumns) {
    lineEnd(con);
  }
  cellAt(con, con.row, con.column) = Cell{code, con.colour};
  ++con.column;
}

void printText(Console& con, std::string_view text, PrintEnding ending) {
  text = translated(text);
  const int length = static_cast<int>(text.size());
  // At column 75 six cells remain, so seven characters start a new line; from column 1 a longer
  // text simply wraps.
  if (length > kColumns + 1 - con.column && con.column != 1) {
    lineEnd(con);
  }
  for (const char c : text) {
    writeChar(con, static_cast<std::uint8_t>(c));
  }
  switch (ending) {
    case PrintEnding::LineEnd:
      lineEnd(con);
      break;
    case PrintEnding::NoEnd:
      break;
    case PrintEnding::NextZone: {
      const int lastColumn = con.column - 1;
      const int blanks = kZoneWidth - lastColumn % kZoneWidth;
      // A whole zone must fit after the blanks: from column 56 one blank leads to 57, but from 57
      // the next zone, at 71, would have only 10 columns, so the line ends.
      if (blanks + kZoneWidth > kColumns - lastColumn) {
        lineEnd(con);
      } else {
        for (int i = 0; i < blanks; ++i) {
          writeChar(con, ' ');
        }
      }
      break;
    }
  }
}

void printLineAt(Console& con, int row, int column, std::string_view text, SourceLocation where) {
  placeCursor(con, row, column, where);
  printText(con, text, PrintEnding::LineEnd);
}

void printNumber(Console& con, float value, PrintEnding ending) { printText(con, numberText(value), ending); }

void flush(Console& con) {
  // The pending column 81 is shown as 80.
  con.platform->present(con.cells, ScreenCursor{con.row, std::min(con.column, kColumns), con.mark});
}

std::string rowText(const Console& con, int row) {
  std::string codes;
  for (int column = 1; column <= kColumns; ++column) {
    codes += static_cast<char>(cellAt(con, row, column).code);
  }
  // Trailing blanks stay, and the result may exceed 80 bytes because non-ASCII glyphs take
  // several.
  return cp866::toUtf8(codes);
}

std::string screenText(const Console& con) {
  std::string out;
  for (int row = 1; row <= kRows; ++row) {
    out += rowText(con, row);
    out += '\n';
  }
  return out;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/frame_encoder.h"

#include <cstring>

#include "console/cp866.h"

namespace {

constexpr std::string_view kBeginSync = "\x1b[?2026h";
constexpr std::string_view kEndSync = "\x1b[?2026l";
constexpr std::size_t kSmallUpdate = 512;
// Default colours before the erase, so whatever lies outside the 80x25
// picture of a larger terminal is left in the terminal's own colours.
constexpr std::string_view kClearAll = "\x1b[0m\x1b[H\x1b[2J";
constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";
// A PC text cursor blinks: an underline in overwrite mode, a block in insert
// mode.
constexpr std::string_view kOverwriteShape = "\x1b[3 q";
constexpr std::string_view kInsertShape = "\x1b[1 q";
constexpr std::uint8_t kBlinkBit = 16;

void moveTo(std::string& out, int row, int column) {
  out += "\x1b[";
  if (column != 1) {
    out += std::to_string(row);
    out += ';';
    out += std::to_string(column);
  } else if (row != 1) {
    out += std::to_string(row);
  }
  out += 'H';
}

// Every change starts from SGR 0, so no attribute of an earlier colour (blink)
// survives; the black background is always painted, never left to the theme.
void setPen(std::string& out, std::uint8_t colour, ColourMode mode) {
  const int foreground = colour & 15;
  out += "\x1b[0;";
  if (colour & kBlinkBit) {
    out += "5;";
  }
  if (mode == ColourMode::TrueColour) {
    const Rgb rgb = kVgaPalette[foreground];
    out += "38;2;";
    out += std::to_string(rgb.red);
    out += ';';
    out += std::to_string(rgb.green);
    out += ';';
    out += std::to_string(rgb.blue);
    out += ";48;2;0;0;0m";
  } else {
    out += std::to_string(sgrForeground(foreground));
    out += ";40m";
  }
}

void setMark(std::string& out, CursorMark mark) {
  switch (mark) {
    case CursorMark::Hidden:
      out += kHideCursor;
      break;
    case CursorMark::Overwrite:
      out += kOverwriteShape;
      out += kShowCursor;
      break;
    case CursorMark::Insert:
      out += kInsertShape;
      out += kShowCursor;
      break;
  }
}

// Reads the decimal number at `i`, if there is one, and moves past it.
std::optional<int> readNumber(const std::string& bytes, std::size_t& i) {
  const std::size_t start = i;
  int value = 0;
  while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9' && i - start < 6) {
    value = value * 10 + (bytes[i] - '0');
    ++i;
  }
  if (i == start) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

ColourMode colourModeFor(const ColourSigns& signs) {
  if (signs.terminfoRgb) {
    return ColourMode::TrueColour;
  }
  const char* colorterm = signs.colorterm;
  if (colorterm == nullptr ||
      (std::strcmp(colorterm, "truecolor") != 0 && std::strcmp(colorterm, "24bit") != 0)) {
    return ColourMode::Sixteen;
  }
  // GNU screen keeps the COLORTERM of the terminal it runs in, but drops the
  // 24-bit colours themselves, which leaves no colour at all. tmux, which may
  // also call itself screen, passes them on.
  const std::string_view term = signs.term != nullptr ? signs.term : "";
  const bool screen = term == "screen" || term.starts_with("screen-") || term.starts_with("screen.");
  return screen && !signs.insideTmux ? ColourMode::Sixteen : ColourMode::TrueColour;
}

int sgrForeground(int pcColour) {
  // The PC numbers blue as bit 0 and red as bit 2, SGR the other way round.
  const int swapped = (pcColour & 2) | ((pcColour & 1) << 2) | ((pcColour & 4) >> 2);
  return (pcColour & 8 ? 90 : 30) + swapped;
}

std::string encodeFrame(TerminalView& view, const Grid& next, const ScreenCursor& cursor, ColourMode mode) {
  std::string body;
  if (!view.known) {
    body += kClearAll;
    view.row = 1;
    view.column = 1;
    view.pen = -1;
  }
  for (std::size_t i = 0; i < next.size(); ++i) {
    const Cell cell = next[i];
    if (view.known && view.cells[i] == cell) {
      continue;
    }
    const int row = static_cast<int>(i) / kColumns + 1;
    const int column = static_cast<int>(i) % kColumns + 1;
    if (view.row != row || view.column != column) {
      moveTo(body, row, column);
    }
    if (view.pen != cell.colour) {
      setPen(body, cell.colour, mode);
      view.pen = cell.colour;
    }
    body += cp866::glyphUtf8(cell.code);
    view.row = row;
    // With autowrap off the cursor stays on column 80, and the next glyph
    // would land there again: force a move.
    view.column = column < kColumns ? column + 1 : 0;
  }
  view.cells = next;
  view.known = true;

  if (cursor.mark != CursorMark::Hidden && (view.row != cursor.row || view.column != cursor.column)) {
    moveTo(body, cursor.row, cursor.column);
    view.row = cursor.row;
    view.column = cursor.column;
  }
  if (view.mark != cursor.mark) {
    setMark(body, cursor.mark);
    view.mark = cursor.mark;
  }

  // A small update reaches the terminal in one read and cannot show half
  // drawn; only larger ones pay for the synchronized-output brackets.
  if (body.size() < kSmallUpdate) {
    return body;
  }
  std::string out;
  out.reserve(body.size() + kBeginSync.size() + kEndSync.size());
  out += kBeginSync;
  out += body;
  out += kEndSync;
  return out;
}

std::string_view leavingBytes(const TerminalView& view) {
  if (!view.known) {
    return {};
  }
  for (int column = 1; column <= kColumns; ++column) {
    const std::uint8_t code = view.cells[(kRows - 1) * kColumns + column - 1].code;
    if (code != ' ' && code != 0 && code != 0xFF) {
      return "\x1b[25H\r\n";
    }
  }
  return "\x1b[25H";
}

std::optional<CursorReport> takeCursorReport(std::string& bytes) {
  for (std::size_t start = bytes.find("\x1b["); start != std::string::npos;
       start = bytes.find("\x1b[", start + 1)) {
    std::size_t i = start + 2;
    const auto row = readNumber(bytes, i);
    if (!row || i >= bytes.size() || bytes[i] != ';') {
      continue;
    }
    ++i;
    const auto column = readNumber(bytes, i);
    if (!column || i >= bytes.size() || bytes[i] != 'R') {
      continue;
    }
    bytes.erase(start, i + 1 - start);
    return CursorReport{*row, *column};
  }
  return std::nullopt;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text console: an 80x25 screen model of code page 866 cells with a
// cursor (including the pending column 81), the current colour and the
// print rules, plus the state of the other console services. One Console
// record is passed to everything that draws, reads keys, sounds tones or uses
// files.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include "console/source_location.h"

#include "console/keyboard.h"
#include "console/number_text.h"
#include "console/platform.h"
#include "console/random.h"
#include "console/text_file.h"

enum class PrintEnding { LineEnd, NoEnd, NextZone };
// NextZone goes on to the next print zone: zones are 14 columns wide, on the
// screen and in files alike.
inline constexpr int kZoneWidth = 14;

// The 16 PC colours by their numbers. setColour also takes the numbers 16 to
// 31, the blinking ones, which the programs do not use.
enum class Colour : std::uint8_t {
  Black,
  Blue,
  Green,
  Cyan,
  Red,
  Magenta,
  Brown,
  LightGrey,
  DarkGrey,
  LightBlue,
  LightGreen,
  LightCyan,
  LightRed,
  LightMagenta,
  Yellow,
  White,
};

struct Console {
  Platform* platform = nullptr;
  Grid cells{};
  int row = 1;
  int column = 1;  // 81 = pending after a character in column 80
  std::uint8_t colour = 7;
  CursorMark mark = CursorMark::Hidden;

  Keyboard keyboard;
  TimePoint toneEndsAt{};
  Generator generator;
  TextFile file;                // file number 1
  std::string_view moduleName;  // the program's, in its fatal error report

  // What the host has been told (console/telling.h).
  KeyWait wait;                     // what the program waits for now
  std::optional<KeyWait> toldWait;  // none: not yet told, or told over by a child program
  bool unsavedWork = false;
};

void clearScreen(Console& con);
void setColour(Console& con, int colour, SourceLocation where = SourceLocation::current());
void setColour(Console& con, Colour colour);
void placeCursor(Console& con, int row, int column, SourceLocation where = SourceLocation::current());
// A text of the catalog prints in the chosen language (console/catalog.h),
// any other text as it is.
void printText(Console& con, std::string_view text, PrintEnding ending);
void printNumber(Console& con, float value, PrintEnding ending);
// A text placed at a row and column and followed by a line end: how the
// screens lay out their fixed texts.
void printLineAt(Console& con, int row, int column, std::string_view text,
                 SourceLocation where = SourceLocation::current());

// The primitives that prints and the line input's echo are made of.
void writeChar(Console& con, std::uint8_t code);
void lineEnd(Console& con);

// The cell at a 1-based row and column.
Cell& cellAt(Console& con, int row, int column);
const Cell& cellAt(const Console& con, int row, int column);

// Sends the screen to the platform (only changes reach a real terminal).
void flush(Console& con);

// The screen as text in UTF-8, one line per row, for tests and dumps.
std::string screenText(const Console& con);
std::string rowText(const Console& con, int row);

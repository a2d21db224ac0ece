// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a terminal is sent, by the real terminal's platform and by the
// browser's (whose widget is a terminal too): the difference between the
// picture it shows and the console's grid, as escape sequences and UTF-8, and
// the one reply it is asked for (the cursor position). Pure functions of
// their arguments, so every byte can be checked without a terminal.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/platform.h"

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

// The VGA text palette, by PC colour number, as data/vga_palette.txt holds it.
inline constexpr std::array<Rgb, 16> kVgaPalette = {{
#include "console/vga_palette.inc"
}};

enum class ColourMode { Sixteen, TrueColour };

// What the terminal and its environment say about its colours.
struct ColourSigns {
  const char* term = nullptr;       // $TERM, null when unset
  const char* colorterm = nullptr;  // $COLORTERM, null when unset
  bool insideTmux = false;          // $TMUX is set
  bool terminfoRgb = false;         // the terminfo entry has the RGB or Tc flag
};

// 24-bit colour only where the terminal itself announces it: its terminfo
// entry, or COLORTERM where no multiplexer stands between that drops it.
ColourMode colourModeFor(const ColourSigns& signs);

// The SGR foreground of a PC colour 0-15 among the 16 standard colours.
int sgrForeground(int pcColour);

// What the terminal shows as far as this program knows. A fresh view knows
// nothing, so the next frame clears and paints everything.
struct TerminalView {
  bool known = false;  // `cells` are on the terminal
  Grid cells{};
  int row = 0;  // where the terminal's cursor is, 0 when unknown
  int column = 0;
  int pen = -1;                    // the colour attribute it writes with, -1 when unknown
  std::optional<CursorMark> mark;  // none when unknown
};

// The bytes that make the terminal show `next` and `cursor`, and the view
// updated to match, meant for one write. Empty when nothing changed; frames
// of 512 bytes or more come wrapped in synchronized-output brackets, smaller
// ones, which a terminal reads at once, without them.
std::string encodeFrame(TerminalView& view, const Grid& next, const ScreenCursor& cursor, ColourMode mode);

// Autowrap off, so writing the bottom-right cell never scrolls; cursor hidden.
inline constexpr std::string_view kScreenModesOn = "\x1b[?7l\x1b[?25l";
// Ends a frame cut short, default colours, default cursor shape, cursor
// shown, autowrap on. Never a clear: the last screen stays.
inline constexpr std::string_view kScreenModesOff = "\x1b[?2026l\x1b[0m\x1b[0 q\x1b[?25h\x1b[?7h";

// Where a program that ends leaves the cursor, so that what comes next
// (the shell's prompt, or the program that started it) begins below the
// picture: row 25, and a line end when row 25 shows something.
std::string_view leavingBytes(const TerminalView& view);

// Cursor Position Report request and its reply, ESC [ row ; column R.
inline constexpr std::string_view kAskCursorPosition = "\x1b[6n";
struct CursorReport {
  int row = 0;
  int column = 0;
};
// Where leavingBytes leaves the cursor whenever the view is known: the start
// of row 25.
inline constexpr CursorReport kLeftCursor{kRows, 1};
// Removes the first complete report from `bytes` and returns it; the other
// bytes stay, in order, as typed keys.
std::optional<CursorReport> takeCursorReport(std::string& bytes);

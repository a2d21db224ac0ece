// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Driving the whole game on the headless console: keys scripted to arrive
// once the start-up screens are over, and a run that ends either by the menu's
// Esc or by waiting for a key the script does not hold.
#include <chrono>
#include <initializer_list>
#include <string>

#include "console/headless.h"
#include "estate/estate.h"
#include "frontend/program_flow.h"
#include "support/test_console.h"

inline constexpr Duration kIntroLength = 146000 * std::chrono::microseconds(50);
inline constexpr Duration kTitleLength = 2500 * std::chrono::milliseconds(1);
inline constexpr Duration kStartUpLength = kIntroLength + kTitleLength;
// Longer than a lone Esc waits for the rest of a sequence, so an Esc is never
// joined to the next key.
inline constexpr Duration kKeyGap = std::chrono::milliseconds(100);

inline const std::string kEsc = "\x1b";
inline const std::string kEnter = "\r";
inline const std::string kF1 = "\x1bOP";

// Each chunk arrives kKeyGap after the one before; the first just after the
// start-up screens.
inline void typeAtMenu(HeadlessPlatform& platform, std::initializer_list<std::string> chunks) {
  Duration delay = kStartUpLength + std::chrono::milliseconds(1);
  for (const std::string& chunk : chunks) {
    platform.type(chunk, delay);
    delay = kKeyGap;
  }
}

// True when the program ended by itself, false when it was left waiting.
inline bool runScripted(TestConsole& tc, Game& game) {
  try {
    runGame(tc.con, game);
    return true;
  } catch (const ScriptExhausted&) {
    return false;
  }
}

// The colours of the cells that show something, '.' for blanks.
inline std::string colourLayer(const Console& con, int row) {
  std::string out;
  for (int column = 1; column <= kColumns; ++column) {
    const Cell& cell = cellAt(con, row, column);
    out += cell.code == ' ' ? '.' : "0123456789ABCDEF"[cell.colour & 15];
  }
  return out;
}

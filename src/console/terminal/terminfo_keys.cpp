// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/terminal/terminfo_keys.h"

#include <curses.h>
#include <term.h>

#include <array>
#include <utility>

// Loads the $TERM entry, looks up a fixed list of key capabilities in it, and returns the escape
// sequences found, in list order, each paired with its scan code.
std::vector<KnownSequence> terminfoKeySequences() {
  // With a place to put the error, setupterm returns ERR on failure; given null it would print a
  // message and exit the process.
  int error = 0;
  // Reads the entry and writes nothing to the terminal.
  if (setupterm(nullptr, 1, &error) != OK) return {};
  constexpr std::array<std::pair<const char*, char>, 22> kCapabilities = {{
      {"kf1", scan::kF1},       {"kf2", scan::kF2},         {"kf3", scan::kF3},
      {"kf4", scan::kF4},       {"kf5", scan::kF5},         {"kf6", scan::kF6},
      {"kf7", scan::kF7},       {"kf8", scan::kF8},         {"kf9", scan::kF9},
      {"kf10", scan::kF10},     {"kf11", scan::kF11},       {"kf12", scan::kF12},
      {"kcuu1", scan::kUp},     {"kcud1", scan::kDown},     {"kcub1", scan::kLeft},
      {"kcuf1", scan::kRight},  {"khome", scan::kHome},     {"kend", scan::kEnd},
      {"kich1", scan::kInsert}, {"kdch1", scan::kDelete},   {"kLFT5", scan::kCtrlLeft},
      {"kRIT5", scan::kCtrlRight},
  }};
  std::vector<KnownSequence> keys;
  for (const auto& [name, scanCode] : kCapabilities) {
    const char* value = tigetstr(const_cast<char*>(name));
    // An absent capability is (char*)-1, not null.
    if (value == nullptr || value == reinterpret_cast<char*>(-1) || value[0] != '\x1b') continue;
    // Only sequences that start with ESC get here: a kcub1 of the single byte 0x08 is skipped.
    keys.push_back(KnownSequence{value, scanCode});
  }
  // Frees what setupterm allocated, so every tigetstr lookup has to come before it.
  del_curterm(cur_term);
  return keys;
}

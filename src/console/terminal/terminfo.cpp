// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/terminal/terminfo.h"

#include <curses.h>
#include <term.h>

#include <array>
#include <cstdint>
#include <utility>

namespace {

// Reads the entry of $TERM and writes nothing to the terminal.
bool loadEntry() {
  int error = 0;
  return setupterm(nullptr, 1, &error) == OK;
}

}  // namespace

std::vector<KnownSequence> terminfoKeySequences() {
  if (!loadEntry()) {
    return {};
  }
  // clang-format off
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
  // clang-format on
  std::vector<KnownSequence> keys;
  for (const auto& [name, scanCode] : kCapabilities) {
    const char* value = tigetstr(const_cast<char*>(name));
    // Null for a capability the entry lacks; (char*)-1 for a name it does not
    // know at all, as the extended kLFT5 and kRIT5 of screen and linux.
    if (value == nullptr || reinterpret_cast<std::intptr_t>(value) == -1 || value[0] != '\x1b') {
      continue;
    }
    keys.push_back(KnownSequence{value, scanCode});
  }
  del_curterm(cur_term);
  return keys;
}

bool terminfoAnnouncesRgb() {
  if (!loadEntry()) {
    return false;
  }
  // 1 when set; 0 when absent and -1 when the entry does not know the name.
  const bool rgb = tigetflag(const_cast<char*>("RGB")) > 0 || tigetflag(const_cast<char*>("Tc")) > 0;
  del_curterm(cur_term);
  return rgb;
}

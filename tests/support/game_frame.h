// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game frame of rows 1 to 23 as the player sees it, with the reminder
// that row 22 shows from column 30 on in colour 12. The rows are those of
// tests/golden/game_frame.txt, which the browser edition's tests read too.
#include <array>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

inline const std::array<std::string, 23> kGameFrame = [] {
  std::array<std::string, 23> rows;
  std::ifstream in(VELMOR_GOLDEN_DIR "/game_frame.txt", std::ios::binary);
  for (std::string& row : rows) {
    if (!std::getline(in, row)) {
      throw std::runtime_error(VELMOR_GOLDEN_DIR "/game_frame.txt is short");
    }
  }
  return rows;
}();
inline constexpr std::string_view kReminder = "Содержание одного человека стоит 50 монет в год!";

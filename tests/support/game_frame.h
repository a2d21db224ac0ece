// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game frame of rows 1 to 23 as the player sees it, with the reminder
// that row 22 shows from column 30 on in colour 12. The rows are those of
// tests/golden/game_frame.txt (tests/golden/en/game_frame.txt in English),
// which the browser edition's tests read too.
#include <array>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

// The frame of a language's folder of tests/golden: "" for the source
// language, "en/" for English.
inline std::array<std::string, 23> goldenGameFrame(const std::string& folder) {
  const std::string path = VELMOR_GOLDEN_DIR "/" + folder + "game_frame.txt";
  std::array<std::string, 23> rows;
  std::ifstream in(path, std::ios::binary);
  for (std::string& row : rows) {
    if (!std::getline(in, row)) {
      throw std::runtime_error(path + " is short");
    }
  }
  return rows;
}

inline const std::array<std::string, 23> kGameFrame = goldenGameFrame("");
inline constexpr std::string_view kReminder = "Содержание одного человека стоит 50 монет в год!";
inline constexpr std::string_view kEnglishReminder = "Each person costs 50 coins of upkeep a year!";

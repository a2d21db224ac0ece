// SPDX-License-Identifier: GPL-3.0-or-later
// Every screen the game shows from its start to the main menu, in order, as
// tests/golden/start_up.txt holds them: the file the browser edition's tests
// compare the page with, so both editions are held to the same screens.
// scripts/update-goldens.sh writes the file anew (VELMOR_UPDATE_GOLDEN=1).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/cp866.h"
#include "flow_script.h"

namespace {

// The headless platform, keeping each screen that differs from the last.
struct RecordingPlatform : HeadlessPlatform {
  std::vector<Grid> screens;
  void present(const Grid& cells, const ScreenCursor& cursor) override {
    HeadlessPlatform::present(cells, cursor);
    if (screens.empty() || screens.back() != cells) screens.push_back(cells);
  }
};

// 25 rows of glyphs, then 25 rows of colours ('.' for a blank).
std::string dump(const Grid& cells, int number) {
  std::string out = "screen " + std::to_string(number) + "\n";
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) out += cp866::glyphUtf8(cells[row * kColumns + column].code);
    out += '\n';
  }
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const Cell& cell = cells[row * kColumns + column];
      out += cell.code == ' ' ? '.' : "0123456789ABCDEF"[cell.colour & 15];
    }
    out += '\n';
  }
  return out;
}

TEST(StartUpScreens, FromTheFirstFrameToTheMainMenuAreTheGoldenOnes) {
  RecordingPlatform platform;
  Console con;
  con.platform = &platform;
  platform.type(kEsc, kStartUpLength + 1ms);
  Game game;
  runGame(con, game);

  std::string shown;
  for (std::size_t i = 0; i < platform.screens.size(); ++i) {
    shown += dump(platform.screens[i], static_cast<int>(i) + 1);
  }
  const std::string path = VELMOR_GOLDEN_DIR "/start_up.txt";
  if (std::getenv("VELMOR_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(path, std::ios::binary) << shown;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  std::ostringstream golden;
  golden << in.rdbuf();
  EXPECT_EQ(shown, golden.str());
  // Blank, each word in its five colours with a blank after it, the title's
  // three pieces, the menu.
  EXPECT_EQ(platform.screens.size(), 17u);
}

}  // namespace

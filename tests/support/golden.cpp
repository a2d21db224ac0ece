// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/golden.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "console/cp866.h"

// Turns the screens of a headless run into text and fetches the stored text to compare it with.
// Presented grids are collected without immediate repeats, dumped as glyph rows and then colour
// rows, and the stored dump is read back either whole or split by screen.
void RecordingPlatform::present(const Grid& cells, const ScreenCursor& cursor) {
  HeadlessPlatform::present(cells, cursor);
  if (screens.empty() || screens.back() != cells) {
    screens.push_back(cells);
  }
}

std::string goldenDump(const std::vector<Grid>& screens) {
  std::string out;
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const Grid& cells = screens[i];
    out += "screen " + std::to_string(i + 1) + "\n";
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        out += cp866::glyphUtf8(cells[row * kColumns + column].code);
      }
      out += '\n';
    }
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        const Cell& cell = cells[row * kColumns + column];
        // Only the low four bits of the colour are shown: 0x1E gives 'E', as 0x0E does.
        out += cell.code == ' ' ? '.' : "0123456789ABCDEF"[cell.colour & 15];
      }
      out += '\n';
    }
  }
  return out;
}

std::string goldenFile(const std::string& name, const std::string& shown) {
  const std::string path = VELMOR_GOLDEN_DIR "/" + name;
  if (std::getenv("VELMOR_UPDATE_GOLDEN") != nullptr) {
    // The temporary stream closes at the end of this statement, so the new content is on disk
    // before the read below.
    std::ofstream(path, std::ios::binary) << shown;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::vector<std::string> goldenScreens(const std::string& name) {
  std::ifstream in(VELMOR_GOLDEN_DIR "/" + name, std::ios::binary);
  std::vector<std::string> screens;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("screen ")) {
      screens.emplace_back();
    } else if (!screens.empty()) {
      // getline drops the line end; putting it back keeps each screen's rows as goldenDump()
      // writes them.
      screens.back() += line + "\n";
    }
  }
  return screens;
}

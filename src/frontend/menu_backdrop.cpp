// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/menu_backdrop.h"

#include "console/console.h"
#include "console/cp866.h"
#include "texts/texts.h"

namespace {

constexpr Colour kFrameColour = Colour::Red;
constexpr Colour kBannerColour = Colour::Blue;
constexpr Colour kNumeralColour = Colour::LightGreen;
constexpr int kFrameColumn = 4;
constexpr int kFrameInnerWidth = 72;
constexpr int kBannerRow = 2;
constexpr int kBannerColumn = 6;
constexpr int kNumeralRow = 8;
constexpr int kNumeralColumn = 32;

// One row of the frame. Built by appending rather than as a sum of
// std::string temporaries: clang 14 crashes on such a sum of `_cp` texts
// while it tries it as a constant initializer.
std::string frameLine(std::string_view left, std::string_view fill, std::string_view right) {
  std::string line(left);
  for (int i = 0; i < kFrameInnerWidth; ++i) {
    line += fill;
  }
  line += right;
  return line;
}

}  // namespace

// Outlined strokes as in the numeral: vertical strokes four columns wide,
// horizontal ones two rows high, bars laid in bricks of six steps from their
// left end.
// clang-format off
const std::array<std::array<std::string_view, kBannerLetterHeight>, 6> kBannerLetters = {{
    {"╔══╗  ╔══╗"_cp,
     "╠══╣  ╠══╣"_cp,
     "╠══╣  ╠══╣"_cp,
     "╠══╣  ╠══╣"_cp,
     "╚═╦╩══╩╦═╝"_cp,
     "  ╚════╝  "_cp},
    {"╔═════╦══╗"_cp,
     "╠══╦══╩══╝"_cp,
     "╠══╩══╗   "_cp,
     "╠══╦══╝   "_cp,
     "╠══╩══╦══╗"_cp,
     "╚═════╩══╝"_cp},
    {"╔══╗      "_cp,
     "╠══╣      "_cp,
     "╠══╣      "_cp,
     "╠══╣      "_cp,
     "╠══╩══╦══╗"_cp,
     "╚═════╩══╝"_cp},
    {"╔══╗  ╔══╗"_cp,
     "╠══╬══╬══╣"_cp,
     "╠══╬══╬══╣"_cp,
     "╠══╣  ╠══╣"_cp,
     "╠══╣  ╠══╣"_cp,
     "╚══╝  ╚══╝"_cp},
    {"╔═════╦══╗"_cp,
     "╠══╦══╬══╣"_cp,
     "╠══╣  ╠══╣"_cp,
     "╠══╣  ╠══╣"_cp,
     "╠══╩══╬══╣"_cp,
     "╚═════╩══╝"_cp},
    {"╔═════╦══╗"_cp,
     "╠══╦══╬══╣"_cp,
     "╠══╣  ╠══╣"_cp,
     "╠══╩══╬══╝"_cp,
     "╠══╦══╬══╗"_cp,
     "╚══╝  ╚══╝"_cp},
}};
// clang-format on

const std::array<std::string_view, 8> kNumeralLines = {
    "╔═════╦═════╦══╗"_cp, "╠══╦══╩═════╬══╣"_cp, "╚══╝        ╠══╣"_cp, "╔═════╦═════╬══╣"_cp,
    "╠══╦══╩═════╩══╝"_cp, "╠══╣        ╔══╗"_cp, "╠══╩══╦═════╬══╣"_cp, "╚═════╩═════╩══╝"_cp,
};

std::string bannerLine(int row) {
  std::string line;
  for (const auto& letter : kBannerLetters) {
    if (!line.empty()) {
      line.append(kBannerGap, ' ');
    }
    line += letter[row];
  }
  return line;
}

void drawBackdropFrame(Console& con) {
  setColour(con, kFrameColour);
  printLineAt(con, 1, kFrameColumn, frameLine("╔"_cp, "═"_cp, "╗"_cp));
  const std::string side = frameLine("║"_cp, " ", "║"_cp);
  for (int row = 2; row <= 15; ++row) {
    printLineAt(con, row, kFrameColumn, side);
  }
  printLineAt(con, 16, kFrameColumn, frameLine("╚"_cp, "═"_cp, "╝"_cp));
}

void drawBackdropBanner(Console& con) {
  setColour(con, kBannerColour);
  for (int row = 0; row < kBannerLetterHeight; ++row) {
    printLineAt(con, kBannerRow + row, kBannerColumn, bannerLine(row));
  }
}

void drawBackdropNumeral(Console& con) {
  setColour(con, kNumeralColour);
  for (int row = 0; row < static_cast<int>(kNumeralLines.size()); ++row) {
    printLineAt(con, kNumeralRow + row, kNumeralColumn, kNumeralLines[row]);
  }
  // TRANSLATORS: Title and main menu, row 17 from column 38, under the big numeral.
  // room: 43
  printLineAt(con, 17, 38, TX("МЕНЮ"));
}

void drawMenuBackdrop(Console& con) {
  drawBackdropFrame(con);
  drawBackdropBanner(con);
  drawBackdropNumeral(con);
}

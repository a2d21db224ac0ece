// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/intro.h"

#include <array>
#include <chrono>
#include <optional>
#include <string_view>

#include "console/console.h"
#include "console/keyboard.h"
#include "console/pacing.h"
#include "console/tone.h"
#include "frontend/menu_backdrop.h"
#include "texts/texts.h"

namespace {

struct IntroPhase {
  bool clearsFirst;  // the screen is cleared before the phase
  long passes;
  std::optional<Colour> colour;  // none: a wait, drawn in the colour of the moment
  int row;
  int column;
  std::string_view text;
};

// The maker's name is the same in every language: the catalog has no entry
// for it, and it shows as it is.
constexpr std::string_view kMaker = "    DAX";
// TRANSLATORS: Intro, row 12 from column 34, alone on the screen: the word after the
// maker's name. The English stands where the Russian's middle is.
// room: 47
constexpr std::string_view kPresents = TX("ПРЕДСТАВЛЯЕТ");

constexpr std::array<IntroPhase, 13> kIntroPhases = {{
    {true, 30000, std::nullopt, 14, 30, ""},
    {false, 2000, Colour::DarkGrey, 12, 34, kMaker},
    {false, 2000, Colour::LightGrey, 12, 34, kMaker},
    {false, 30000, Colour::White, 12, 34, kMaker},
    {false, 2000, Colour::LightGrey, 12, 34, kMaker},
    {false, 2000, Colour::DarkGrey, 12, 34, kMaker},
    {true, 20000, std::nullopt, 12, 34, ""},
    {false, 2000, Colour::DarkGrey, 12, 34, kPresents},
    {false, 2000, Colour::LightGrey, 12, 34, kPresents},
    {false, 30000, Colour::White, 12, 34, kPresents},
    {false, 2000, Colour::LightGrey, 12, 34, kPresents},
    {false, 2000, Colour::DarkGrey, 12, 34, kPresents},
    {true, 20000, std::nullopt, 14, 30, ""},
}};

constexpr Duration kIntroPass = std::chrono::microseconds(50);  // 146000 passes: about 7.3 s
constexpr Duration kTitlePass = std::chrono::milliseconds(1);

constexpr int kTitleToneHertz = 100;
constexpr float kTitleToneTicks = 5.0f;
constexpr long kFramePasses = 500;
constexpr long kBannerPasses = 1000;
constexpr long kNumeralPasses = 1000;

void drawIntroPass(Console& con, const IntroPhase& phase) {
  if (phase.colour) {
    setColour(con, *phase.colour);
  }
  placeCursor(con, phase.row, phase.column);
  printText(con, phase.text, PrintEnding::LineEnd);
}

// Every pass of a phase draws the same, so the first pass draws and the
// others are slept through; a key ends the phase in the pass that reads it.
void runIntroPhase(Console& con, PassTimer& timer, const IntroPhase& phase) {
  drawIntroPass(con, phase);
  if (pollKey(con).empty()) {
    if (!skipIdlePasses(con, timer, phase.passes - 1).keyCame) {
      return;
    }
    pollKey(con);  // the key that woke the wait, read by the pass reached
  }
  nextPass(con, timer);
}

}  // namespace

void runIntro(Console& con) {
  PassTimer timer = startPasses(con, kIntroPass);
  for (const IntroPhase& phase : kIntroPhases) {
    if (phase.clearsFirst) {
      clearScreen(con);
    }
    runIntroPhase(con, timer, phase);
  }
}

void runTitleScreen(Console& con) {
  PassTimer timer = startPasses(con, kTitlePass);

  // The tone returns at once: the piece is drawn while it sounds.
  playTone(con, kTitleToneHertz, kTitleToneTicks);
  drawBackdropFrame(con);
  holdPasses(con, timer, kFramePasses);

  playTone(con, kTitleToneHertz, kTitleToneTicks);
  drawBackdropBanner(con);
  holdPasses(con, timer, kBannerPasses);

  playTone(con, kTitleToneHertz, kTitleToneTicks);
  drawBackdropNumeral(con);
  setColour(con, Colour::Magenta);
  placeCursor(con, 23, 1);
  // TRANSLATORS: Title, row 23 from column 1. Already English: stays as it is.
  // room: 31
  printText(con, TX("Version 1.01"), PrintEnding::LineEnd);
  holdPasses(con, timer, kNumeralPasses);
}

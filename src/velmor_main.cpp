// SPDX-License-Identifier: GPL-3.0-or-later
// The game `velmor`: its command line, the real terminal, the console on it,
// and the game from start-up to the main menu's Esc.
#include <string>

#include "console/terminal/program_main.h"
#include "console/terminal/system.h"
#include "console/terminal/terminal.h"
#include "estate/estate.h"
#include "frontend/guide_location.h"
#include "frontend/program_flow.h"
#include "guide/guide.h"
#include "program_info.h"
#include "texts/texts.h"

int main(int argc, char** argv) {
  if (const auto status = takeCommandLine(kGameProgram, argc, argv, languages())) {
    return *status;
  }
  Game game;
  const char* argv0 = argv[0];
  return runOnTerminal(kGameModuleName, [&](Console& con, RealTerminal& terminal) {
    // Looked up inside the body, so a failure shows the fatal report.
    terminal.registerProgram(std::string(kGuideCommand), guideProgramPath(executablePath(argv0)));
    runGame(con, game);
  });
}

// SPDX-License-Identifier: GPL-3.0-or-later
// LEXIK, the guide that the game starts on F1: its command line, then the
// guide on the real terminal.
#include "console/terminal/program_main.h"
#include "guide/guide.h"
#include "program_info.h"
#include "texts/texts.h"

int main(int argc, char** argv) {
  if (const auto status = takeCommandLine(kGuideProgram, argc, argv, languages())) {
    return *status;
  }
  return runOnTerminal(kGuideModuleName, [](Console& con, RealTerminal&) { runGuide(con); });
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The game `velmor` in a browser page: the page's terminal widget, the
// console on it, and the guide LEXIK run in the same page on F1. The page
// starts the module with the game's command line, the language in it
// (callMain(['--language=en'])); the guide in the same page shows the same.
#include "console/command_line.h"
#include "program_info.h"
#include "texts/texts.h"
#include "velmor_web_program.h"

int main(int argc, char** argv) {
  if (const auto status = takeCommandLine(kGameProgram, argc, argv, languages())) {
    reportProgramEnded(*status);
    return *status;
  }
  {
    BrowserPlatform browser;
    playVelmor(browser);
  }  // the widget is left as the terminal is left
  reportProgramEnded(0);
  return 0;
}

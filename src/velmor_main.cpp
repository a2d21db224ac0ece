// SPDX-License-Identifier: GPL-3.0-or-later
// The game `velmor`: the real terminal, the console on it, and the game from
// start-up to the main menu's Esc.
#include "console/console.h"
#include "console/fatal.h"
#include "console/terminal/terminal.h"
#include "console/terminal/terminfo.h"
#include "estate/estate.h"
#include "frontend/guide_location.h"
#include "frontend/program_flow.h"

int main() {
  int signal = 0;
  {
    RealTerminal terminal;
    Console con;
    con.platform = &terminal;
    con.keyboard.decoder.terminfoKeys = terminfoKeySequences();
    con.moduleName = "VELMOR3";
    Game game;
    signal = runToEnd(con, [&] {
      // Looked up inside the body, so a failure shows the fatal report.
      terminal.registerProgram("LEXIK.exe", guideProgramPath());
      runGame(con, game);
    });
  }  // the terminal is restored here
  endBySignal(signal);
  return 0;
}

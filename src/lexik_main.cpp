// SPDX-License-Identifier: GPL-3.0-or-later
// LEXIK, the guide that the game starts on F1.
#include "console/console.h"
#include "console/fatal.h"
#include "console/terminal/terminal.h"
#include "console/terminal/terminfo.h"
#include "guide/guide.h"

int main() {
  int signal = 0;
  {
    RealTerminal terminal;
    Console con;
    con.platform = &terminal;
    con.keyboard.decoder.terminfoKeys = terminfoKeySequences();
    con.moduleName = "LEXIK";
    signal = runToEnd(con, [&] { runGuide(con); });
  }
  endBySignal(signal);
  return 0;
}

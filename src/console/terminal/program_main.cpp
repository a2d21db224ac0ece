// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/terminal/program_main.h"

#include "console/console.h"
#include "console/fatal.h"
#include "console/terminal/terminal.h"
#include "console/terminal/terminfo.h"

int runOnTerminal(std::string_view moduleName, const std::function<void(Console&, RealTerminal&)>& body) {
  RunEnd end;
  {
    // The console points to the terminal, so it is declared after it and destroyed first; `end`
    // lives outside the block because it is read once both are gone.
    RealTerminal terminal;
    Console con;
    con.platform = &terminal;
    con.keyboard.decoder.terminfoKeys = terminfoKeySequences();
    con.moduleName = moduleName;
    end = runToEnd(con, [&] { body(con, terminal); });
  }  // the terminal is restored here
  endBySignal(end.signal);
  return end.status;
}

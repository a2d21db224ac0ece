// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fatal error report, the break key's report and the normal end.
#include "console/error.h"

struct Console;

// Line end, message, location, line end, files closed, line end,
// "Hit any key to return to system", earlier keys discarded, one key waited
// for, line end. The caller then ends the program with status 0. Only
// TerminalGone leaves it, when the terminal goes or a terminating signal
// comes meanwhile.
void showFatalReport(Console& con, const RuntimeError& error);
// "*Break*" at the cursor, then the same ending as the report.
void showBreakReport(Console& con);
// Files closed and the screen flushed; the caller then exits with status 0.
void endProgram(Console& con);

// Runs a program's body and ends it as the console's rules say whatever
// happens: a failure shows its report, the break key its own, a lost terminal
// ends quietly. Returns the signal that ended it (0 for none).
template <typename Body>
int runToEnd(Console& con, Body&& body) {
  try {
    try {
      body();
      endProgram(con);
    } catch (const RuntimeError& error) {
      showFatalReport(con, error);
    } catch (const BreakKey&) {
      showBreakReport(con);
    }
  } catch (const TerminalGone& gone) {
    return gone.signal;
  }
  return 0;
}

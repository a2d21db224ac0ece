// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fatal error report, the break key's report and the normal end.
#include "console/error.h"

struct Console;

// Line end, message, location, line end, files closed, line end,
// "Hit any key to return to system", earlier keys discarded, one key waited
// for, line end. The caller then ends the program with kFailureStatus. Only
// TerminalGone leaves it, when the terminal goes or a terminating signal
// comes meanwhile.
void showFatalReport(Console& con, const RuntimeError& error);
// "*Break*" at the cursor, then the same ending as the report.
void showBreakReport(Console& con);
// Files closed and the screen flushed; the caller then exits with status 0.
void endProgram(Console& con);

// The exit status of a program that stopped on a fatal error report, so that
// a script that runs it sees the failure; every other end is a success.
inline constexpr int kFailureStatus = 1;

// How a run ended: the signal that ended it (0 for none), and otherwise the
// status the process exits with.
struct RunEnd {
  int signal = 0;
  int status = 0;
};

// Runs a program's body and ends it as the console's rules say whatever
// happens: a failure shows its report, the break key its own, a lost terminal
// ends quietly.
template <typename Body>
RunEnd runToEnd(Console& con, Body&& body) {
  try {
    try {
      body();
      endProgram(con);
    } catch (const RuntimeError& error) {
      showFatalReport(con, error);
      return {.signal = 0, .status = kFailureStatus};
    } catch (const BreakKey&) {
      showBreakReport(con);
    }
  } catch (const TerminalGone& gone) {
    return {.signal = gone.signal, .status = 0};
  }
  return {};
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every program's main() does on the real terminal.
#include <functional>
#include <string_view>

// takeCommandLine, which every main() calls first.
#include "console/command_line.h"

struct Console;
class RealTerminal;

// Takes the terminal, puts a console on it with the keys of the terminal's
// terminfo entry and the program's module name for its reports, and runs
// `body` to its end by the console's rules (runToEnd). The terminal is
// restored, then the process ends by the signal that stopped it, if one did;
// otherwise the exit status is returned: kFailureStatus after a fatal error
// report, 0 after any other end.
int runOnTerminal(std::string_view moduleName, const std::function<void(Console&, RealTerminal&)>& body);

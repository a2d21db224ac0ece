// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every program's main() does on the real terminal.
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "console/catalog.h"
#include "console/command_line.h"

struct Console;
class RealTerminal;

// Reads the command line (argc and argv as main() has them) before anything
// touches the terminal. An answer or a refusal is printed and its exit status
// returned: the program ends there. Otherwise the language is chosen for the
// program and put into the program's language variable, so that the programs
// it starts (the guide) show the same one; nothing is returned.
std::optional<int> takeCommandLine(const ProgramInfo& program, int argc, char** argv,
                                   std::span<const Language> languages);

// Takes the terminal, puts a console on it with the keys of the terminal's
// terminfo entry and the program's module name for its reports, and runs
// `body` to its end by the console's rules (runToEnd). The terminal is
// restored, then the process ends by the signal that stopped it, if one did;
// otherwise the exit status, 0, is returned.
int runOnTerminal(std::string_view moduleName, const std::function<void(Console&, RealTerminal&)>& body);

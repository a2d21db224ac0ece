// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>
#include "console/source_location.h"

struct Console;

// Runs a command line through the command interpreter on the same screen,
// waits for it, takes the cursor from where the child left it (a line end
// when that is row 25) and repaints everything on the next flush.
void runChild(Console& con, std::string_view command, SourceLocation where = SourceLocation::current());

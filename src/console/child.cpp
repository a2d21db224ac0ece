// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/child.h"

#include <algorithm>
#include <string>

#include "console/console.h"
#include "console/error.h"

namespace {
// Refuses commands longer than 124 characters, then lends the screen to a child program and takes
// back its cursor.
constexpr std::size_t kLongestCommand = 124;
}

void runChild(Console& con, std::string_view command, SourceLocation where) {
  if (command.size() > kLongestCommand) {
    raiseError(kIllegalFunctionCall, where);
  }
  con.mark = CursorMark::Overwrite;
  flush(con);
  const ChildOutcome outcome = con.platform->runChild(std::string(command));
  con.mark = CursorMark::Hidden;
  // The child told the host what it waited for: the program's own wait is
  // told again as it next looks for a key.
  con.toldWait.reset();
  switch (outcome.status) {
    case ChildOutcome::Status::Ran:
      break;
    case ChildOutcome::Status::OutOfMemory:
      raiseError(kOutOfMemory, where);
    case ChildOutcome::Status::CannotStart:
      raiseError(kIllegalFunctionCall, where);
  }
  con.row = std::clamp(outcome.cursorRow, 1, kRows);
  con.column = std::clamp(outcome.cursorColumn, 1, kColumns);
  if (con.row == kRows) {
    lineEnd(con);
  }
}

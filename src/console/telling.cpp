// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/telling.h"

#include <utility>

#include "console/console.h"

// The exchange stores the new wait in the console and keeps the old one in before_, so nested
// objects must end in reverse order for each to put back the right wait.
Awaiting::Awaiting(Console& con, KeyWait wait)
    : con_(con), before_(std::exchange(con.wait, std::move(wait))) {}

Awaiting::~Awaiting() { con_.wait = std::move(before_); }

KeyWait keyFromSet(std::span<const std::string_view> keys) {
  KeyWait wait{KeyWait::Kind::KeyFromSet, {}};
  for (const std::string_view key : keys) {
    wait.keys.emplace_back(key);
  }
  return wait;
}

void tellWait(Console& con) {
  // Only the wait in force at this call is compared with the one last told, so a wait set and put
  // back between two calls goes unnoticed.
  if (con.toldWait != con.wait) {
    con.platform->expect(con.wait);
    con.toldWait = con.wait;
  }
}

void holdUnsavedWork(Console& con, bool holds) {
  if (con.unsavedWork != holds) {
    con.platform->holdUnsavedWork(holds);
    con.unsavedWork = holds;
  }
}

void announce(Console& con, std::string_view text) { con.platform->announce(text); }

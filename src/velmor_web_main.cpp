// SPDX-License-Identifier: GPL-3.0-or-later
// The game `velmor` in a browser page: the page's terminal widget, the
// console on it, and the guide LEXIK run in the same page on F1.
#include <emscripten.h>

#include "console/browser/browser.h"
#include "console/console.h"
#include "console/fatal.h"
#include "estate/estate.h"
#include "frontend/program_flow.h"
#include "guide/guide.h"

// clang-format off
EM_JS(void, velmor_program_ended, (int status), { Module.velmorHost.ended(status); });
// clang-format on

namespace {

// What LEXIK's own main does, on the game's platform.
void runGuideProgram(Platform& platform) {
  Console con;
  con.platform = &platform;
  con.moduleName = "LEXIK";
  runToEnd(con, [&] { runGuide(con); });
}

}  // namespace

int main() {
  {
    BrowserPlatform browser;
    browser.registerProgram("LEXIK.exe", runGuideProgram);
    Console con;
    con.platform = &browser;
    con.moduleName = "VELMOR3";
    Game game;
    runToEnd(con, [&] { runGame(con, game); });
  }  // the widget is left as the terminal is left
  velmor_program_ended(0);
  return 0;
}

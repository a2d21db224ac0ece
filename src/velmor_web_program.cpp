// SPDX-License-Identifier: GPL-3.0-or-later
#include "velmor_web_program.h"

#include <emscripten.h>

#include <string>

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
  // The guide gets a fresh Console, so its cells, cursor and module name stay apart from the
  // game's; the two share the platform.
  Console con;
  con.platform = &platform;
  con.moduleName = kGuideModuleName;
  runToEnd(con, [&] { runGuide(con); });
}

}  // namespace

void playVelmor(BrowserPlatform& browser) {
  // Registered before runGame starts, so the command name already leads to runGuideProgram when
  // the player presses F1.
  browser.registerProgram(std::string(kGuideCommand), runGuideProgram);
  Console con;
  con.platform = &browser;
  con.moduleName = kGameModuleName;
  Game game;
  runToEnd(con, [&] { runGame(con, game); });
}

void reportProgramEnded(int status) { velmor_program_ended(status); }

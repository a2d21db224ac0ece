// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmark's naive reference in a browser: the game's own module, but
// every wait runs as passes of 2 ms through the browser's timers, looking
// for a key at each pass, the way a loop that knows no deadlines would.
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

class NaiveBrowserPlatform : public BrowserPlatform {
 public:
  std::string readKeyBytes(std::optional<Duration> timeout) override {
    const TimePoint giveUp = timeout ? now() + *timeout : TimePoint::max();
    for (;;) {
      std::string keys = BrowserPlatform::readKeyBytes(Duration::zero());
      if (!keys.empty() || now() >= giveUp) return keys;
      emscripten_sleep(2);
    }
  }
};

void runGuideProgram(Platform& platform) {
  Console con;
  con.platform = &platform;
  con.moduleName = "LEXIK";
  runToEnd(con, [&] { runGuide(con); });
}

}  // namespace

int main() {
  {
    NaiveBrowserPlatform browser;
    browser.registerProgram("LEXIK.exe", runGuideProgram);
    Console con;
    con.platform = &browser;
    con.moduleName = "VELMOR3";
    Game game;
    runToEnd(con, [&] { runGame(con, game); });
  }
  velmor_program_ended(0);
  return 0;
}

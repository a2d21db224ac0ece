// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps a program idle on the real terminal, for bench/idle_cpu.sh to
// measure: an idle game day (500 passes of 2 ms, slept through), a paced
// loop that draws in every pass as the title does, or one wait for a key.
// It runs until a signal ends it.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string_view>

#include "console/console.h"
#include "console/keyboard.h"
#include "console/pacing.h"
#include "console/terminal/program_main.h"

namespace {

using namespace std::chrono_literals;

constexpr long kPassesPerDay = 500;
constexpr Duration kPass = 2ms;

void idleDay(Console& con) {
  PassTimer timer = startPasses(con, kPass);
  for (long pass = 1; pass <= kPassesPerDay;) {
    if (pollKey(con).empty()) {
      const IdleWake wake = skipIdlePasses(con, timer, kPassesPerDay - pass);
      if (!wake.keyCame) {
        break;
      }
      pass += wake.advance;
    } else {
      nextPass(con, timer);
      ++pass;
    }
  }
}

void drawingDay(Console& con) {
  PassTimer timer = startPasses(con, kPass);
  for (long pass = 1; pass <= kPassesPerDay; ++pass) {
    placeCursor(con, 1, 1);
    printNumber(con, static_cast<float>(pass), PrintEnding::NoEnd);
    pollKey(con);
    nextPass(con, timer);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc == 3 ? argv[1] : "";
  if (mode != "day" && mode != "passes" && mode != "wait") {
    static_cast<void>(std::fprintf(stderr, "usage: idle_probe day|passes|wait PID_FILE\n"));
    return 2;
  }
  std::ofstream(argv[2]) << getpid() << '\n';
  return runOnTerminal("PROBE", [&](Console& con, RealTerminal&) {
    clearScreen(con);
    for (;;) {
      if (mode == "day") {
        idleDay(con);
      } else if (mode == "passes") {
        drawingDay(con);
      } else {
        waitForKey(con, std::nullopt);
        pollKey(con);
      }
    }
  });
}

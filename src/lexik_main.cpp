// SPDX-License-Identifier: GPL-3.0-or-later
// LEXIK, the guide that the game starts on F1.
#include "console/terminal/program_main.h"
#include "guide/guide.h"

int main() {
  return runOnTerminal(kGuideModuleName, [](Console& con, RealTerminal&) { runGuide(con); });
}

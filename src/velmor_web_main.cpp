// SPDX-License-Identifier: GPL-3.0-or-later
// The game `velmor` in a browser page: the page's terminal widget, the
// console on it, and the guide LEXIK run in the same page on F1.
#include "velmor_web_program.h"

int main() {
  {
    BrowserPlatform browser;
    playVelmor(browser);
  }  // the widget is left as the terminal is left
  reportProgramEnded(0);
  return 0;
}

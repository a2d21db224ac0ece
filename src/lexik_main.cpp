// LEXIK, the guide that the game starts on F1.
#include "console/console.h"
#include "console/fatal.h"
#include "console/terminal/terminal.h"
#include "guide/guide.h"

int main() {
  int signal = 0;
  {
    RealTerminal terminal;
    Console con;
    con.platform = &terminal;
    con.moduleName = "LEXIK";
    signal = runToEnd(con, [&] { runGuide(con); });
  }
  endBySignal(signal);
  return 0;
}

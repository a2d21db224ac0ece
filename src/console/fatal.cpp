// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/fatal.h"

#include <cstdint>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/cp866.h"
#include "console/keyboard.h"
#include "console/telling.h"
#include "console/text_file.h"

namespace {

constexpr std::size_t kModuleField = 8;

// The report is text at the cursor: written character by character, with
// the wrap and scroll of the screen but no fit rule.
void writeChars(Console& con, std::string_view text) {
  for (const char c : text) {
    writeChar(con, static_cast<std::uint8_t>(c));
  }
}

// Four hexadecimal digits, upper case.
std::string hexWord(std::uint16_t value) {
  std::string digits(4, '0');
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit, value >>= 4) {
    *digit = "0123456789ABCDEF"[value & 0xF];
  }
  return digits;
}

std::string location(std::string_view module, const ErrorSite& site) {
  std::string text;
  text += " in "_cp;
  text += "line "_cp;
  text += std::to_string(site.line);
  text += " of "_cp;
  text += "module "_cp;
  text += module;
  if (module.size() < kModuleField) {
    text.append(kModuleField - module.size(), ' ');
  }
  text += " at address "_cp;
  text += hexWord(site.segment) + ":" + hexWord(site.offset);
  return text;
}

// What the report and the break have in common: the files are closed, the
// prompt waits for one fresh key, and the screen is left as it stands.
void closeAndWaitForKey(Console& con) {
  abandonFiles(con);
  // The program ends after this key: nothing of it is left to lose.
  holdUnsavedWork(con, false);
  const Awaiting anyKey{con, KeyWait{}};
  lineEnd(con);
  writeChars(con, "Hit any key to return to system"_cp);
  discardTypeAhead(con);
  waitForKey(con, std::nullopt);
  pollKey(con);
  lineEnd(con);
  con.mark = CursorMark::Hidden;
  flush(con);
}

// A report runs once: a failure or a break while it runs ends it quietly,
// so it can never start over inside itself. A lost terminal or a terminating
// signal goes on to the top level, which ends the program by that signal.
template <typename Report>
void runOnce(Console& con, Report report) {
  try {
    report();
  } catch (const TerminalGone&) {
    abandonFiles(con);
    throw;
  } catch (...) {
    abandonFiles(con);
  }
}

}  // namespace

void showFatalReport(Console& con, const RuntimeError& error) {
  runOnce(con, [&] {
    lineEnd(con);
    writeChars(con, error.message);
    writeChars(con, location(con.moduleName, error.site));
    lineEnd(con);
    closeAndWaitForKey(con);
  });
}

void showBreakReport(Console& con) {
  runOnce(con, [&] {
    discardTypeAhead(con);
    writeChars(con, "*Break*"_cp);
    closeAndWaitForKey(con);
  });
}

void endProgram(Console& con) {
  closeAllFiles(con);
  con.mark = CursorMark::Hidden;
  flush(con);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/terminal/program_main.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/fatal.h"
#include "console/terminal/terminal.h"
#include "console/terminal/terminfo.h"

namespace {

// The whole text and the stream's flush: a full disk or a closed pipe is a
// failure to answer.
bool writeAll(std::FILE* stream, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}

}  // namespace

std::optional<int> takeCommandLine(const ProgramInfo& program, int argc, char** argv,
                                   std::span<const Language> languages) {
  const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
  const std::string languageVariable(program.languageVariable);
  const ProgramStart start =
      readCommandLine(program, arguments, std::getenv(languageVariable.c_str()), languages);
  switch (start.kind) {
    case StartKind::Answer:
      if (!writeAll(stdout, start.message)) {
        writeAll(stderr, std::string(program.name) + ": write error\n");
        return 1;
      }
      return 0;
    case StartKind::Refuse:
      writeAll(stderr, start.message);
      return kRefusalStatus;
    case StartKind::Play:
      break;
  }
  chooseLanguage(*start.language);
  ::setenv(languageVariable.c_str(), std::string(start.language->code).c_str(), 1);
  return std::nullopt;
}

int runOnTerminal(std::string_view moduleName, const std::function<void(Console&, RealTerminal&)>& body) {
  int signal = 0;
  {
    RealTerminal terminal;
    Console con;
    con.platform = &terminal;
    con.keyboard.decoder.terminfoKeys = terminfoKeySequences();
    con.moduleName = moduleName;
    signal = runToEnd(con, [&] { body(con, terminal); });
  }  // the terminal is restored here
  endBySignal(signal);
  return 0;
}

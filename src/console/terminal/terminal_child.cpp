// SPDX-License-Identifier: GPL-3.0-or-later
// Child programs on the same terminal: the terminal handed over as the
// program found it, the command run through /bin/sh, the terminal taken back
// and the cursor asked where the child left it.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>

#include "console/frame_encoder.h"
#include "console/terminal/system.h"
#include "console/terminal/terminal.h"
#include "console/terminal/terminal_state.h"

using namespace std::chrono_literals;
using namespace terminal_state;

namespace {

constexpr Duration kCursorReportWait = 500ms;

std::string shellQuoted(const std::string& word) {
  std::string out = "'";
  for (const char c : word) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  out += '\'';
  return out;
}

// The command line with a registered first word replaced by its fixed path.
// A registered program alone on its line takes the shell's place (exec), so
// that waiting for the shell is waiting for the program: a shell killed by
// Ctrl-C or Ctrl-\ while the program lives on would hand the terminal back
// too soon, and the program's own exit would then undo the modes taken back.
std::string commandLine(const State& s, const std::string& command) {
  const std::size_t start = command.find_first_not_of(' ');
  if (start == std::string::npos) {
    return command;
  }
  std::size_t end = command.find(' ', start);
  if (end == std::string::npos) {
    end = command.size();
  }
  const auto program = s.programs.find(command.substr(start, end - start));
  if (program == s.programs.end()) {
    return command;
  }
  const std::string rest = command.substr(end);
  const bool alone = rest.find_first_of(";&|()\n") == std::string::npos;
  return command.substr(0, start) + (alone ? "exec " : "") + shellQuoted(program->second) + rest;
}

void waitForChild(pid_t child) {
  bool passedOn = false;
  for (;;) {
    int status = 0;
    const pid_t ended = ::waitpid(child, &status, 0);
    if (ended == child || (ended < 0 && errno != EINTR)) {
      return;
    }
    // A terminating signal for this program ends the child first, which
    // holds the terminal.
    if (terminatingSignal() != 0 && !passedOn) {
      ::kill(child, terminatingSignal());
      passedOn = true;
    }
  }
}

// Where the child left the cursor, asked of the terminal; keys typed
// meanwhile stay pending.
CursorReport askCursor(State& s) {
  const CursorReport fallback{s.cursor.row, s.cursor.column};
  send(s, kAskCursorPosition);
  const auto giveUp = std::chrono::steady_clock::now() + kCursorReportWait;
  for (;;) {
    if (const auto report = takeCursorReport(s.pending)) {
      return *report;
    }
    const Duration left = giveUp - std::chrono::steady_clock::now();
    if (s.gone || terminatingSignal() != 0 || left <= Duration::zero()) {
      return fallback;
    }
    waitForInput(s, left, Wake::OnKeysOrSignals);
  }
}

}  // namespace

void RealTerminal::registerProgram(const std::string& command, const std::string& path) {
  state_->programs[command] = std::filesystem::absolute(path).string();
}

ChildOutcome RealTerminal::runChild(const std::string& command) {
  State& s = *state_;
  const std::string line = commandLine(s, command);

  // Ctrl-C and Ctrl-\ are the child's while it runs.
  const KeySignalActions keySignals = ignoreKeySignals();
  // The child gets the terminal as the program found it, cursor shown.
  undoAll();

  int startFailure = 0;
  int report[2];
  pid_t child = -1;
  if (makePipe(report, PipeMode::Blocking) != 0) {
    startFailure = errno;
  } else {
    child = ::fork();
    if (child == 0) {
      // Only async-signal-safe calls between fork and exec. Caught signals
      // fall back to their defaults by themselves, ignored ones do not.
      setAction(SIGINT, SIG_DFL, 0, nullptr);
      setAction(SIGQUIT, SIG_DFL, 0, nullptr);
      ::close(report[0]);
      ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
      const int failure = errno;
      [[maybe_unused]] const ssize_t n = ::write(report[1], &failure, sizeof failure);
      ::_exit(127);
    }
    if (child < 0) {
      startFailure = errno;
    }
    ::close(report[1]);
    if (child > 0) {
      // The pipe closes at a successful exec, or carries the reason it failed.
      int failure = 0;
      ssize_t n = 0;
      do {
        n = ::read(report[0], &failure, sizeof failure);
      } while (n < 0 && errno == EINTR);
      if (n == static_cast<ssize_t>(sizeof failure)) {
        startFailure = failure;
      }
      waitForChild(child);
    }
    ::close(report[0]);
  }

  setUp();
  restoreKeySignals(keySignals);
  forgetView(s);  // the child drew on the terminal and left its colour there

  ChildOutcome outcome;
  if (startFailure != 0) {
    outcome.status =
        startFailure == ENOMEM ? ChildOutcome::Status::OutOfMemory : ChildOutcome::Status::CannotStart;
    return outcome;
  }
  const CursorReport where = askCursor(s);
  outcome.cursorRow = where.row;
  outcome.cursorColumn = where.column;
  return outcome;
}

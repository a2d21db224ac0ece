// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/terminal/terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <utility>

#include "console/error.h"
#include "console/frame_encoder.h"
#include "console/host_clock.h"
#include "console/terminal/system.h"
#include "console/terminal/terminal_state.h"
#include "console/terminal/terminfo.h"

using namespace terminal_state;

namespace {

// ---------------------------------------------------------------------------
// What the signal handlers touch: plain globals, async-signal-safe types only.
// There is one terminal per process.

termios gStartModes{};  // the terminal's modes when the program started
termios gRawModes{};
volatile std::sig_atomic_t gTerminatingSignal = 0;
volatile std::sig_atomic_t gResized = 0;
volatile std::sig_atomic_t gContinued = 0;
// A handler writes a byte here, so a wait that begins just after the flag
// was checked still wakes up.
int gWakeWrite = -1;

// Every change made to the terminal, in the order made. The same list is
// undone, in reverse, by every way out: the normal end, a crash signal, a
// suspend with Ctrl-Z, and around a child program.
enum UndoStep : std::sig_atomic_t { kUndoKeyboardModes, kUndoScreenModes };
volatile std::sig_atomic_t gUndoSteps[2];
volatile std::sig_atomic_t gUndoCount = 0;

constexpr std::string_view kBel = "\a";

constexpr int kTerminatingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kWatchedSignals[] = {SIGWINCH, SIGCONT};
constexpr std::size_t kHandledCount =
    std::size(kTerminatingSignals) + std::size(kCrashSignals) + std::size(kWatchedSignals);
static_assert(kHandledCount == kHandledSignalCount);

// Writes everything, async-signal-safe. False when the terminal is gone.
bool writeAll(std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (errno == EAGAIN) {
      pollfd out{STDOUT_FILENO, POLLOUT, 0};
      ::poll(&out, 1, -1);
    } else if (errno != EINTR) {
      return false;
    }
  }
  return true;
}

// Sets the terminal's modes once its output has drained, which a signal can
// cut short. Any other failure means the terminal is gone, which the next
// read finds. Async-signal-safe.
void setModes(const termios& modes) noexcept {
  while (::tcsetattr(STDIN_FILENO, TCSADRAIN, &modes) != 0 && errno == EINTR) {
  }
}

// raise fails only for a number that is no signal.
void raiseSignal(int signo) noexcept { static_cast<void>(::raise(signo)); }

bool hasUndo(UndoStep step) {
  for (std::sig_atomic_t i = 0; i < gUndoCount; ++i) {
    if (gUndoSteps[i] == step) {
      return true;
    }
  }
  return false;
}

// The undo is listed before the change is made: undoing a change that a
// signal cut short is harmless, missing one is not.
void pushUndo(UndoStep step) {
  if (hasUndo(step)) {
    return;
  }
  gUndoSteps[gUndoCount] = step;
  gUndoCount = gUndoCount + 1;
}

bool isSetUp() { return gUndoCount > 0; }

void wake() noexcept {
  if (gWakeWrite < 0) {
    return;
  }
  const char byte = 0;
  [[maybe_unused]] const ssize_t n = ::write(gWakeWrite, &byte, 1);
}

void onTerminatingSignal(int signo) {
  const int savedErrno = errno;
  gTerminatingSignal = signo;
  wake();
  errno = savedErrno;
}

void onWatchedSignal(int signo) {
  const int savedErrno = errno;
  if (signo == SIGWINCH) {
    gResized = 1;
  } else {
    gContinued = 1;
  }
  wake();
  errno = savedErrno;
}

// The terminal is put back before the default action (a core dump, say)
// ends the process; the signal, blocked while this runs, then comes again.
void onCrashSignal(int signo) {
  undoAll();
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signo, &fallback, nullptr);
  raiseSignal(signo);
}

termios rawModesFrom(const termios& start) {
  termios raw = start;
  // Ctrl-C arrives as byte 3 and Ctrl-Z as 0x1A; Ctrl-S and Ctrl-Q are keys;
  // Enter stays CR; eight clean bits for UTF-8.
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  return raw;
}

void readSize(State& s) {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    s.rows = size.ws_row;
    s.columns = size.ws_col;
  }
  s.tooSmall = s.rows < kRows || s.columns < kColumns;
}

// Takes note of a resize; shows the notice while the terminal is too small.
// True when the picture can be shown.
bool fitsPicture(State& s) {
  if (gResized) {
    gResized = 0;
    readSize(s);
    forgetView(s);
  }
  if (!s.tooSmall) {
    return true;
  }
  if (!s.noticeShown) {
    std::string notice = "\x1b[?2026h\x1b[0m\x1b[H\x1b[2J";
    notice +=
        "Terminal too small: need 80x25, have " + std::to_string(s.columns) + "x" + std::to_string(s.rows);
    notice += "\x1b[?2026l";
    send(s, notice);
    s.noticeShown = true;
  }
  return false;
}

void paint(State& s) {
  if (s.gone || !s.presented || !isSetUp() || !fitsPicture(s)) {
    return;
  }
  const std::string bytes = encodeFrame(s.view, s.cells, s.cursor, s.colourMode);
  if (!bytes.empty()) {
    send(s, bytes);
  }
}

// Back from a stop: raw mode again and everything repainted, but only when
// the terminal is ours; in the background it waits for the next SIGCONT.
void reclaim(State& s) {
  if (::tcgetpgrp(STDIN_FILENO) != ::getpgrp()) {
    return;
  }
  setUp();
  gResized = 1;  // the size may have changed meanwhile
  forgetView(s);
}

// The shell's prompt, or its note of a stopped job, comes back below the
// picture, which stays: the cursor goes to row 25, and on a line of its own
// when row 25 shows something.
void leaveCursorBelowPicture(State& s) {
  if (s.gone || !isSetUp()) {
    return;
  }
  if (s.noticeShown) {
    send(s, "\r\n");
  } else {
    send(s, leavingBytes(s.view));
  }
}

// Ctrl-Z stops the whole process group, as the terminal's own Ctrl-Z would:
// a child program (the guide) stopped alone would leave its parent waiting
// on a terminal that nobody reads, out of the shell's reach.
void suspend(State& s) {
  leaveCursorBelowPicture(s);
  const KeySignalActions keySignals = ignoreKeySignals();
  undoAll();
  struct sigaction stop {};
  struct sigaction previous {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  ::sigaction(SIGTSTP, &stop, &previous);
  static_cast<void>(::kill(0, SIGTSTP));  // reaches this process at least, which is in the group
  ::sigaction(SIGTSTP, &previous, nullptr);
  gContinued = 0;
  reclaim(s);
  restoreKeySignals(keySignals);
}

void throwIfEnding(const State& s) {
  if (gTerminatingSignal != 0) {
    throw TerminalGone{gTerminatingSignal};
  }
  if (s.gone) {
    throw TerminalGone{0};
  }
}

void installHandlers(State& s) {
  std::size_t i = 0;
  // No SA_RESTART: the wait for a child program must see the signal to pass
  // it on.
  for (const int signo : kTerminatingSignals) {
    s.handledSignals[i] = signo;
    setAction(signo, onTerminatingSignal, 0, &s.previousActions[i++]);
  }
  for (const int signo : kCrashSignals) {
    s.handledSignals[i] = signo;
    setAction(signo, onCrashSignal, 0, &s.previousActions[i++]);
  }
  for (const int signo : kWatchedSignals) {
    s.handledSignals[i] = signo;
    setAction(signo, onWatchedSignal, SA_RESTART, &s.previousActions[i++]);
  }
}

// The handlers as the program found them, but for Ctrl-C's and Ctrl-\'s
// signals, which stay ignored until the process ends: with the terminal given
// back, one typed while the program finishes its exit must not turn a clean
// exit into one by the signal.
void restoreHandlersForExit(State& s) {
  for (std::size_t i = 0; i < kHandledCount; ++i) {
    if (s.handledSignals[i] != SIGINT && s.handledSignals[i] != SIGQUIT) {
      ::sigaction(s.handledSignals[i], &s.previousActions[i], nullptr);
    }
  }
}

// The programs are interactive: without their terminal they cannot start.
[[noreturn]] void cannotStart(const char* why) {
  // Nothing more can be said where stderr fails too.
  static_cast<void>(std::fprintf(stderr, "%s: %s\n", programName(), why));
  std::exit(1);
}

std::unique_ptr<State> takeTerminal() {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    cannotStart("standard input and output must be a terminal");
  }
  if (::tcgetattr(STDIN_FILENO, &gStartModes) != 0) {
    cannotStart("cannot read the terminal's modes");
  }
  gRawModes = rawModesFrom(gStartModes);
  return std::make_unique<State>();
}

}  // namespace

// The steps that the child programs' side (terminal_child.cpp) takes too.
namespace terminal_state {

void undoAll() noexcept {
  while (gUndoCount > 0) {
    const std::sig_atomic_t step = gUndoSteps[gUndoCount - 1];
    gUndoCount = gUndoCount - 1;
    if (step == kUndoScreenModes) {
      writeAll(kScreenModesOff);
    } else {
      setModes(gStartModes);
    }
  }
}

void setUp() {
  pushUndo(kUndoKeyboardModes);
  setModes(gRawModes);
  pushUndo(kUndoScreenModes);
  writeAll(kScreenModesOn);
}

void send(State& s, std::string_view bytes) {
  if (!s.gone && !writeAll(bytes)) {
    s.gone = true;
  }
}

void forgetView(State& s) {
  s.view = TerminalView{};
  s.noticeShown = false;
}

void waitForInput(State& s, std::optional<Duration> left, Wake wake) {
  std::array<pollfd, 2> fds{{{s.wakeRead, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}}};
  const bool withKeyboard = wake == Wake::OnKeysOrSignals;
  const int ready = waitForEvents(fds.data(), withKeyboard ? 2 : 1, left);
  if (ready < 0) {
    if (errno != EINTR) {
      s.gone = true;
    }
    return;
  }
  if (fds[0].revents != 0) {
    char drain[64];
    while (::read(s.wakeRead, drain, sizeof drain) > 0) {
    }
  }
  if (!withKeyboard || fds[1].revents == 0) {
    return;
  }
  if (fds[1].revents & POLLNVAL) {
    s.gone = true;
    return;
  }
  char buffer[4096];
  const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
  if (n > 0) {
    s.pending.append(buffer, static_cast<std::size_t>(n));
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    s.gone = true;  // end of file or EIO: the terminal closed
  }
}

int terminatingSignal() { return gTerminatingSignal; }

void setAction(int signo, void (*handler)(int), int flags, struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  ::sigaction(signo, &action, previous);
}

KeySignalActions ignoreKeySignals() {
  KeySignalActions previous;
  setAction(SIGINT, SIG_IGN, 0, &previous.interrupt);
  setAction(SIGQUIT, SIG_IGN, 0, &previous.quit);
  return previous;
}

void restoreKeySignals(const KeySignalActions& previous) {
  ::sigaction(SIGINT, &previous.interrupt, nullptr);
  ::sigaction(SIGQUIT, &previous.quit, nullptr);
}

}  // namespace terminal_state

RealTerminal::RealTerminal() : state_(takeTerminal()) {
  State& s = *state_;
  int wakePipe[2];
  if (makePipe(wakePipe, PipeMode::NonBlocking) != 0) {
    cannotStart("cannot make a pipe for signals");
  }
  s.wakeRead = wakePipe[0];
  gWakeWrite = wakePipe[1];
  // The handlers come before raw mode, so no signal can leave it behind.
  installHandlers(s);
  s.colourMode = colourModeFor(ColourSigns{std::getenv("TERM"), std::getenv("COLORTERM"),
                                           std::getenv("TMUX") != nullptr, terminfoAnnouncesRgb()});
  readSize(s);
  setUp();
}

RealTerminal::~RealTerminal() {
  State& s = *state_;
  s.tone.close();
  static_cast<void>(ignoreKeySignals());
  leaveCursorBelowPicture(s);
  undoAll();
  restoreHandlersForExit(s);
  ::close(gWakeWrite);
  ::close(s.wakeRead);
  gWakeWrite = -1;
}

void RealTerminal::present(const Grid& cells, const ScreenCursor& cursor) {
  State& s = *state_;
  s.cells = cells;
  s.cursor = cursor;
  s.presented = true;
  paint(s);
}

std::string RealTerminal::readKeyBytes(std::optional<Duration> timeout) {
  State& s = *state_;
  const bool hasDeadline = timeout.has_value();
  const TimePoint deadline = hasDeadline ? now() + *timeout : TimePoint::max();
  bool waited = false;
  for (;;) {
    throwIfEnding(s);
    if (gContinued) {
      gContinued = 0;
      reclaim(s);
    }
    paint(s);  // repaints after a resize or a stop, sends nothing otherwise
    // While the terminal is too small or not ours, the program is held here
    // whatever the timeout, and typed keys are kept.
    if (const std::size_t z = s.pending.find('\x1a'); z != std::string::npos && isSetUp()) {
      s.pending.erase(z, 1);  // Ctrl-Z is no key of the programs
      suspend(s);
      continue;
    }
    const bool usable = isSetUp() && fitsPicture(s);
    if (usable) {
      if (!s.pending.empty()) {
        return std::exchange(s.pending, {});
      }
      if (waited && hasDeadline && now() >= deadline) {
        return {};
      }
    }
    std::optional<Duration> left;
    if (usable && hasDeadline) {
      left = deadline - now();
    }
    // A tone device that wants stopping once its tone is over ends the wait then.
    if (const std::optional<TimePoint> rest = s.tone.rest(now())) {
      left = std::min(left.value_or(Duration::max()), *rest - now());
    }
    waitForInput(s, left, isSetUp() ? Wake::OnKeysOrSignals : Wake::OnSignalsOnly);
    waited = true;
  }
}

TimePoint RealTerminal::now() { return steadyNow(); }

TimeOfDay RealTerminal::timeOfDay() { return localTimeOfDay(); }

void RealTerminal::startTone(int hertz, Duration length) {
  State& s = *state_;
  if (s.tone.available()) {
    s.tone.start(hertz, length);
  } else {
    send(s, kBel);
  }
}

void RealTerminal::stopTone() {
  State& s = *state_;
  if (s.tone.available()) {
    s.tone.stop();
  }
}

void RealTerminal::bell() { send(*state_, kBel); }

void endBySignal(int signal) {
  if (signal == 0) {
    return;
  }
  setAction(signal, SIG_DFL, 0, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal);
  ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raiseSignal(signal);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the two files of the real terminal share (terminal.cpp: modes,
// signals, keys and pictures; terminal_child.cpp: child programs): its state
// and the steps both take, which terminal.cpp defines. Not for use outside
// console/terminal.
#include <signal.h>

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "console/frame_encoder.h"
#include "console/platform.h"
#include "console/terminal/tone_device.h"

namespace terminal_state {

// The terminating, crash and watched signals that the terminal handles.
inline constexpr std::size_t kHandledSignalCount = 11;

struct State {
  ColourMode colourMode = ColourMode::Sixteen;
  TerminalView view;
  // The last frame the console presented, painted again after a resize, a
  // child program or a suspend.
  Grid cells{};
  ScreenCursor cursor{};
  bool presented = false;

  int rows = kRows;
  int columns = kColumns;
  bool tooSmall = false;
  bool noticeShown = false;
  bool gone = false;

  std::string pending;  // key bytes read and not handed out yet
  std::map<std::string, std::string> programs;
  ToneDevice tone;
  int wakeRead = -1;
  std::array<int, kHandledSignalCount> handledSignals{};
  std::array<struct sigaction, kHandledSignalCount> previousActions{};
};

// Undoes every change made to the terminal, newest first. Async-signal-safe.
void undoAll() noexcept;
// Raw keyboard and the screen modes, each with its undo listed first.
void setUp();
// The terminal's content is unknown: the next frame clears and paints all.
void forgetView(State& s);
// Writes to the terminal; marks it gone when it cannot.
void send(State& s, std::string_view bytes);

// What ends a wait: key bytes or a signal, or a signal only (while the
// terminal is not set up for the program, keys stay in it).
enum class Wake { OnKeysOrSignals, OnSignalsOnly };
// Waits at most `left` (for ever when empty) and appends what the keyboard
// sent to the pending bytes.
void waitForInput(State& s, std::optional<Duration> left, Wake wake);

// The terminating signal that came, 0 for none.
int terminatingSignal();

void setAction(int signo, void (*handler)(int), int flags, struct sigaction* previous);

// The actions of Ctrl-C's and Ctrl-\'s signals, put aside while the terminal
// is out of raw mode for a child program or a stop: from before it leaves raw
// mode until it is back in it, so that one typed as it goes or comes back
// cannot end the program by the signal, without its own report.
struct KeySignalActions {
  struct sigaction interrupt {};
  struct sigaction quit {};
};
KeySignalActions ignoreKeySignals();
void restoreKeySignals(const KeySignalActions& previous);

}  // namespace terminal_state

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real terminal: raw keyboard, code page 866 shown as UTF-8 with the VGA
// palette, only changed cells sent, tones through ALSA or the bell, child
// programs on the same terminal, and the terminal restored on every way out.
// A terminal smaller than 80x25 shows a notice and holds the program in
// readKeyBytes until it is large enough; Ctrl-Z suspends the program, which
// is no key of its own.
#include <map>
#include <memory>
#include <string>

#include "console/platform.h"

namespace terminal_state {
struct State;
}

class RealTerminal : public Platform {
 public:
  // Takes over the terminal on standard input and output; one per process.
  // Where they are not a terminal, says so on stderr and exits with status 1.
  RealTerminal();
  ~RealTerminal() override;
  RealTerminal(const RealTerminal&) = delete;
  RealTerminal& operator=(const RealTerminal&) = delete;

  // A command name that runChild must start from a fixed path, never from
  // the current folder or PATH ("LEXIK.exe" for the guide).
  void registerProgram(const std::string& command, const std::string& path);

  void present(const Grid& cells, const ScreenCursor& cursor) override;
  std::string readKeyBytes(std::optional<Duration> timeout) override;
  TimePoint now() override;
  TimeOfDay timeOfDay() override;
  void startTone(int hertz, Duration length) override;
  void stopTone() override;
  void bell() override;
  ChildOutcome runChild(const std::string& command) override;
  // The files are on disk once written and closed.
  std::error_code keepFiles() override { return {}; }

  // The state lives in terminal_state.h, which terminal.cpp and
  // terminal_child.cpp share, and nothing outside console/terminal.
 private:
  std::unique_ptr<terminal_state::State> state_;
};

// After the terminal is restored: ends the process by the signal that asked
// for it (so the parent sees it), or returns when `signal` is 0.
void endBySignal(int signal);

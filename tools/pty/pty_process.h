// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A program in a pseudo-terminal of its own, for the tests, the benchmark
// and the driver that scripts talk to. Nothing runs in the background: the
// program's output waits in the terminal until it is read.
//
//   PtyProcess game({{"/path/velmor"}, {"TERM=xterm-256color"}, folder});
//   game.send("n");
//   std::string output;
//   game.read(std::chrono::milliseconds(20), output);
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PtyProgram {
  // The program's path, then its arguments.
  std::vector<std::string> argv;
  // Changes to this process's environment: "NAME=value" sets NAME, "NAME"
  // alone removes it; later entries win.
  std::vector<std::string> environment;
  // The program's current folder; empty for this process's current folder.
  std::filesystem::path workingDirectory;
  int rows = 25;
  int columns = 80;
};

// How a program ended: its wait status (for WIFEXITED and friends) and the
// processor time it used in all.
struct ProgramEnd {
  int status = 0;
  std::chrono::microseconds cpu{};
};

class PtyProcess {
 public:
  explicit PtyProcess(const PtyProgram& program);
  // Kills the program if it still runs.
  ~PtyProcess();
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  pid_t pid() const { return pid_; }
  // The terminal's end, for poll beside other files; -1 once closed.
  int fd() const { return master_; }

  // Key bytes as a terminal sends them.
  void send(std::string_view bytes);
  void signal(int signo);
  // Changes the window size, which sends SIGWINCH to the program; throws
  // std::system_error when the terminal refuses.
  void resize(int rows, int columns);

  // Appends what the program wrote within `wait` to `output` (one read);
  // false once the terminal is closed: every holder of its other side has
  // gone, or closeTerminal was called.
  bool read(std::chrono::milliseconds wait, std::string& output);
  bool closed() const { return master_ < 0 || hungUp_; }
  // Closes this end, as a terminal window does when it is shut.
  void closeTerminal();
  // The terminal's modes as the program set them (also after its end);
  // throws std::system_error once this end is closed.
  termios modes() const;

  // The program's end once it has ended, without waiting; none while it runs.
  std::optional<ProgramEnd> end();

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  bool hungUp_ = false;
  std::optional<ProgramEnd> end_;
};

// The environment entries that freeze the wall clock at `time` (libfaketime's
// form, "2026-01-01 12:00:00.52", read as UTC) and leave the monotonic clock
// running; none when the build found no libfaketime.
std::vector<std::string> frozenClock(std::string_view time);
bool canFreezeClock();

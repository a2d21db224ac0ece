// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the fault tests share: a folder's whole content to compare before and
// after, a watch for files that appear in a folder, the game in a pseudo-terminal whose other end the test
// may close, and the steps that take the real game to its main menu.
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "pty/pty_process.h"
#include "support/read_only_mount.h"

class PtyScreen;

// Every entry under `folder` by its relative path: a file's bytes, or
// "<folder>" for a folder.
using FolderContent = std::map<std::string, std::string>;
FolderContent folderContent(const std::filesystem::path& folder);

// The names that appear in a folder (created or moved in), in order.
class FolderWatch {
 public:
  explicit FolderWatch(const std::filesystem::path& folder);
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;
  int fd() const { return fd_; }
  // The next name to appear that starts with `prefix`, of those known to the
  // watch so far; the names before it are passed over. None when no such
  // name has appeared yet.
  std::optional<std::string> takeAppeared(std::string_view prefix);

 private:
  int fd_ = -1;
  std::deque<std::string> appeared_;
};

// Processor time a running process has used so far.
std::chrono::microseconds cpuTimeOf(pid_t pid);

// The game in a pseudo-terminal of 80x25 that nothing reads for the test but
// this object, which drops the output: the test can close the terminal's
// other end, as a terminal window does when it is closed.
class BarePty {
 public:
  explicit BarePty(const std::filesystem::path& folder);

  pid_t pid() const { return game_.pid(); }
  void send(std::string_view bytes) { game_.send(bytes); }
  // Reads and drops output for `duration`.
  void drain(std::chrono::milliseconds duration);
  // Reads until output has come that holds `bytes` (any output, when
  // empty); false when none came in time.
  bool awaitOutput(std::chrono::milliseconds timeout, std::string_view bytes = {});
  // Reads and drops output until a name starting with `prefix` appears in
  // the watched folder; the name, or none on timeout. Output is read all the
  // while, so the program never waits on a full terminal.
  std::optional<std::string> drainUntilAppears(FolderWatch& watch, std::string_view prefix,
                                               std::chrono::milliseconds timeout);
  termios modes() const { return game_.modes(); }
  void closeTerminal() { game_.closeTerminal(); }
  // Waits for the program's end, reading output while the terminal is open.
  std::optional<ProgramEnd> waitForEnd(std::chrono::milliseconds timeout);

 private:
  PtyProcess game_;
};

// Keys that end the intro's 13 phases at once: one key each.
inline constexpr std::string_view kSkipIntro = "             ";

// Takes the game past the intro and the title to the main menu.
void reachMainMenu(PtyScreen& screen);
// From the main menu into the command loop of a new game.
void enterNewGame(PtyScreen& screen);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A real program in a pseudo-terminal of 80x25, its screen read back through
// libvterm.
//
//   PtyScreen screen(programPath("console_demo"));
//   ASSERT_TRUE(screen.waitForText("Налоги"));
//   EXPECT_EQ(screen.colour(5, 3), 14);
//   screen.send("\r");
//   const auto status = screen.waitForExit();
//
// Rows and columns count from 1, as on the programs' screen. Glyphs are
// UTF-8; colours are PC colour numbers 0-15 (SGR indices and VGA RGB values
// are both converted), -1 for the terminal's default colour and -2 for one
// outside the palette. Nothing runs in the background: the program's output
// is read while a test waits (the wait... calls and pumpFor), so send keys,
// then wait for what they cause. A wait sees only whole updates: while the
// output read so far ends inside a synchronized update (ESC[?2026h without
// its ESC[?2026l), a half-drawn screen never satisfies it. Timeouts are for a
// quiet machine and grow by the test time factor (pty/time_factor.h).
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pty/pty_process.h"

struct VTerm;
struct VTermScreen;

// A program of the build folder (console_demo, velmor, LEXIK).
std::filesystem::path programPath(std::string_view name);

struct PtyOptions {
  // "NAME=value" entries set for the program; "NAME" alone removes NAME. The
  // program starts from this process's environment with TERM=xterm-256color
  // and without COLORTERM (16 colours), the multiplexers' TMUX and STY or
  // VELMOR_LANGUAGE (the default language), then these entries apply.
  std::vector<std::string> environment;
  // The program's current folder; empty for this process's current folder.
  std::filesystem::path workingDirectory;
  // The program's arguments after its name.
  std::vector<std::string> arguments{};
};

struct CursorPosition {
  int row = 0;
  int column = 0;
  bool visible = true;
  bool operator==(const CursorPosition&) const = default;
};

class PtyScreen {
 public:
  explicit PtyScreen(const std::filesystem::path& program, const PtyOptions& options = {});
  // Kills the program if it still runs.
  ~PtyScreen();
  PtyScreen(const PtyScreen&) = delete;
  PtyScreen& operator=(const PtyScreen&) = delete;

  // Key bytes as a terminal sends them ("\r", "\x1bOP" for F1, UTF-8 text).
  void send(std::string_view bytes);
  // A signal to the program.
  void signal(int signo);
  // The program's process.
  pid_t pid() const { return process_.pid(); }
  // Changes the window size, which sends SIGWINCH to the program.
  void resize(int rows, int columns);

  // Reads output until `text` shows somewhere on one row; false on timeout.
  bool waitForText(std::string_view text, std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // The same, at a fixed place.
  bool waitForTextAt(int row, int column, std::string_view text,
                     std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // Whether the output read so far ends inside a synchronized update that
  // may still be finished.
  bool midUpdate() const { return midUpdate_ && !process_.closed(); }
  // Reads the output that waits, and more for a while.
  void pumpFor(std::chrono::milliseconds duration);
  // The terminal's end, for poll beside other files: readable when output
  // waits to be read, until the program's side has closed.
  int fd() const { return process_.fd(); }
  bool closed() const { return process_.closed(); }
  // Reads output until the program has ended; its wait status (for
  // WIFEXITED and friends), or none on timeout.
  std::optional<int> waitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(5));

  // One cell's glyph as UTF-8; a blank for a cell never written.
  std::string glyph(int row, int column) const;
  // `length` glyphs of a row from `column`, as UTF-8.
  std::string text(int row, int column, int length) const;
  // A whole row (as many glyphs as the window is wide), as UTF-8.
  std::string rowText(int row) const;
  int colour(int row, int column) const;
  int background(int row, int column) const;
  bool blinking(int row, int column) const;
  bool bold(int row, int column) const;
  // Whether the cell's foreground came as a 24-bit colour, not as one of the
  // 16 SGR colours.
  bool isRgb(int row, int column) const;
  CursorPosition cursor() const;
  // The whole screen, one line per row, for failure messages.
  std::string dump() const;
  // The screen in the form of the golden screens (tests/golden) and of the
  // driver: 25 rows of glyphs, then 25 rows of colours, a hex digit for
  // each cell ('.' for a blank, '?' for a colour outside the palette).
  std::string dumpWithColours() const;

  // From now on, keeps every whole screen the output passes through, each
  // that differs from the one before, in the form of dumpWithColours. A
  // screen is taken before each escape sequence as well as at the end of
  // each read, so two updates that arrive in one read are seen apart.
  void keepScreens();
  // The screens kept since the last call.
  std::vector<std::string> takeScreens();

  // The terminal's modes as the program left them (also after its end).
  termios modes() const;

 private:
  // Reads what is there within `wait`; false once the program's side closed.
  bool pumpOnce(std::chrono::milliseconds wait);
  // Feeds output to the terminal, keeping the screens between its pieces.
  void feed(std::string_view bytes);
  void trackUpdates(std::string_view bytes);

  PtyProcess process_;
  int rows_ = 25;
  int columns_ = 80;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  bool cursorVisible_ = true;
  bool midUpdate_ = false;
  bool keepingScreens_ = false;
  std::vector<std::string> keptScreens_;
  std::string lastKept_;
  // The end of the last read, where a bracket may have been cut off.
  std::string bracketTail_;
};

// The terminal's modes while a program runs (no canonical input, echo or
// signal keys) and as it found them, given back on every way out.
bool isRaw(const termios& modes);
bool isRestored(const termios& modes);

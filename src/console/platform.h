// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one seam between the console and the machine. The real terminal, the
// browser and the headless console used by the tests implement it; nothing
// above the console knows which one it has.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;

struct Cell {
  std::uint8_t code = ' ';  // code page 866
  std::uint8_t colour = 7;  // foreground 0-15, 16-31 blinking; background always black
  bool operator==(const Cell&) const = default;
};

using Grid = std::array<Cell, std::size_t{kRows} * kColumns>;

enum class CursorMark { Hidden, Overwrite, Insert };

struct ScreenCursor {
  int row = 1;     // 1-25
  int column = 1;  // 1-80 (a pending column 81 shows in column 80)
  CursorMark mark = CursorMark::Hidden;
  bool operator==(const ScreenCursor&) const = default;
};

// What the program waits for, in the console's own terms: any key, one of
// the keys it names (key texts, as the keyboard gives them), or a line that
// it converts to a number or takes as a text.
struct KeyWait {
  enum class Kind { AnyKey, KeyFromSet, NumberLine, TextLine } kind = Kind::AnyKey;
  std::vector<std::string> keys;  // those of a KeyFromSet
  bool operator==(const KeyWait&) const = default;
};

using Duration = std::chrono::nanoseconds;
using TimePoint = std::chrono::time_point<std::chrono::steady_clock, Duration>;

struct TimeOfDay {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  int hundredths = 0;
};

struct ChildOutcome {
  enum class Status { Ran, OutOfMemory, CannotStart } status = Status::Ran;
  int cursorRow = 1;  // where the child left the cursor
  int cursorColumn = 1;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Shows the grid and the cursor. Implementations send only what changed.
  virtual void present(const Grid& cells, const ScreenCursor& cursor) = 0;

  // Waits at most `timeout` (for ever when empty) for key bytes and returns
  // those that arrived; empty when the time ran out. A platform that cannot
  // show the program (a terminal smaller than 80x25, a program stopped with
  // Ctrl-Z) holds it in this call for as long as that lasts, whatever the
  // timeout, so that nothing of the game goes on unseen; once the program is
  // shown again, the call returns the keys typed meanwhile, or nothing when
  // the timeout has run out. Throws TerminalGone when the terminal closed or
  // a terminating signal came.
  virtual std::string readKeyBytes(std::optional<Duration> timeout) = 0;

  // Monotonic clock for pacing.
  virtual TimePoint now() = 0;

  // Local wall-clock time of day, for re-seeding the random generator.
  virtual TimeOfDay timeOfDay() = 0;

  // Starts a tone and returns at once; it stops by itself after `length`.
  virtual void startTone(int hertz, Duration length) = 0;
  // Silences a tone that is still sounding.
  virtual void stopTone() = 0;
  virtual void bell() = 0;

  // Runs a command line through the command interpreter on the same screen
  // and keyboard and waits for it.
  virtual ChildOutcome runChild(const std::string& command) = 0;

  // Files are no call of this seam: the console's text files use the POSIX
  // file calls on every platform, which reach the real file system under the
  // terminal and the headless console, and emscripten's in the browser. Its
  // files live in the page's memory until this keeps them in the browser's
  // store. Makes the files as they now stand outlast the program; on a
  // failure they are again as they were last kept.
  virtual std::error_code keepFiles() = 0;

  // What the program tells its host beyond the picture, for a host that
  // offers the player keys of its own or speaks for the screen (the page's
  // key buttons and screen reader). A terminal shows the picture alone and
  // ignores them. Each is told when it changes.
  // What the program now waits for.
  virtual void expect(const KeyWait& /*wait*/) {}
  // Whether the program holds work that leaving it now would lose.
  virtual void holdUnsavedWork(bool /*holds*/) {}
  // A sentence for the player about what just happened, which the screen
  // shows only in passing or not at all (code page 866, in the program's
  // language).
  virtual void announce(std::string_view /*text*/) {}
};

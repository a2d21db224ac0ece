// SPDX-License-Identifier: GPL-3.0-or-later
#include "pty/pty_screen.h"

#include <poll.h>
#include <vterm.h>

#include <algorithm>
#include <utility>

#include "console/frame_encoder.h"
#include "pty/time_factor.h"

namespace {

using namespace std::chrono_literals;

using Clock = std::chrono::steady_clock;

// A synchronized update opens with the first sequence and closes with the second. Both are eight
// bytes long, which trackUpdates relies on when it sizes the tail it carries over with
// kBeginUpdate alone.
constexpr std::string_view kBeginUpdate = "\x1b[?2026h";
constexpr std::string_view kEndUpdate = "\x1b[?2026l";

// Encodes one code point by its size: six low bits go in each continuation byte and the rest in
// the lead byte. For 0x41D the two-byte branch gives 0xC0 | 0x10 = 0xD0, then 0x80 | 0x1D = 0x9D.
void appendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The bytes that the UTF-8 character at the end of `bytes` still lacks.
std::size_t missingUtf8Bytes(const char* bytes, std::size_t length) {
  // A UTF-8 character has at most four bytes, so looking further back cannot find its lead byte.
  for (std::size_t back = 1; back <= std::min<std::size_t>(length, 4); ++back) {
    const auto c = static_cast<unsigned char>(bytes[length - back]);
    if ((c & 0xC0) == 0x80) {
      continue;  // a continuation byte: look further back
    }
    // The lead byte tells the full size, and `back` is how much of it has arrived. For a buffer
    // ending in E2 82, the lead is found at back = 2 with size 3, so one byte is missing. ASCII
    // gives size 1 and so 0.
    const std::size_t size = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return size > back ? size - back : 0;
  }
  return 0;
}

// The terminal's replies (cursor position reports) go back to the program.
void writeBack(const char* bytes, std::size_t length, void* user) {
  // `user` is the process_ address given to vterm_output_set_callback, so the cast must match that
  // type.
  static_cast<PtyProcess*>(user)->send(std::string_view(bytes, length));
}

int onTermProp(VTermProp prop, VTermValue* value, void* user) {
  if (prop == VTERM_PROP_CURSORVISIBLE) {
    *static_cast<bool*>(user) = value->boolean != 0;
  }
  return 1;
}

// libvterm keeps the pointer to this table and doesn't copy it, so the table must outlive every
// terminal. Callbacks left null are skipped.
const VTermScreenCallbacks kScreenCallbacks = [] {
  VTermScreenCallbacks callbacks{};
  callbacks.settermprop = onTermProp;
  return callbacks;
}();

// The program starts from this process's environment with TERM=xterm-256color
// and without COLORTERM, the multiplexers' TMUX and STY or VELMOR_LANGUAGE,
// then the options' entries apply.
PtyProgram programFor(const std::filesystem::path& program, const PtyOptions& options) {
  PtyProgram started{{program.string()},
                     {"COLORTERM", "TMUX", "STY", "VELMOR_LANGUAGE", "TERM=xterm-256color"},
                     options.workingDirectory};
  // argv[0] is already the program's path, so the options' arguments start at argv[1].
  started.argv.insert(started.argv.end(), options.arguments.begin(), options.arguments.end());
  started.environment.insert(started.environment.end(), options.environment.begin(),
                             options.environment.end());
  return started;
}

// A PC colour number from libvterm's colour: its index is in SGR order (red
// is 1, blue 4), which is the PC order with bits 0 and 2 swapped.
int pcColour(const VTermScreen* screen, VTermColor colour, bool isDefault) {
  if (isDefault) {
    return -1;
  }
  if (VTERM_COLOR_IS_INDEXED(&colour)) {
    const int index = colour.indexed.idx;
    if (index < 16) {
      // Bits 1 and 3 (mask 10) stay, while bits 0 and 2 trade places. SGR 4 (blue) becomes 1, and
      // SGR 9 (bright red) becomes 8 | 4 = 12.
      return (index & 10) | ((index & 1) << 2) | ((index & 4) >> 2);
    }
    // Indices from 16 up have no PC number of their own, so they become RGB and must match a
    // palette entry exactly, like a 24-bit colour. `colour` is a by-value copy, so the cell isn't
    // changed.
    vterm_screen_convert_color_to_rgb(screen, &colour);
  }
  const Rgb rgb{colour.rgb.red, colour.rgb.green, colour.rgb.blue};
  const auto match = std::find(kVgaPalette.begin(), kVgaPalette.end(), rgb);
  return match == kVgaPalette.end() ? -2 : static_cast<int>(match - kVgaPalette.begin());
}

}  // namespace

std::filesystem::path programPath(std::string_view name) {
  // An absolute `name` replaces the build folder, as path's operator/ does.
  return std::filesystem::path(VELMOR_BUILD_DIR) / name;
}

PtyScreen::PtyScreen(const std::filesystem::path& program, const PtyOptions& options)
    : process_(programFor(program, options)) {
  vt_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vt_, 1);
  // libvterm holds the addresses of process_ and, below, cursorVisible_. They stay valid because
  // the class can't be copied or moved.
  vterm_output_set_callback(vt_, writeBack, &process_);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, &cursorVisible_);
  // The reset comes after the callbacks are set, so that property changes it makes reach
  // cursorVisible_ too.
  vterm_screen_reset(screen_, 1);
}

// Frees the screen layer as well, since screen_ belongs to vt_. This runs before process_ is
// destroyed.
PtyScreen::~PtyScreen() { vterm_free(vt_); }

void PtyScreen::send(std::string_view bytes) { process_.send(bytes); }

void PtyScreen::signal(int signo) { process_.signal(signo); }

void PtyScreen::resize(int rows, int columns) {
  // These counts bound the loops of the waits, text and dump, so they must change together with
  // libvterm's size.
  rows_ = rows;
  columns_ = columns;
  process_.resize(rows, columns);
  vterm_set_size(vt_, rows, columns);
}

bool PtyScreen::pumpOnce(std::chrono::milliseconds wait) {
  std::string bytes;
  const bool open = process_.read(wait, bytes);
  // Mended: libvterm 0.1.4 decodes a UTF-8 character split between two
  // input writes as a replacement glyph (seen after text that follows an
  // escape sequence), so the rest of a character cut off by the read is
  // read first; the program wrote it in the same write.
  while (!bytes.empty() && missingUtf8Bytes(bytes.data(), bytes.size()) > 0) {
    // read adds to the end of `bytes`, so an unchanged size means nothing came within 100 ms. The
    // cut character is then fed as it is, which keeps a program that stops halfway from blocking
    // the loop.
    const std::size_t before = bytes.size();
    process_.read(100ms, bytes);
    if (bytes.size() == before) {
      break;
    }
  }
  feed(bytes);
  return open && !process_.closed();
}

void PtyScreen::feed(std::string_view bytes) {
  while (!bytes.empty()) {
    // Each update the terminal gets starts with an escape sequence, so the
    // screen before one is the screen after the update before.
    const std::size_t next = keepingScreens_ ? bytes.find('\x1b', 1) : std::string_view::npos;
    const std::string_view piece = bytes.substr(0, next);
    // midUpdate_ must already cover this piece when the check below decides whether the screen is
    // whole.
    trackUpdates(piece);
    vterm_input_write(vt_, piece.data(), piece.size());
    bytes.remove_prefix(piece.size());
    if (keepingScreens_ && !midUpdate_) {
      std::string now = dumpWithColours();
      // Compares glyphs and foreground colours only, so a change of background, blinking or cursor
      // alone keeps no new screen.
      if (now != lastKept_) {
        lastKept_ = now;
        keptScreens_.push_back(std::move(now));
      }
    }
  }
}

void PtyScreen::keepScreens() {
  keepingScreens_ = true;
  // The present screen is only the baseline: it isn't kept itself, and output that leaves it
  // unchanged adds nothing.
  lastKept_ = dumpWithColours();
}

// lastKept_ stays, so a screen already handed over isn't kept again until something else has
// shown.
std::vector<std::string> PtyScreen::takeScreens() { return std::exchange(keptScreens_, {}); }

void PtyScreen::trackUpdates(std::string_view bytes) {
  // A bracket cut in two by the reads is found with the end of the last read.
  const std::string seen = bracketTail_ + std::string(bytes);
  const std::size_t begin = seen.rfind(kBeginUpdate);
  const std::size_t end = seen.rfind(kEndUpdate);
  // The later bracket decides; with neither present, the state carries over from earlier reads.
  if (begin != std::string::npos || end != std::string::npos) {
    midUpdate_ = begin != std::string::npos && (end == std::string::npos || begin > end);
  }
  // Seven bytes are one short of a bracket, so a cut one can be completed but a whole one is never
  // found twice.
  bracketTail_ = seen.substr(seen.size() - std::min(seen.size(), kBeginUpdate.size() - 1));
}

bool PtyScreen::waitForText(std::string_view text, std::chrono::milliseconds timeout) {
  const auto giveUp = Clock::now() + scaledDeadline(timeout);
  for (;;) {
    // The screen is searched before the deadline is checked, so text already shown succeeds even
    // with a zero timeout, and the last output before closing is still searched.
    for (int row = 1; row <= rows_ && !midUpdate(); ++row) {
      if (rowText(row).find(text) != std::string::npos) {
        return true;
      }
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - Clock::now());
    if (left <= 0ms || process_.closed()) {
      return false;
    }
    // Short slices bound each read, so the deadline is looked at again soon even when the program
    // is silent.
    pumpOnce(std::min(left, 20ms));
  }
}

bool PtyScreen::waitForTextAt(int row, int column, std::string_view text, std::chrono::milliseconds timeout) {
  const auto giveUp = Clock::now() + scaledDeadline(timeout);
  const std::u8string_view u8(reinterpret_cast<const char8_t*>(text.data()), text.size());
  int glyphs = 0;
  for (const char8_t c : u8) {
    // Counts the bytes that start a character, because text() takes a length in glyphs: "Налоги"
    // is 12 bytes but 6 glyphs.
    glyphs += (c & 0xC0) != 0x80;
  }
  for (;;) {
    if (!midUpdate() && this->text(row, column, glyphs) == text) {
      return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - Clock::now());
    if (left <= 0ms || process_.closed()) {
      return false;
    }
    pumpOnce(std::min(left, 20ms));
  }
}

void PtyScreen::pumpFor(std::chrono::milliseconds duration) {
  const auto until = Clock::now() + duration;
  for (;;) {
    // The clamp keeps a passed deadline from giving a negative wait. Even a zero duration pumps
    // once, and this duration isn't scaled by the time factor.
    const auto left =
        std::clamp(std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()), 0ms, 20ms);
    // Once the program's side has closed, a read may not wait, so the sleep fills the slice and
    // the loop doesn't spin.
    if (!pumpOnce(left)) {
      ::poll(nullptr, 0, static_cast<int>(left.count()));
    }
    if (Clock::now() >= until) {
      return;
    }
  }
}

std::optional<int> PtyScreen::waitForExit(std::chrono::milliseconds timeout) {
  const auto giveUp = Clock::now() + scaledDeadline(timeout);
  for (;;) {
    const std::optional<ProgramEnd> end = process_.end();
    // All output is read before the status counts, so the screen is final.
    if (end && process_.closed()) {
      return end->status;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - Clock::now());
    if (left <= 0ms) {
      // The program may have ended while its terminal is still open, for example held by a child;
      // its status is then returned at the deadline instead of none.
      return end ? std::optional<int>(end->status) : std::nullopt;
    }
    // The terminal can close before the exit status is there, so this pauses between the checks.
    if (!pumpOnce(std::min(left, 20ms))) {
      ::poll(nullptr, 0, 10);
    }
  }
}

std::string PtyScreen::glyph(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  // libvterm leaves the first character zero in a cell without text. The blank keeps columns
  // aligned in text() and the dumps.
  if (cell.chars[0] == 0) {
    return " ";
  }
  std::string out;
  // A cell can hold a base character followed by combining marks; zero ends the list when it isn't
  // full.
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
    appendUtf8(out, cell.chars[i]);
  }
  return out;
}

std::string PtyScreen::text(int row, int column, int length) const {
  std::string out;
  // Stops at the right edge, so the result can have fewer than `length` glyphs.
  for (int c = column; c < column + length && c <= columns_; ++c) {
    out += glyph(row, c);
  }
  return out;
}

std::string PtyScreen::rowText(int row) const { return text(row, 1, columns_); }

int PtyScreen::colour(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  // The default flag is tested apart because a default colour also carries ordinary colour values,
  // which could otherwise match the palette.
  return pcColour(screen_, cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
}

int PtyScreen::background(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  return pcColour(screen_, cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
}

bool PtyScreen::blinking(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  return cell.attrs.blink != 0;
}

bool PtyScreen::bold(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  return cell.attrs.bold != 0;
}

bool PtyScreen::isRgb(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  return VTERM_COLOR_IS_RGB(&cell.fg);
}

CursorPosition PtyScreen::cursor() const {
  VTermPos position{};
  // The position comes from libvterm's state layer, counted from 0, while visibility is what
  // onTermProp last stored.
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &position);
  return CursorPosition{position.row + 1, position.col + 1, cursorVisible_};
}

std::string PtyScreen::dump() const {
  std::string out;
  for (int row = 1; row <= rows_; ++row) {
    out += rowText(row);
    out += '\n';
  }
  return out;
}

std::string PtyScreen::dumpWithColours() const {
  std::string out = dump();
  for (int row = 1; row <= rows_; ++row) {
    for (int column = 1; column <= columns_; ++column) {
      const int pc = colour(row, column);
      // Blankness is tested first, so a space shows '.' whatever its colours. Both negative
      // results, default and outside the palette, show '?', which leaves 0-15 to index the digits.
      out += glyph(row, column) == " " ? '.' : pc < 0 ? '?' : "0123456789ABCDEF"[pc];
    }
    out += '\n';
  }
  return out;
}

termios PtyScreen::modes() const { return process_.modes(); }

// Needs all three flags off, while isRestored needs all three on; with a mixture both are false,
// so neither is the other's negation.
bool isRaw(const termios& modes) { return (modes.c_lflag & (ICANON | ECHO | ISIG)) == 0; }

bool isRestored(const termios& modes) {
  return (modes.c_lflag & (ICANON | ECHO | ISIG)) == (ICANON | ECHO | ISIG);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The key decoder: a pure function of the terminal's bytes and the time they
// came, from UTF-8 and escape sequences to key texts.
//
// A key text is empty (no key), one code page 866 character, or code 0
// followed by a PC scan code for an extended key (F1 is "\0;").
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform.h"

// How long a lone Esc waits for the rest of a sequence.
inline constexpr Duration kEscapeWait = std::chrono::milliseconds(40);

namespace scan {
inline constexpr char kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65, kF8 = 66,
                      kF9 = 67, kF10 = 68, kF11 = char(133), kF12 = char(134);
inline constexpr char kHome = 71, kUp = 72, kPageUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80,
                      kPageDown = 81, kInsert = 82, kDelete = 83;
inline constexpr char kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117, kCtrlHome = 119;
inline constexpr char kShiftTab = 15;
// A sequence the decoder does not know: an extended key that matches nothing.
inline constexpr char kUnknown = char(255);
}  // namespace scan

inline std::string extendedKey(char scanCode) { return std::string{'\0', scanCode}; }

inline constexpr char kEscCode = 27;
inline constexpr char kEnterCode = 13;
inline constexpr char kBackspaceCode = 8;
inline constexpr char kTabCode = 9;
inline constexpr char kBreakByte = 3;  // Ctrl-C

struct DecodedKey {
  std::string text;  // empty when `isBreak`
  bool isBreak = false;
};

// A key sequence the terminal's terminfo entry names, for sequences that the
// built-in tables do not know.
struct KnownSequence {
  std::string bytes;
  char scanCode;
};

struct KeyDecoder {
  std::string pending;       // the start of a sequence not yet complete
  TimePoint pendingSince{};  // when its first byte came
  std::vector<KnownSequence> terminfoKeys;
};

// Feeds terminal bytes (UTF-8 and escape sequences of xterm-likes, tmux and
// screen, rxvt and the Linux console) and appends every complete key.
void feedKeyBytes(KeyDecoder& decoder, std::string_view bytes, TimePoint now, std::vector<DecodedKey>& keys);
// When a partial sequence must be given up, if one waits.
std::optional<TimePoint> pendingDeadline(const KeyDecoder& decoder);
// Gives up a partial sequence whose wait is over: a lone Esc becomes Esc, an
// unfinished escape sequence an unknown extended key.
void expirePending(KeyDecoder& decoder, TimePoint now, std::vector<DecodedKey>& keys);

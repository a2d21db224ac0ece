// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard: the type-ahead of 15 keys that the key decoder fills,
// polling, and the waits that every pause and every "wait for a key" loop is
// made of. All of them read through Platform::readKeyBytes, so a platform
// that cannot show the program holds it in any of them, a poll included,
// and a deadline can pass meanwhile.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/key_decoder.h"
#include "console/platform.h"

struct Console;

inline constexpr std::size_t kTypeAheadCapacity = 15;

struct Keyboard {
  KeyDecoder decoder;
  std::deque<std::string> typeAhead;
};

// The key texts of Esc and Enter, as pollKey gives them.
inline constexpr std::string_view kEscKey{&kEscCode, 1};
inline constexpr std::string_view kEnterKey{&kEnterCode, 1};

// Takes one key from the type-ahead, reading what the terminal has without
// waiting for a key.
std::string pollKey(Console& con);

// Takes the next key, waiting while none has come. A screen that draws the
// same texts again after every poll shows nothing new while it waits, so
// drawing once and then taking the next key is the same as its
// draw-and-poll loop.
std::string nextKey(Console& con);

// Flushes the screen, then blocks until a key waits in the type-ahead (true)
// or the deadline passes (false). No deadline: waits for ever.
bool waitForKey(Console& con, std::optional<TimePoint> deadline);

// Flushes the screen and lets time pass until `deadline`, gathering typed keys
// into the type-ahead without taking any.
void pauseUntil(Console& con, TimePoint deadline);

// Empties the type-ahead and drops whatever the terminal already sent.
void discardTypeAhead(Console& con);

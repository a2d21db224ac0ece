// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program tells its host besides the picture (Platform::expect,
// holdUnsavedWork and announce): each is told once, when it changes, so a
// program that draws the same screen again tells nothing new.
#include <span>
#include <string_view>

#include "console/platform.h"

struct Console;

// While it lives, the keys the program takes are those of `wait`; the wait
// before it holds again after it. Told to the host as the program next
// looks for a key, so a wait that lasts no key's time is never told.
class Awaiting {
 public:
  Awaiting(Console& con, KeyWait wait);
  ~Awaiting();
  Awaiting(const Awaiting&) = delete;
  Awaiting& operator=(const Awaiting&) = delete;
  Awaiting(Awaiting&&) = delete;
  Awaiting& operator=(Awaiting&&) = delete;

 private:
  Console& con_;
  KeyWait before_;
};

// A wait for one of `keys` (key texts).
KeyWait keyFromSet(std::span<const std::string_view> keys);

// Tells the host what the program waits for, when that changed since it was
// last told; the keyboard does so whenever the program looks for a key.
void tellWait(Console& con);

void holdUnsavedWork(Console& con, bool holds);

// `text` in code page 866.
void announce(Console& con, std::string_view text);

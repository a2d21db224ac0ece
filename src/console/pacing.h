// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paced loops. Pass n of a loop ends at a deadline on the monotonic clock, so
// slow drawing does not stretch a loop and a burst of keys is still taken one
// per pass. Passes that could only repeat what the screen already shows are
// not run one by one: the program sleeps until a key comes or the passes are
// over, and resumes at the pass in which the key is read.
#include "console/platform.h"

struct Console;

struct PassTimer {
  Duration step{};
  TimePoint passEnd{};  // the end of the current pass
};

// Pass 1 begins now.
PassTimer startPasses(Console& con, Duration step);

// Ends a pass that did something: waits until its end (gathering keys) and
// begins the next one.
void nextPass(Console& con, PassTimer& timer);

// Ends a pass that saw no key and changed nothing. Sleeps until a key waits or
// until `passesLeft` more passes would have been made, whichever is first.
// Returns how many passes the loop moves on: the key is then read in the
// pass reached; a result greater than `passesLeft` means the loop is over.
long skipIdlePasses(Console& con, PassTimer& timer, long passesLeft);

// After something blocked (a prompt, a message, a child program), the current
// pass ends now instead of in the past.
void restartPassClock(Console& con, PassTimer& timer);

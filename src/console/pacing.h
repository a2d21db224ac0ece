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

// How a sleep through idle passes ended.
struct IdleWake {
  bool keyCame = false;  // false: the passes ran out first, and the loop is over
  long advance = 0;      // with a key: the passes the loop moves on, 0 to passesLeft
};

// Ends a pass that saw no key and changed nothing. Sleeps until a key waits or
// until `passesLeft` more passes would have been made, whichever is first. A
// key that came is read in the pass reached.
IdleWake skipIdlePasses(Console& con, PassTimer& timer, long passesLeft);

// Lets `passes` passes go by from the current one without taking a key, for
// a loop whose passes only draw the same: keys typed meanwhile stay in the
// type-ahead. The next pass then begins.
void holdPasses(Console& con, PassTimer& timer, long passes);

// After something blocked (a prompt, a message, a child program), the current
// pass ends now instead of in the past.
void restartPassClock(Console& con, PassTimer& timer);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game as a browser module plays it: shared by the page's module and the
// benchmark's naive one, which differ only in their platform's waits.
#include "console/browser/browser.h"

// Plays the game on `browser` until the player leaves it, with the guide
// LEXIK run in the same page on F1.
void playVelmor(BrowserPlatform& browser);

// Tells the page the program has ended with `status`, once the platform has
// left the widget as the terminal is left.
void reportProgramEnded(int status);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start-up screens: the maker's Intro, in which two words fade in and out,
// and the TitleScreen, which builds the menu backdrop to three tones.

struct Console;

// A key ends only the phase in which it is read, and is used up.
void runIntro(Console& con);

// Reads no key: keys typed meanwhile wait for the menu.
void runTitleScreen(Console& con);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The transfers between the game's screens and loops that do not return.
// Every screen returns the next one; the program's flow is one loop over it,
// so the alternation of day tick and command loop never nests.
enum class NextScreen {
  MainMenu,
  NewGame,
  DayTickFull,   // clear the screen, draw the frame, run a tick (new game, load)
  DayTickPlain,  // run a tick (after the command loop's 500 passes)
  CommandLoop,
  Options,
  SaveDialog,
  LoadDialog,
  End,
};

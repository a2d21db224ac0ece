// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/program_flow.h"

#include "console/console.h"
#include "console/telling.h"
#include "estate/estate.h"
#include "frontend/dialogs.h"
#include "frontend/intro.h"
#include "frontend/main_menu.h"
#include "screen/command_loop.h"
#include "screen/day_tick.h"
#include "screen/next_screen.h"

namespace {

// Drives the program as a state machine: the start-up screens run once, then runGame hands each
// NextScreen value to runScreen and takes the value returned as the next, until End. The same Game
// goes through the whole loop, so the estate outlasts a visit to the menu and can be saved from
// there.
NextScreen runStartUp(Console& con) {
  clearScreen(con);
  runIntro(con);
  clearScreen(con);
  runTitleScreen(con);
  return NextScreen::MainMenu;
}

// From a new game or a game loaded until the menu or the end, leaving the
// program loses the game; at the menu it is kept to save or play on.
bool holdsAGameInPlay(NextScreen screen) {
  switch (screen) {
    case NextScreen::NewGame:
    case NextScreen::DayTickFull:
    case NextScreen::DayTickPlain:
    case NextScreen::CommandLoop:
      return true;
    case NextScreen::MainMenu:
    case NextScreen::Options:
    case NextScreen::SaveDialog:
    case NextScreen::LoadDialog:
    case NextScreen::End:
      break;
  }
  return false;
}

NextScreen runNewGame(Game& game) {
  // Resets the estate alone; the autosave switch lies beside it in Game and keeps its setting.
  startNewGame(game.estate);
  return NextScreen::DayTickFull;
}

}  // namespace

NextScreen runScreen(Console& con, Game& game, NextScreen screen) {
  switch (screen) {
    case NextScreen::MainMenu:
      return runMainMenu(con);
    case NextScreen::NewGame:
      return runNewGame(game);
    case NextScreen::DayTickFull:
      return runDayTick(con, game, TickEntry::Full);
    case NextScreen::DayTickPlain:
      return runDayTick(con, game, TickEntry::Plain);
    case NextScreen::CommandLoop:
      return runCommandLoop(con, game);
    case NextScreen::Options:
      return runOptionsScreen(con, game);
    case NextScreen::SaveDialog:
      return runSaveDialog(con, game.estate);
    case NextScreen::LoadDialog:
      return runLoadDialog(con, game.estate);
    // End has no screen and maps to itself; runGame stops before passing it.
    case NextScreen::End:
      break;
  }
  return NextScreen::End;
}

void runGame(Console& con, Game& game) {
  for (NextScreen screen = runStartUp(con); screen != NextScreen::End;) {
    // Set before the screen runs, so it holds while that screen waits for keys. A load counts from
    // the turn after LoadDialog, when DayTickFull comes up.
    holdUnsavedWork(con, holdsAGameInPlay(screen));
    screen = runScreen(con, game, screen);
  }
  // End gets no turn of the loop, so the last screen's setting is cleared here.
  holdUnsavedWork(con, false);
}

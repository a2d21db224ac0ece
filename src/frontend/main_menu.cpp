// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/main_menu.h"

#include <array>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/keyboard.h"
#include "console/telling.h"
#include "estate/estate.h"
#include "frontend/menu_backdrop.h"
#include "texts/texts.h"

namespace {

// Draws the main menu and the options screen and turns each key text into the next screen or a
// flipped switch. The menu is drawn once, then keys are looked up in a table until one matches,
// and the matching entry supplies the screen returned. The options screen redraws its texts on
// every round, because Enter changes one of them through the shared Game, and it leaves only on
// Esc.
struct MenuKey {
  std::string_view key;
  NextScreen next;
};

// Compared in this order; the first match acts.
constexpr std::array<MenuKey, 9> kMenuKeys = {{
    {"n", NextScreen::NewGame},
    {"s", NextScreen::SaveDialog},
    {"l", NextScreen::LoadDialog},
    {"o", NextScreen::Options},
    {"N", NextScreen::NewGame},
    {"S", NextScreen::SaveDialog},
    {"L", NextScreen::LoadDialog},
    {"O", NextScreen::Options},
    {kEscKey, NextScreen::End},
}};

constexpr std::array<std::string_view, 5> kMenuLines = {
    // TRANSLATORS: Main menu, row 19 from column 33. Already English: stays as it is.
    // room: 48
    TX("NEW GAME     N"),
    // TRANSLATORS: Main menu, row 20 from column 33. Already English: stays as it is.
    // room: 48
    TX("SAVE GAME    S"),
    // TRANSLATORS: Main menu, row 21 from column 33. Already English: stays as it is.
    // room: 48
    TX("LOAD GAME    L"),
    // TRANSLATORS: Main menu, row 22 from column 33. Already English: stays as it is.
    // room: 48
    TX("OPTIONS      O"),
    // TRANSLATORS: Main menu, row 23 from column 33. Already English: stays as it is.
    // room: 48
    TX("EXIT       ESC"),
};

constexpr Colour kMenuColour = Colour::Yellow;
constexpr int kMenuRow = 19;
constexpr int kMenuColumn = 33;
constexpr Colour kVersionColour = Colour::Magenta;

void drawMainMenu(Console& con) {
  clearScreen(con);
  drawMenuBackdrop(con);
  setColour(con, kVersionColour);
  // TRANSLATORS: Main menu, row 23 from column 1, left of the menu's last line. Already
  // English: stays as it is.
  // room: 31
  printLineAt(con, 23, 1, TX("Version 2.01"));
  setColour(con, kMenuColour);
  for (int i = 0; i < static_cast<int>(kMenuLines.size()); ++i) {
    printLineAt(con, kMenuRow + i, kMenuColumn, kMenuLines[i]);
  }
}

void drawOptions(Console& con, const Game& game) {
  setColour(con, Colour::Yellow);
  // TRANSLATORS: Options screen, row 1 from column 38: its heading.
  // room: 43
  printLineAt(con, 1, 38, TX("ОПЦИИ"));
  // TRANSLATORS: Options screen, row 15 from column 31: the key back to the main menu.
  // room: 50
  printLineAt(con, 15, 31, TX("ESC Выход в МЕНЮ..."));
  // Both value texts are four characters in every language, so one covers
  // the other.
  const std::string_view value = game.autosaveOn == 0 ?
                                                      // TRANSLATORS: Options screen, row 12 from column 46:
                                                      // the autosave is off. Drawn over the text of "on", so
                                                      // both have the same width. width: 4
                                     TX("ВЫКЛ")
                                                      :
                                                      // TRANSLATORS: Options screen, row 12 from column 46:
                                                      // the autosave is on. Drawn over the text of "off", so
                                                      // both have the same width. width: 4
                                     TX("ВКЛ ");
  setColour(con, Colour::LightGreen);
  // TRANSLATORS: Options screen, row 12 from column 31, before the autosave's value at
  // column 46. Already English: stays as it is.
  // room: 14
  printLineAt(con, 12, 31, TX("AUTOSAVE.SAV :"));
  setColour(con, Colour::Red);
  printLineAt(con, 12, 46, value);
}

}  // namespace

NextScreen runMainMenu(Console& con) {
  static const KeyWait kKeys = [] {
    KeyWait wait{KeyWait::Kind::KeyFromSet, {}};
    for (const MenuKey& entry : kMenuKeys) {
      wait.keys.emplace_back(entry.key);
    }
    return wait;
  }();
  const Awaiting awaiting{con, kKeys};
  drawMainMenu(con);
  for (;;) {
    const std::string key = nextKey(con);
    for (const MenuKey& entry : kMenuKeys) {
      if (key == entry.key) {
        return entry.next;
      }
    }
  }
}

NextScreen runOptionsScreen(Console& con, Game& game) {
  static constexpr std::array<std::string_view, 2> kKeys = {kEnterKey, kEscKey};
  const Awaiting awaiting{con, keyFromSet(kKeys)};
  clearScreen(con);
  for (;;) {
    drawOptions(con, game);
    const std::string key = nextKey(con);
    if (key == kEnterKey) {
      game.autosaveOn = game.autosaveOn == 0 ? 1.0f : 0.0f;
    } else if (key == kEscKey) {
      return NextScreen::MainMenu;
    }
  }
}

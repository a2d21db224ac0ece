// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/main_menu.h"

#include <array>
#include <string>
#include <string_view>

#include "console/catalog.h"
#include "console/console.h"
#include "console/keyboard.h"
#include "console/telling.h"
#include "estate/estate.h"
#include "frontend/menu_backdrop.h"
#include "texts/texts.h"

namespace {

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
    "NEW GAME     N"_tx, "SAVE GAME    S"_tx, "LOAD GAME    L"_tx, "OPTIONS      O"_tx, "EXIT       ESC"_tx,
};

constexpr Colour kMenuColour = Colour::Yellow;
constexpr int kMenuRow = 19;
constexpr int kMenuColumn = 33;
constexpr Colour kVersionColour = Colour::Magenta;

void drawMainMenu(Console& con) {
  clearScreen(con);
  drawMenuBackdrop(con);
  setColour(con, kVersionColour);
  printLineAt(con, 23, 1, translated("Version 2.01"_tx));
  setColour(con, kMenuColour);
  for (int i = 0; i < static_cast<int>(kMenuLines.size()); ++i) {
    printLineAt(con, kMenuRow + i, kMenuColumn, translated(kMenuLines[i]));
  }
}

void drawOptions(Console& con, const Game& game) {
  setColour(con, Colour::Yellow);
  printLineAt(con, 1, 38, translated("ОПЦИИ"_tx));
  printLineAt(con, 15, 31, translated("ESC Выход в МЕНЮ..."_tx));
  // Both value texts are four characters in every language, so one covers
  // the other.
  const std::string_view value = game.autosaveOn == 0 ? "ВЫКЛ"_tx : "ВКЛ "_tx;
  setColour(con, Colour::LightGreen);
  printLineAt(con, 12, 31, translated("AUTOSAVE.SAV :"_tx));
  setColour(con, Colour::Red);
  printLineAt(con, 12, 46, translated(value));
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

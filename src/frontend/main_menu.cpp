// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/main_menu.h"

#include <array>
#include <optional>
#include <string_view>

#include "console/console.h"
#include "console/cp866.h"
#include "console/keyboard.h"
#include "estate/estate.h"
#include "frontend/menu_backdrop.h"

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
    {std::string_view(&kEscCode, 1), NextScreen::End},
}};

constexpr std::array<std::string_view, 5> kMenuLines = {
    "NEW GAME     N", "SAVE GAME    S", "LOAD GAME    L", "OPTIONS      O", "EXIT       ESC",
};

constexpr int kMenuColour = 14;
constexpr int kMenuRow = 19;
constexpr int kMenuColumn = 33;
constexpr int kVersionColour = 5;

void drawMainMenu(Console& con) {
  clearScreen(con);
  drawMenuBackdrop(con);
  setColour(con, kVersionColour);
  printLineAt(con, 23, 1, "Version 2.01");
  setColour(con, kMenuColour);
  for (int i = 0; i < static_cast<int>(kMenuLines.size()); ++i) {
    printLineAt(con, kMenuRow + i, kMenuColumn, kMenuLines[i]);
  }
}

void drawOptions(Console& con, const Game& game) {
  setColour(con, 14);
  printLineAt(con, 1, 38, "ОПЦИИ"_cp);
  printLineAt(con, 15, 31, "ESC Выход в МЕНЮ..."_cp);
  // Both value texts are four characters, so one covers the other.
  const std::string_view value = game.autosaveOn == 0 ? "ВЫКЛ"_cp : "ВКЛ "_cp;
  setColour(con, 10);
  printLineAt(con, 12, 31, "AUTOSAVE.SAV :");
  setColour(con, 4);
  printLineAt(con, 12, 46, value);
}

}  // namespace

NextScreen runMainMenu(Console& con) {
  drawMainMenu(con);
  // Nothing on the menu moves while it polls, so waiting for the next key
  // shows the same as polling again at once.
  for (;;) {
    const std::string key = pollKey(con);
    for (const MenuKey& entry : kMenuKeys) {
      if (key == entry.key) {
        return entry.next;
      }
    }
    waitForKey(con, std::nullopt);
  }
}

NextScreen runOptionsScreen(Console& con, Game& game) {
  clearScreen(con);
  for (;;) {
    drawOptions(con, game);
    const std::string key = pollKey(con);
    if (key == std::string_view(&kEnterCode, 1)) {
      game.autosaveOn = game.autosaveOn == 0 ? 1.0f : 0.0f;
    } else if (key == std::string_view(&kEscCode, 1)) {
      return NextScreen::MainMenu;
    } else if (key.empty()) {
      // The texts are drawn again after the wait, as after every poll.
      waitForKey(con, std::nullopt);
    }
  }
}

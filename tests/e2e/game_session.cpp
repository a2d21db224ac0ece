// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/game_session.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace e2e {
namespace {

bool containsPercent(const PtyScreen& screen) {
  return screen.text(15, 20, 8).find('%') != std::string::npos;
}

}  // namespace

PtyOptions frozenClockOptions(std::string_view time, const std::filesystem::path& folder) {
  if (!canFreezeClock()) {
    throw std::runtime_error("the build found no libfaketime to freeze the clock with");
  }
  return PtyOptions{frozenClock(time), folder};
}

PtyScreen startVelmor(const std::filesystem::path& folder, std::string_view time) {
  return PtyScreen(programPath("velmor"), frozenClockOptions(time, folder));
}

bool showsMainMenu(const PtyScreen& screen) { return screen.text(19, 33, 14) == "NEW GAME     N"; }

bool reachMainMenu(PtyScreen& screen) {
  PtyScreen* const one[] = {&screen};
  return reachMainMenu(one);
}

bool reachMainMenu(std::span<PtyScreen* const> screens) {
  // The title draws its frame first, at the top left corner of the backdrop.
  const auto titleShown = [](const PtyScreen& screen) { return screen.glyph(1, 4) == "╔"; };
  // A blank about every 20 ms ends each intro phase early, the shortest
  // lasting 100 ms; one that reaches the title or the menu does nothing.
  const auto slice = std::max(std::chrono::milliseconds(5),
                              std::chrono::milliseconds(20) / static_cast<int>(screens.size()));
  const auto giveUp = std::chrono::steady_clock::now() + scaledDeadline(kLongWait);
  for (;;) {
    bool allShown = true;
    for (PtyScreen* screen : screens) {
      if (titleShown(*screen)) {
        continue;
      }
      allShown = false;
      screen->send(" ");
    }
    if (allShown) {
      break;
    }
    if (std::chrono::steady_clock::now() >= giveUp) {
      return false;
    }
    for (PtyScreen* screen : screens) {
      screen->pumpFor(slice);
    }
  }
  for (PtyScreen* screen : screens) {
    if (!waitUntil(*screen, [&] { return showsMainMenu(*screen); })) {
      return false;
    }
  }
  return true;
}

bool showsGameScreen(const PtyScreen& screen) {
  // The terminal gets an update in the order of the cells, the game draws
  // the fields in its own order: the frame's last row, the first field (the
  // tax) and the last (the price of mercenaries) tell a whole update.
  return screen.text(1, 1, 2) == "╔═" && screen.text(23, 1, 2) == "╚═" && containsPercent(screen) &&
         screen.glyph(8, 54) != " ";
}

bool awaitGameScreen(PtyScreen& screen) {
  return waitUntil(screen, [&] { return showsGameScreen(screen); });
}

bool startNewGame(PtyScreen& screen) {
  screen.send("n");
  return awaitGameScreen(screen);
}

bool escapeToMenu(PtyScreen& screen) {
  screen.send(kEsc);
  return waitUntil(screen, [&] { return showsMainMenu(screen); });
}

}  // namespace e2e

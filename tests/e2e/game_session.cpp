#include "e2e/game_session.h"

#include <stdexcept>
#include <string>

namespace {

constexpr const char* kFakeTimeLibrary = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

bool containsPercent(const PtyScreen& screen) {
  return screen.text(15, 20, 8).find('%') != std::string::npos;
}

}  // namespace

PtyOptions frozenClockOptions(std::string_view time, const std::filesystem::path& folder) {
  if (!std::filesystem::exists(kFakeTimeLibrary)) {
    throw std::runtime_error(std::string("libfaketime is not installed: ") + kFakeTimeLibrary);
  }
  PtyOptions options;
  options.environment = {
      std::string("LD_PRELOAD=") + kFakeTimeLibrary,
      "FAKETIME=" + std::string(time),
      "FAKETIME_DONT_FAKE_MONOTONIC=1",
      "TZ=UTC",
  };
  options.workingDirectory = folder;
  return options;
}

PtyScreen startVelmor(const std::filesystem::path& folder, std::string_view time) {
  return PtyScreen(programPath("velmor"), frozenClockOptions(time, folder));
}

bool showsMainMenu(const PtyScreen& screen) { return screen.text(19, 33, 14) == "NEW GAME     N"; }

bool reachMainMenu(PtyScreen& screen) {
  // The title draws its frame first, at the top left corner of the backdrop.
  // Between two looks the wait reads output for about 20 ms.
  const bool titleShown = waitUntil(screen, [&] {
    if (screen.glyph(1, 4) == "╔") return true;
    screen.send(" ");  // a blank that reaches the title or the menu does nothing
    return false;
  });
  return titleShown && waitUntil(screen, [&] { return showsMainMenu(screen); });
}

bool showsGameScreen(const PtyScreen& screen) {
  return screen.text(1, 1, 2) == "╔═" && screen.text(23, 1, 2) == "╚═" && containsPercent(screen) &&
         screen.glyph(13, 3) != " ";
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

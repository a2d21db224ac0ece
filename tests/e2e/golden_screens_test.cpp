// SPDX-License-Identifier: GPL-3.0-or-later
// The real game on the terminal shows the golden screens of tests/golden, the
// same ones the headless console is held to and the browser edition's page
// must show: every screen from the start to the main menu, and the walk
// through the guide. The terminal may show a screen half drawn between two
// reads, so the golden screens must come in order among those seen.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/game_session.h"
#include "support/golden.h"
#include "support/test_console.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

// The screen in the golden form: 25 rows of glyphs, 25 rows of colours.
std::string goldenForm(const PtyScreen& screen) {
  std::string out;
  for (int row = 1; row <= 25; ++row) out += screen.rowText(row) + "\n";
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const int colour = screen.colour(row, column);
      out += screen.glyph(row, column) == " " ? '.' : colour < 0 ? '?' : "0123456789ABCDEF"[colour];
    }
    out += '\n';
  }
  return out;
}

// Reads output until `done()` holds, keeping each screen that differs from
// the one before.
template <typename Done>
std::vector<std::string> screensUntil(PtyScreen& screen, Done done) {
  std::vector<std::string> seen;
  const auto giveUp = std::chrono::steady_clock::now() + kLongWait;
  while (!done() && std::chrono::steady_clock::now() < giveUp) {
    // Each screen stands far longer than this, until a key or the next phase.
    screen.pumpFor(10ms);
    std::string now = goldenForm(screen);
    if (seen.empty() || seen.back() != now) seen.push_back(std::move(now));
  }
  return seen;
}

// The index in `seen` after the last golden screen, or none when one of them
// is missing.
std::optional<std::size_t> inOrder(const std::vector<std::string>& golden, const std::vector<std::string>& seen,
                                   std::size_t from = 0) {
  std::size_t at = from;
  for (const std::string& screen : golden) {
    while (at < seen.size() && seen[at] != screen) ++at;
    if (at == seen.size()) return std::nullopt;
    ++at;
  }
  return at;
}

TEST(GoldenScreens, TheTerminalShowsTheStartUpAndTheGuidesWalk) {
  TempDir folder;
  PtyScreen screen = startVelmor(folder.path());
  const std::vector<std::string> startUp = goldenScreens("start_up.txt");
  ASSERT_EQ(startUp.size(), 17u);
  const std::vector<std::string> seen = screensUntil(screen, [&] { return goldenForm(screen) == startUp.back(); });
  EXPECT_TRUE(inOrder(startUp, seen).has_value()) << screen.dump();

  ASSERT_TRUE(startNewGame(screen)) << screen.dump();
  const std::vector<std::string> guide = goldenScreens("guide.txt");
  ASSERT_EQ(guide.size(), 13u);
  screen.send(kF1);
  const std::array<std::string_view, 6> topics = {"\x1bOP", "\x1bOQ", "\x1bOR", "\x1bOS", "\x1b[15~", "\x1b[17~"};
  std::vector<std::string> walk;
  const auto collect = [&](const std::string& until) {
    const std::vector<std::string> part = screensUntil(screen, [&] { return goldenForm(screen) == until; });
    walk.insert(walk.end(), part.begin(), part.end());
  };
  collect(guide[0]);
  for (std::size_t i = 0; i < topics.size(); ++i) {
    screen.send(topics[i]);
    collect(guide[1 + 2 * i]);
    screen.send(" ");
    collect(guide[2 + 2 * i]);
  }
  EXPECT_TRUE(inOrder(guide, walk).has_value()) << screen.dump();
  screen.send(kEsc);
  EXPECT_TRUE(awaitGameScreen(screen)) << screen.dump();
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/command_loop.h"

#include <array>
#include <chrono>
#include <string>
#include <string_view>

#include "console/child.h"
#include "console/console.h"
#include "console/cp866.h"
#include "console/keyboard.h"
#include "console/pacing.h"
#include "console/telling.h"
#include "estate/estate.h"
#include "guide/guide.h"
#include "screen/commands.h"
#include "screen/game_screen.h"

namespace {

constexpr long kPassesPerDay = 500;
constexpr Duration kCommandLoopPass = std::chrono::milliseconds(2);  // a day lasts 1 s

// Every character of `keys` is one key text bound to the command; a letter
// is bound in both cases.
struct KeyBinding {
  std::string_view keys;
  Command command;
};

// The frame's own legend as data: per good its buy keys (typed, 10, 1) and
// its sell keys (typed, 10, 1), then the orders of the key panel.
constexpr std::array<KeyBinding, 32> kKeyBindings = {{
    {"Qq", Trade{Good::Potatoes, Deal::BuyTyped}},
    {"Ww", Trade{Good::Potatoes, Deal::BuyTen}},
    {"Ee", Trade{Good::Potatoes, Deal::BuyOne}},
    {"Rr", Trade{Good::Potatoes, Deal::SellTyped}},
    {"Tt", Trade{Good::Potatoes, Deal::SellTen}},
    {"Yy", Trade{Good::Potatoes, Deal::SellOne}},
    {"Aa", Trade{Good::Grain, Deal::BuyTyped}},
    {"Ss", Trade{Good::Grain, Deal::BuyTen}},
    {"Dd", Trade{Good::Grain, Deal::BuyOne}},
    {"Ff", Trade{Good::Grain, Deal::SellTyped}},
    {"Gg", Trade{Good::Grain, Deal::SellTen}},
    {"Hh", Trade{Good::Grain, Deal::SellOne}},
    {"Zz", Trade{Good::Land, Deal::BuyTyped}},
    {"Xx", Trade{Good::Land, Deal::BuyTen}},
    {"Cc", Trade{Good::Land, Deal::BuyOne}},
    {"Vv", Trade{Good::Land, Deal::SellTyped}},
    {"Bb", Trade{Good::Land, Deal::SellTen}},
    {"Nn", Trade{Good::Land, Deal::SellOne}},
    {"Uu", Trade{Good::Slaves, Deal::BuyTyped}},
    {"Mm", Trade{Good::Slaves, Deal::BuyTen}},
    {"Ii", Trade{Good::Slaves, Deal::BuyOne}},
    {"Oo", Trade{Good::Slaves, Deal::SellTyped}},
    {"Ll", Trade{Good::Slaves, Deal::SellTen}},
    {"Pp", Trade{Good::Slaves, Deal::SellOne}},
    {"Jj", Trade{Good::Mercenaries, Deal::BuyTyped}},
    {"Kk", Trade{Good::Mercenaries, Deal::BuyOne}},
    {"1", Order::PlantPotatoes},
    {"2", Order::PlantGrain},
    {"3", Order::DismissWarrior},
    {"4", Order::DismissWarriors},
    {"5", Order::Campaign},
    {"6", Order::StepTaxRate},
}};

// The command bound to a key text; an extended key (two characters) matches
// none.
const Command* boundCommand(std::string_view key) {
  if (key.size() != 1) {
    return nullptr;
  }
  for (const KeyBinding& binding : kKeyBindings) {
    if (binding.keys.find(key[0]) != std::string_view::npos) {
      return &binding.command;
    }
  }
  return nullptr;
}

bool isGuideKey(std::string_view key) { return key.size() >= 2 && key[1] == scan::kF1; }

// The keys the loop acts on: the bound ones, Esc and the guide's.
KeyWait commandKeys() {
  KeyWait wait{KeyWait::Kind::KeyFromSet, {}};
  for (const KeyBinding& binding : kKeyBindings) {
    for (const char key : binding.keys) {
      wait.keys.emplace_back(1, key);
    }
  }
  wait.keys.emplace_back(kEscKey);
  wait.keys.push_back(extendedKey(scan::kF1));
  return wait;
}

}  // namespace

NextScreen runCommandLoop(Console& con, Game& game) {
  Estate& estate = game.estate;
  static const KeyWait kCommandKeys = commandKeys();
  const Awaiting awaiting{con, kCommandKeys};
  drawFrame(con);
  PassTimer timer = startPasses(con, kCommandLoopPass);
  long pass = 1;
  while (pass <= kPassesPerDay) {
    // The commands read the unplanted land of the pass's start.
    const float free = freeLand(estate);
    drawLiveFields(con, estate);
    const std::string key = pollKey(con);
    if (key.empty()) {
      // Nothing can change until a key comes: sleep through the idle passes.
      const IdleWake wake = skipIdlePasses(con, timer, kPassesPerDay - pass);
      if (!wake.keyCame) {
        break;
      }
      pass += wake.advance;
      continue;
    }
    if (key == kEscKey) {
      return NextScreen::MainMenu;
    }
    if (const Command* command = boundCommand(key)) {
      carryOutCommand(con, estate, *command, free);
      // Kept as is: the tax key changes one field only, so it alone leaves the
      // frame as it is; a narrower percentage can leave a stray digit until
      // the next redraw. The live fields below show the new rate at once.
      if (*command != Command{Order::StepTaxRate}) {
        drawFrame(con);
      }
    }
    if (isGuideKey(key)) {
      runChild(con, kGuideCommand);
      drawFrame(con);
    }
    // The next pass draws these same values; drawing them now shows the
    // command's effect at once instead of a pass later. After pass 500 the
    // day tick follows with the fields as the command left them.
    if (pass < kPassesPerDay) {
      drawLiveFields(con, estate);
    }
    // A prompt, a message or the guide held the pass; it ends now.
    restartPassClock(con, timer);
    nextPass(con, timer);
    ++pass;
  }
  return NextScreen::DayTickPlain;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "soak/soak_player.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "console/arith.h"
#include "console/console.h"
#include "console/error.h"
#include "console/headless.h"
#include "console/number_text.h"
#include "console/text_file.h"
#include "estate/estate.h"
#include "estate/saved_game.h"
#include "frontend/program_flow.h"
#include "screen/game_screen.h"
#include "support/test_console.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::size_t kViolationsKept = 20;
constexpr int kFrameRows = 23;
constexpr long kDaysPerYear = 364;
constexpr std::string_view kSaveName = "soak.sav";

// The player: keys for the command loop at random moments, answers to the
// estate messages, the revolt and the death screen, and amounts typed at
// the prompts. It goes by what a player knows: whether a line is being typed
// (the cursor mark shows), whether a message stands in the message area, and
// whether the game waits for a key. Its keys reach the game through the
// headless platform's script and virtual clock.
class SoakPlatform final : public Platform {
 public:
  enum class Phase { DayTick, CommandLoop };

  SoakPlatform(std::uint32_t seed, const Console& con, const Game& game, SoakFigures& figures)
      : random_(seed), con_(con), game_(game), figures_(figures) {}

  Phase phase = Phase::DayTick;
  // A wild player also types huge amounts, which end a game in "Overflow"
  // before long; the others play for years.
  bool wild = false;

  void present(const Grid&, const ScreenCursor&) override {}

  std::string readKeyBytes(std::optional<Duration> timeout) override {
    const bool poll = timeout && *timeout == Duration::zero();
    const bool typing = con_.mark != CursorMark::Hidden;
    // A sequence still being completed gets nothing new before its wait ends.
    const bool partial = !con_.keyboard.decoder.pending.empty();
    // A message stands in the message area until Esc; the player answers it
    // when it waits, and presses no command key meanwhile.
    const bool message = cellAt(con_, 12, 47).code != ' ';
    const bool playing = phase == Phase::CommandLoop && !typing && !partial;
    if (playing && poll) {
      checkFrame(message);
    }
    // New keys only once the last ones are all taken, so that none lands
    // where it was not meant for (a command key in the prompt it opens).
    if (keys_.scriptDone() && !partial && con_.keyboard.typeAhead.empty()) {
      if (typing) {
        keys_.type(amountLine());
        ++figures_.typedLines;
      } else if (!timeout) {
        keys_.type(answer());
      } else if (playing && !message) {
        // One draw after the other, in the same order whatever order a
        // compiler evaluates arguments in, so the same seed plays the same.
        const Duration delay = nextKeyDelay();
        keys_.type(commandKey(), delay);
      }
    }
    return keys_.readKeyBytes(timeout);
  }

  TimePoint now() override { return keys_.now(); }

  // The time of day runs with the virtual clock, so every re-seed differs.
  TimeOfDay timeOfDay() override {
    const long hundredths = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(keys_.now().time_since_epoch()).count() / 10 %
        (24L * 60 * 60 * 100));
    return TimeOfDay{static_cast<int>(hundredths / 360000), static_cast<int>(hundredths / 6000 % 60),
                     static_cast<int>(hundredths / 100 % 60), static_cast<int>(hundredths % 100)};
  }

  void startTone(int, Duration) override { ++figures_.tones; }
  void stopTone() override {}
  void bell() override {}
  ChildOutcome runChild(const std::string&) override {
    ++figures_.guideRuns;
    return ChildOutcome{};
  }
  std::error_code keepFiles() override { return {}; }

  void violation(const std::string& what) {
    ++figures_.violations;
    if (figures_.firstViolations.size() < kViolationsKept) {
      figures_.firstViolations.push_back("day " + std::to_string(figures_.days) + ": " + what);
    }
  }

 private:
  unsigned below(unsigned n) { return static_cast<unsigned>(random_() % n); }

  Duration nextKeyDelay() {
    // Longer than a lone Esc waits, so no key joins the one before.
    std::exponential_distribution<double> gap(1.0 / 150.0);
    return 45ms +
           std::chrono::duration_cast<Duration>(std::chrono::duration<double, std::milli>(gap(random_)));
  }

  std::string commandKey() {
    static constexpr std::string_view kTrades = "QWERTYASDFGHZXCVBNUMIOLPJK";
    static constexpr std::array<std::string_view, 8> kNoise = {
        "\x1b[A", "\x1b[D", "\x1bOQ", "\x1b[15~", "\xd0\xb4", "\xd0\x96", "\x7f", "\t",
    };
    ++figures_.commands;
    const unsigned share = below(100);
    if (share < 60) {
      const char key = kTrades[below(static_cast<unsigned>(kTrades.size()))];
      return std::string(1, below(2) == 0 ? key : static_cast<char>(key - 'A' + 'a'));
    }
    if (share < 85) {
      return std::string(1, static_cast<char>('1' + below(6)));
    }
    if (share < 88) {
      return "\x1bOP";  // F1: the guide
    }
    if (share < 89) {
      return "\x1b";  // Esc: to the menu
    }
    return std::string(kNoise[below(static_cast<unsigned>(kNoise.size()))]);
  }

  // Esc ends a message; the revolt takes "y" or (seldom) "n"; any key ends
  // the death screen.
  std::string answer() {
    const unsigned share = below(100);
    if (share < 70) {
      return "\x1b";
    }
    if (share < 90) {
      if (rowText(con_, 17).find("(y/n)?") != std::string::npos) {
        ++figures_.revoltsSettled;
      }
      return "y";
    }
    if (share < 92) {
      return "n";
    }
    return std::string(1, static_cast<char>('a' + below(26)));
  }

  // One typed line and Enter, at most 15 keys so that the keyboard buffer
  // holds it all: amounts of every kind, sometimes edited, sometimes not a
  // number at all.
  std::string amountLine() {
    const unsigned share = below(100);
    std::string line;
    if (share < 40) {
      line = std::to_string(below(21));
    } else if (share < 50) {
      line = std::to_string(below(100001));
    } else if (share < 60) {
      line = std::to_string(-1 - static_cast<int>(below(50)));
    } else if (share < 70) {
      static constexpr std::array<std::string_view, 6> kFractions = {"2.5",    ".75", "-0.5",
                                                                     "1.25E1", "0.1", "&H1F"};
      line = kFractions[below(static_cast<unsigned>(kFractions.size()))];
    } else if (share < 73) {
      static constexpr std::array<std::string_view, 6> kHuge = {"1e30",    "3e38", "-1e30",
                                                                "-3.4e38", "1E20", "-1E15"};
      static constexpr std::array<std::string_view, 3> kLarge = {"1e6", "-2e5", "12345678"};
      line = wild ? kHuge[below(static_cast<unsigned>(kHuge.size()))]
                  : kLarge[below(static_cast<unsigned>(kLarge.size()))];
    } else if (share < 78) {
      line = "1E39";  // "Overflow", then typed again
    } else if (share < 85) {
      static constexpr std::array<std::string_view, 4> kGarbage = {"abc", "12,5", "5x", "--1"};
      line = kGarbage[below(static_cast<unsigned>(kGarbage.size()))];
    } else if (share < 90) {
      line = "";
    } else {
      // 12, Backspace, 3, Home, Ins, 1 (inserted), End, Left, Del: 113.
      line =
          "12\x7f"
          "3\x1b[H\x1b[2~1\x1b[F\x1b[D\x1b[3~";
    }
    line += '\r';
    return line;
  }

  // At a pass's poll the screen is the game frame just drawn, with the live
  // fields of the Estate printed over it; a message shown over it keeps
  // only its own area out of the comparison.
  void checkFrame(bool message) {
    ++figures_.frameChecks;
    Console fresh;  // drawn only, never shown
    drawFrame(fresh);
    drawLiveFields(fresh, game_.estate);
    for (int row = 1; row <= kFrameRows; ++row) {
      for (int column = 1; column <= kColumns; ++column) {
        const bool inMessageArea = (row == 12 && column >= 47 && column < kColumns) ||
                                   (row >= 14 && row <= 18 && column >= 30 && column < kColumns);
        if (message && inMessageArea) {
          continue;
        }
        const Cell& shown = cellAt(con_, row, column);
        const Cell& expected = cellAt(fresh, row, column);
        if (shown.code != expected.code || (shown.code != ' ' && shown.colour != expected.colour)) {
          violation("the screen differs from a fresh frame at row " + std::to_string(row) + ", column " +
                    std::to_string(column) + ":\n" + screenText(con_));
          return;
        }
      }
    }
  }

  std::mt19937 random_;
  const Console& con_;
  const Game& game_;
  SoakFigures& figures_;
  HeadlessPlatform keys_;  // the script of keys and the virtual clock
};

bool isWhole(float value) { return std::nearbyint(value) == value; }

// Adds the bytes of the saved game `name` to the digest.
void digestSavedGame(SoakFigures& figures, std::string_view name) {
  std::ifstream in(fileSystemName(name), std::ios::binary);
  for (char c; in.get(c);) {
    figures.savedGamesDigest = (figures.savedGamesDigest ^ static_cast<std::uint8_t>(c)) * 1099511628211u;
  }
}

class Soak {
 public:
  Soak(const SoakOptions& options, SoakFigures& figures)
      : options_(options), figures_(figures), platform_(options.seed, con_, game_, figures) {
    con_.platform = &platform_;
  }

  void run() {
    const long days = options_.years * kDaysPerYear;
    NextScreen next = NextScreen::NewGame;
    while (figures_.days < days) {
      try {
        next = step(next);
      } catch (const RuntimeError& error) {
        abandonFiles(con_);
        if (error.message == kOverflow) {
          ++figures_.overflows;
        } else {
          platform_.violation("the report \"" + error.message + "\" in line " +
                              std::to_string(error.site.line));
        }
        next = NextScreen::NewGame;
      } catch (const BreakKey&) {
        platform_.violation("the break key, which the player never types");
        next = NextScreen::NewGame;
      } catch (const ScriptExhausted&) {
        platform_.violation("a wait for a key that the player was not given");
        next = NextScreen::NewGame;
      }
    }
    writeSavedGame(con_, game_.estate, kSaveName);
    digestSavedGame(figures_, kSaveName);
  }

 private:
  // The program flow's own screens, with the soak's bookkeeping around them.
  // The soak does not play the menu: from it, the player saves and loads.
  NextScreen step(NextScreen next) {
    switch (next) {
      case NextScreen::NewGame:
        game_.autosaveOn = static_cast<float>(figures_.games % 2);
        platform_.wild = figures_.games % 3 == 2;
        ticksThisGame_ = 0;
        ++figures_.games;
        return runScreen(con_, game_, next);
      case NextScreen::DayTickFull:
      case NextScreen::DayTickPlain: {
        platform_.phase = SoakPlatform::Phase::DayTick;
        const NextScreen after = runScreen(con_, game_, next);
        ++ticksThisGame_;
        ++figures_.days;
        figures_.longestGame = std::max(figures_.longestGame, ticksThisGame_);
        if (after == NextScreen::MainMenu) {
          ++figures_.deaths;
          return NextScreen::NewGame;
        }
        checkDay();
        return after;
      }
      case NextScreen::CommandLoop: {
        platform_.phase = SoakPlatform::Phase::CommandLoop;
        const NextScreen after = runScreen(con_, game_, next);
        if (after == NextScreen::MainMenu) {
          return saveAndLoad();
        }
        return after;
      }
      default:
        platform_.violation("the game went to a screen the soak does not play");
        return NextScreen::NewGame;
    }
  }

  // From the menu the player saves the game and loads it again, the one way
  // back into play; the load holds each value as its number text reads.
  NextScreen saveAndLoad() {
    ++figures_.menuVisits;
    const Estate before = game_.estate;
    writeSavedGame(con_, game_.estate, kSaveName);
    digestSavedGame(figures_, kSaveName);
    Estate loaded;
    readSavedGame(con_, loaded, kSaveName);
    for (float Estate::*field : kPersistedFields) {
      if (loaded.*field != convertNumberLine(numberText(before.*field)).value) {
        platform_.violation("a saved value came back as " + numberText(loaded.*field) + " for " +
                            numberText(before.*field));
      }
    }
    game_.estate = loaded;
    return NextScreen::DayTickFull;
  }

  void checkDay() {
    const Estate& e = game_.estate;
    const long t = ticksThisGame_ - 1;
    const float day = static_cast<float>(t % 7 + 1);
    const float week = static_cast<float>(t / 7 % 52 + 1);
    const long wholeYears = t / kDaysPerYear;
    const float year = static_cast<float>(1 + wholeYears);
    if (e.day != day || e.week != week || e.year != year) {
      platform_.violation("the calendar shows year " + numberText(e.year) + "week " + numberText(e.week) +
                          "day " + numberText(e.day) + "on tick " + std::to_string(ticksThisGame_) +
                          " of the game");
    }
    const float free = arith::toSingle(static_cast<long double>(e.land) - e.grainPlanted - e.potatoesPlanted);
    if (freeLand(e) != free) {
      platform_.violation("free land " + numberText(freeLand(e)) + "is not " + numberText(free));
    }
    for (const float price :
         {e.pricePotatoes, e.priceGrain, e.priceSlaves, e.priceMercenaries, e.priceLand}) {
      if (price < 5 || price > 50000 || !isWhole(price)) {
        platform_.violation("a price of " + numberText(price));
      }
    }
    if (e.day == 1) {
      checkWeek();
    }
  }

  // After a weekly step: the new stocks, the folder, and the autosave.
  void checkWeek() {
    ++figures_.weeks;
    const Estate& e = game_.estate;
    for (const float stock : {e.stockPotatoes, e.stockGrain, e.stockSlaves, e.stockLand}) {
      if (stock < 0 || stock > 10000 || !isWhole(stock)) {
        platform_.violation("a stock of " + numberText(stock));
      }
    }
    if (e.stockMercenaries < 0 || e.stockMercenaries > 5000 || !isWhole(e.stockMercenaries)) {
      platform_.violation("a stock of " + numberText(e.stockMercenaries) + "mercenaries");
    }
    for (const auto& entry : fs::directory_iterator(fs::current_path())) {
      const std::string name = entry.path().filename().string();
      if (name != "AUTOSAVE.SAV" && name != "SOAK.SAV") {
        platform_.violation("a file left behind: " + name);
      }
    }
    if (game_.autosaveOn == 1) {
      checkAutosave();
    }
  }

  // The autosave holds the week's first day with its new market, before
  // the tick's year turn.
  void checkAutosave() {
    ++figures_.autosavesChecked;
    digestSavedGame(figures_, kAutosaveName);
    const Estate& e = game_.estate;
    Estate saved;
    readSavedGame(con_, saved, kAutosaveName);
    const bool sameWeek = saved.week == e.week && saved.year == e.year;
    const bool beforeTheYearTurn = saved.week == 53 && e.week == 1 && saved.year + 1 == e.year;
    if (saved.day != 1 || !(sameWeek || beforeTheYearTurn)) {
      platform_.violation("the autosave holds week " + numberText(saved.week) + "of year " +
                          numberText(saved.year));
    }
    if (saved.pricePotatoes != e.pricePotatoes || saved.priceLand != e.priceLand) {
      platform_.violation("the autosave holds another market");
    }
  }

  SoakOptions options_;
  SoakFigures& figures_;
  Console con_;
  Game game_;
  SoakPlatform platform_;
  long ticksThisGame_ = 0;
};

}  // namespace

SoakFigures runSoak(const SoakOptions& options) {
  // On a memory file system where there is one: the weekly scratch file costs
  // little there.
  const TempDir folder(fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path());
  SoakFigures figures;
  Soak(options, figures).run();
  return figures;
}

std::string describe(const SoakFigures& f) {
  std::ostringstream out;
  out << "years played      " << f.years() << "\n"
      << "days              " << f.days << "\n"
      << "weekly steps      " << f.weeks << "\n"
      << "games             " << f.games << " (the longest " << f.longestGame << " days)\n"
      << "command keys      " << f.commands << "\n"
      << "typed lines       " << f.typedLines << "\n"
      << "guide runs        " << f.guideRuns << "\n"
      << "menu visits       " << f.menuVisits << " (each a save and a load)\n"
      << "autosaves checked " << f.autosavesChecked << "\n"
      << "revolts settled   " << f.revoltsSettled << "\n"
      << "deaths            " << f.deaths << "\n"
      << "Overflow reports  " << f.overflows << "\n"
      << "frames checked    " << f.frameChecks << "\n"
      << "tones             " << f.tones << "\n"
      << "violations        " << f.violations << "\n";
  for (const std::string& v : f.firstViolations) {
    out << "  " << v << "\n";
  }
  return out.str();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Every screen of the game and its guide, drawn by the screens' own code on
// the headless console in each language: the game frame, the intro, the
// title, the menu, the options, the dialogs, every estate message, the
// revolt and its end, every prompt, the guide's menu and pages. A
// translation's screens keep every box-drawing cell where the source
// language has it, differ from the source only in the zones where its texts
// stand, and show no Cyrillic letter; each language's screens show every
// text of the catalog whole on one row, or says it to a host that speaks for
// the screen. The estate messages are golden screens too
// (tests/golden/messages.txt and en/messages.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/catalog.h"
#include "console/console.h"
#include "console/cp866.h"
#include "console/headless.h"
#include "estate/day_rules.h"
#include "estate/estate.h"
#include "estate/events.h"
#include "estate/trade_or_order.h"
#include "frontend/dialogs.h"
#include "frontend/intro.h"
#include "frontend/main_menu.h"
#include "guide/guide.h"
#include "screen/commands.h"
#include "screen/day_tick.h"
#include "screen/game_screen.h"
#include "support/day_roll.h"
#include "support/glyph_kinds.h"
#include "support/golden.h"
#include "support/language_choice.h"
#include "support/test_console.h"
#include "texts/catalog_rooms.h"
#include "texts/texts.h"

namespace {

using namespace std::chrono_literals;

const std::string kEsc = "\x1b";
constexpr float kNoEvent = 100;

// Columns `first` to `last` of a row, where a screen's texts stand.
struct Zone {
  int row;
  int first;
  int last;
};

std::vector<Zone> operator+(std::vector<Zone> zones, const std::vector<Zone>& more) {
  zones.insert(zones.end(), more.begin(), more.end());
  return zones;
}

// The game frame's captions, each with the blanks around it up to the room of
// the number beside it, a border or another caption; the numbers' rooms and
// the message area lie outside them and must stay as they are. A caption of
// the estate's column may take the blanks of its row that the widest number
// (14 cells from column 2) leaves.
const std::vector<Zone> kFrameZones = {
    {2, 2, 5},    {2, 11, 16},  {2, 21, 24},  {2, 29, 79},  // calendar; market heading
    {4, 16, 27},  {5, 16, 27},  {6, 16, 27},  {7, 16, 27},  {8, 16, 27},
    {9, 16, 27},  {10, 16, 27}, {11, 16, 27}, {12, 16, 27}, {13, 16, 27},  // the estate's captions
    {4, 29, 39},  {5, 29, 39},  {6, 29, 39},  {7, 29, 39},  {8, 29, 39},   // the goods
    {4, 60, 79},  {5, 60, 79},  {6, 60, 79},  {7, 60, 79},  {8, 60, 79},   // their keys
    {10, 29, 79}, {12, 29, 45},                                            // legend; subject's caption
    {15, 2, 19},  {16, 2, 27},  {17, 2, 27},  {18, 2, 27},  {19, 2, 27},
    {20, 2, 27},  {21, 2, 27},  {22, 2, 27},  // the key panel
    {20, 29, 79}, {22, 29, 79},               // the guide's key; the reminder
};

// The subject and the five rows of the message area, inside its borders.
const std::vector<Zone> kMessageZones = {
    {12, 47, 79}, {14, 30, 79}, {15, 30, 79}, {16, 30, 79}, {17, 30, 79}, {18, 30, 79},
};

// What a scene does on the console, with keys typed on its platform.
using Play = std::function<void(Console&, HeadlessPlatform&)>;

struct Scene {
  std::string name;
  std::vector<Zone> zones;
  Play play;
  bool golden = false;  // one of the screens of tests/golden/messages.txt
};

// A new game as its first day shows it: the market drawn, week 1, day 1.
Estate newGame() {
  Estate estate;
  startNewGame(estate);
  Generator generator;
  redrawMarket(generator, estate);
  advanceWeek(estate);
  return estate;
}

// An estate grown to numbers of five to seven digits, as wide as the source
// language's messages still fit beside.
Estate grown() {
  Estate estate = newGame();
  estate.coins = 1234567;
  estate.land = 76543;
  estate.slaves = 23456;
  estate.warriors = 8765;
  estate.inhabitants = 19999;
  estate.potatoes = 54321;
  estate.grain = 43210;
  estate.potatoesPlanted = 3210;
  estate.grainPlanted = 2109;
  return estate;
}

// One day tick from its full entry that draws `roll`, with a key typed for
// each wait of its messages.
void tick(Console& con, HeadlessPlatform& platform, const Estate& estate, float roll,
          std::initializer_list<std::string> keys) {
  Game game;
  game.estate = estate;
  ASSERT_TRUE(arrangeDayRoll(platform, con, game.estate, roll)) << "no clock gives roll " << roll;
  for (const std::string& key : keys) {
    platform.type(key, 100ms);
  }
  runDayTick(con, game, TickEntry::Full);
}

// A command of the game screen carried out over the frame and the fields.
void command(Console& con, HeadlessPlatform& platform, const Estate& shown, const Command& what,
             const std::string& keys) {
  Estate estate = shown;
  drawFrame(con);
  drawLiveFields(con, estate);
  platform.type(keys, 100ms);
  carryOutCommand(con, estate, what, freeLand(estate));
}

Estate with(Estate estate, float taxRate, float armyOnCampaign = 0) {
  estate.taxRate = taxRate;
  estate.armyOnCampaign = armyOnCampaign;
  return estate;
}

// The messages, the revolt and the prompts over the game screen of `estate`.
std::vector<Scene> gameScenes(const std::string& of, const Estate& estate, bool golden) {
  const std::vector<Zone> zones = kFrameZones + kMessageZones;
  Estate taxWeek = estate;
  taxWeek.week = 3;
  taxWeek.day = 7;
  std::vector<Scene> scenes = {
      {"the tax of " + of, zones,
       [=](Console& con, HeadlessPlatform& platform) { tick(con, platform, taxWeek, kNoEvent, {kEsc}); }},
      {"the people's opinions of " + of, zones,
       [=](Console& con, HeadlessPlatform& platform) {
         for (const float rate : {0.0f, 0.2f, 0.5f, 0.8f}) {
           tick(con, platform, with(estate, rate), 1, {kEsc});
         }
       }},
      {"the revolt accepted and refused in " + of, zones,
       [=](Console& con, HeadlessPlatform& platform) {
         tick(con, platform, with(estate, 0.8f), 2, {"y"});
         tick(con, platform, with(estate, 0.8f), 2, {"n", " "});
       }},
      {"the chance events of " + of, zones,
       [=](Console& con, HeadlessPlatform& platform) {
         for (int roll = 3; roll <= 10; ++roll) {
           tick(con, platform, with(estate, 0, 1), static_cast<float>(roll), {kEsc});
         }
       }},
      {"the campaign under way in " + of, zones,
       [=](Console& con, HeadlessPlatform& platform) {
         command(con, platform, with(estate, 0.5f, 1), Order::Campaign, kEsc);
       }},
      {"the prompts over " + of, zones,
       [=](Console& con, HeadlessPlatform& platform) {
         for (const Good good : {Good::Potatoes, Good::Grain, Good::Land, Good::Slaves, Good::Mercenaries}) {
           command(con, platform, estate, Trade{good, Deal::BuyTyped}, "2\r");
         }
         for (const Order order : {Order::PlantPotatoes, Order::PlantGrain, Order::DismissWarriors}) {
           command(con, platform, estate, order, "2\r");
         }
       }},
  };
  for (Scene& scene : scenes) {
    scene.golden = golden;
  }
  // What is said, on no screen of its own.
  scenes.push_back({"the trades and orders done and refused in " + of, zones,
                    [=](Console& con, HeadlessPlatform& platform) {
                      const auto said = [&](const Estate& shown, const Command& what) {
                        Estate changed = shown;
                        drawFrame(con);
                        drawLiveFields(con, changed);
                        carryOutCommand(con, changed, what, freeLand(changed));
                      };
                      Estate none = estate;
                      none.coins = 0;
                      none.potatoes = 0;
                      none.stockGrain = 0;
                      none.slaves = 0;
                      none.inhabitants = 0;
                      none.grainHarvestWeek = 5;
                      for (const Command& what : std::initializer_list<Command>{
                               Trade{Good::Potatoes, Deal::BuyOne}, Trade{Good::Potatoes, Deal::SellOne},
                               Order::Campaign, Order::StepTaxRate, Order::DismissWarrior}) {
                        said(estate, what);
                      }
                      for (const Command& what : std::initializer_list<Command>{
                               Trade{Good::Potatoes, Deal::BuyOne}, Trade{Good::Potatoes, Deal::SellOne},
                               Order::PlantGrain}) {
                        said(none, what);
                      }
                      none.coins = 1000;
                      said(none, Trade{Good::Grain, Deal::BuyOne});
                      none.potatoes = 10;
                      platform.type("2\r", 100ms);
                      said(none, Order::PlantPotatoes);
                      none.land = none.potatoesPlanted + none.grainPlanted;
                      said(none, Trade{Good::Land, Deal::SellOne});
                    },
                    false});
  return scenes;
}

std::vector<Scene> everyScene() {
  std::vector<Scene> scenes = {
      {"the game frame", kFrameZones, [](Console& con, HeadlessPlatform&) { drawFrame(con); }},
      {"the game screen of a new game and of a grown estate", kFrameZones,
       [](Console& con, HeadlessPlatform&) {
         for (const Estate& estate : {newGame(), grown()}) {
           drawFrame(con);
           drawLiveFields(con, estate);
           flush(con);
         }
       }},
      {"the intro", {{12, 34, 80}}, [](Console& con, HeadlessPlatform&) { runIntro(con); }},
      {"the title",
       {{17, 38, 80}, {23, 1, 31}},
       [](Console& con, HeadlessPlatform&) { runTitleScreen(con); }},
      {"the main menu",
       {{17, 38, 80}, {19, 33, 80}, {20, 33, 80}, {21, 33, 80}, {22, 33, 80}, {23, 33, 80}, {23, 1, 31}},
       [](Console& con, HeadlessPlatform& platform) {
         platform.type("n", 100ms);
         runMainMenu(con);
       }},
      {"the options, off and on",
       {{1, 38, 80}, {12, 31, 44}, {12, 46, 49}, {15, 31, 80}},
       [](Console& con, HeadlessPlatform& platform) {
         for (const char* key : {"\r", "\r", "\x1b"}) {
           platform.type(key, 100ms);
         }
         Game game;
         runOptionsScreen(con, game);
       }},
      {"the save and load dialogs",
       {{3, 33, 80}, {12, 1, 80}, {13, 1, 80}},
       [](Console& con, HeadlessPlatform& platform) {
         Estate estate = newGame();
         platform.type("trip\r", 100ms);
         runSaveDialog(con, estate);
         platform.type("trip\r", 100ms);
         runLoadDialog(con, estate);
       }},
      {"the guide's menu",
       {{1, 1, 80}, {5, 11, 80}, {6, 11, 80}, {7, 11, 80}, {8, 11, 80}, {9, 11, 80}, {10, 11, 80}},
       [](Console& con, HeadlessPlatform& platform) {
         platform.type(kEsc, 100ms);
         runGuide(con);
       }},
  };
  std::vector<Zone> pageZones = {{1, 1, 80}};
  for (int row = 3; row <= 23; ++row) {
    pageZones.push_back({row, 1, 80});
  }
  scenes.push_back({"the guide's pages", pageZones, [](Console& con, HeadlessPlatform& platform) {
                      for (const GuideTopic& topic : kGuideTopics) {
                        platform.type(" ", 100ms);
                        showGuideTopic(con, topic);
                      }
                    }});
  // The texts after a count in the form of a count of one, which the draws
  // of the other scenes do not give.
  scenes.push_back({"counts of one", kFrameZones + kMessageZones, [](Console& con, HeadlessPlatform&) {
                      DayDraws draws;
                      draws.captivesTaken = draws.treasureFound = draws.plagueDeaths = draws.epidemicDeaths =
                          1;
                      for (const ChanceEvent event : {ChanceEvent::Captives, ChanceEvent::Treasure,
                                                      ChanceEvent::Plague, ChanceEvent::Epidemic}) {
                        const EventReport report = reportOf(event, draws);
                        drawFrame(con);
                        drawMessageBox(con, report.subject, {{{report.before, report.amount, report.after}}});
                        flush(con);
                      }
                      for (const TickMessage& message : {taxMessage(1), revoltMessage(1)}) {
                        drawFrame(con);
                        drawMessageBox(con, message.subject, message.lines);
                        flush(con);
                      }
                    }});
  for (const std::vector<Scene>& more :
       {gameScenes("a new game", newGame(), true), gameScenes("a grown estate", grown(), false)}) {
    scenes.insert(scenes.end(), more.begin(), more.end());
  }
  return scenes;
}

// Every screen the scene presents, in `language` (none: the source), and
// into `said` what it announces.
std::vector<Grid> screensOf(const Scene& scene, const Language* language,
                            std::vector<std::string>* said = nullptr) {
  std::optional<LanguageChoice> choice;
  if (language != nullptr) {
    choice.emplace(*language);
  }
  RecordingPlatform platform;
  Console con;
  con.platform = &platform;
  scene.play(con, platform);
  flush(con);
  EXPECT_TRUE(platform.scriptDone()) << scene.name << ": keys left over";
  if (said != nullptr) {
    said->insert(said->end(), platform.announcements.begin(), platform.announcements.end());
  }
  return platform.screens;
}

const Cell& cell(const Grid& grid, int row, int column) { return grid[(row - 1) * kColumns + column - 1]; }

bool inZones(const std::vector<Zone>& zones, int row, int column) {
  for (const Zone& zone : zones) {
    if (zone.row == row && column >= zone.first && column <= zone.last) {
      return true;
    }
  }
  return false;
}

std::string glyphs(const Grid& grid, int row) {
  std::string codes;
  for (int column = 1; column <= kColumns; ++column) {
    codes += static_cast<char>(cell(grid, row, column).code);
  }
  return cp866::toUtf8(codes);
}

// Where a translated screen leaves the source's frame or zones: none when it
// keeps them.
std::optional<std::string> departure(const Grid& source, const Grid& translated,
                                     const std::vector<Zone>& zones) {
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const Cell& was = cell(source, row, column);
      const Cell& is = cell(translated, row, column);
      const bool box = isBoxDrawing(was.code) || isBoxDrawing(is.code);
      if (box ? is.code != was.code : is != was && !inZones(zones, row, column)) {
        return "row " + std::to_string(row) + " column " + std::to_string(column) +
               (box ? " (a frame cell)" : "") + ":\n  source     |" + glyphs(source, row) +
               "|\n  translated |" + glyphs(translated, row) + "|";
      }
    }
  }
  return std::nullopt;
}

std::vector<const Language*> everyLanguage() {
  std::vector<const Language*> all = {nullptr};
  for (const Language& language : languages().subspan(1)) {
    all.push_back(&language);
  }
  return all;
}

std::string codeOf(const Language* language) {
  return language == nullptr ? std::string(languages()[0].code) : std::string(language->code);
}

// Whether a line of a text stands whole on one row of a screen; its blanks may
// show whatever was drawn over them (the reminder over the frame's row 22).
bool showsWhole(const std::vector<Grid>& screens, std::string_view line) {
  const int length = static_cast<int>(line.size());
  for (const Grid& grid : screens) {
    for (int row = 1; row <= kRows; ++row) {
      for (int start = 1; start + length - 1 <= kColumns; ++start) {
        bool all = true;
        for (int i = 0; i < length && all; ++i) {
          const auto code = static_cast<std::uint8_t>(line[static_cast<std::size_t>(i)]);
          all = code == ' ' || cell(grid, row, start + i).code == code;
        }
        if (all) {
          return true;
        }
      }
    }
  }
  return false;
}

struct EveryScreen : ::testing::Test {
  TempDir folder;  // for the scratch file of the weekly step and the saved game
};

TEST_F(EveryScreen, KeepsTheFrameAndItsTextsInTheirZonesInEveryLanguage) {
  for (const Scene& scene : everyScene()) {
    const std::vector<Grid> source = screensOf(scene, nullptr);
    ASSERT_FALSE(source.empty()) << scene.name;
    for (const Language& language : languages().subspan(1)) {
      SCOPED_TRACE(std::string(language.code) + ", " + scene.name);
      const std::vector<Grid> translated = screensOf(scene, &language);
      ASSERT_EQ(translated.size(), source.size()) << "another number of screens";
      for (std::size_t i = 0; i < source.size(); ++i) {
        if (const std::optional<std::string> where = departure(source[i], translated[i], scene.zones)) {
          ADD_FAILURE() << "screen " << i + 1 << " leaves the source's frame or zones at " << *where;
        }
        for (int row = 1; row <= kRows; ++row) {
          for (int column = 1; column <= kColumns; ++column) {
            if (isCyrillic(cell(translated[i], row, column).code)) {
              ADD_FAILURE() << "screen " << i + 1 << " row " << row << " column " << column
                            << " shows a Cyrillic letter:\n  |" << glyphs(translated[i], row) << "|";
              column = kColumns;
              row = kRows;
            }
          }
        }
      }
    }
  }
}

TEST_F(EveryScreen, ShowEveryTextOfTheCatalogWholeInEveryLanguage) {
  const std::vector<Scene> scenes = everyScene();
  for (const Language* language : everyLanguage()) {
    std::vector<Grid> screens;
    std::vector<std::string> said;
    for (const Scene& scene : scenes) {
      const std::vector<Grid> shown = screensOf(scene, language, &said);
      screens.insert(screens.end(), shown.begin(), shown.end());
    }
    const auto isSaid = [&](std::string_view line) {
      return std::any_of(said.begin(), said.end(), [&](const std::string& sentence) {
        return sentence.find(line) != std::string::npos;
      });
    };
    for (std::size_t i = 0; i < catalogRooms().size(); ++i) {
      const CatalogRoom& room = catalogRooms()[i];
      std::vector<std::string_view> forms = {sourceText(room.source)};
      if (language != nullptr) {
        const Translation& entry = language->translations[i];
        forms.assign(entry.forms.begin(), entry.forms.end());
        if (forms.empty()) {
          forms.push_back(entry.text);
        }
      }
      for (const std::string_view form : forms) {
        for (const std::string_view line : textLines(form)) {
          EXPECT_TRUE(line.empty() || showsWhole(screens, line) || isSaid(line))
              << codeOf(language) << ": \"" << cp866::toUtf8(line)
              << "\" shows whole on no screen and is never said; " << room.place;
        }
      }
    }
    for (const std::string& sentence : said) {
      EXPECT_TRUE(language == nullptr ||
                  std::none_of(sentence.begin(), sentence.end(),
                               [](char code) { return isCyrillic(static_cast<std::uint8_t>(code)); }))
          << codeOf(language) << " says \"" << cp866::toUtf8(sentence) << "\"";
    }
  }
}

TEST_F(EveryScreen, TheMessagesOfANewGameAreTheGoldenOnesInEveryLanguage) {
  for (const Language* language : everyLanguage()) {
    std::vector<Grid> screens;
    for (const Scene& scene : everyScene()) {
      if (scene.golden) {
        const std::vector<Grid> shown = screensOf(scene, language);
        screens.insert(screens.end(), shown.begin(), shown.end());
      }
    }
    const std::string name = (language == nullptr ? "" : codeOf(language) + "/") + "messages.txt";
    const std::string shown = goldenDump(screens);
    EXPECT_EQ(shown, goldenFile(name, shown)) << name;
  }
}

}  // namespace

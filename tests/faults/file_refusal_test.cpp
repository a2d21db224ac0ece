// SPDX-License-Identifier: GPL-3.0-or-later
// Files the game may not write or read where it wants to: a read-only folder,
// a saved-game name that is a folder, a folder in the name that does not
// exist, and the weekly file work (scratch-file pause and autosave) refused.
// Each ends in its report on the screen, as the program's top level shows it,
// and changes nothing else: not the folder, not the game in memory.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "console/error.h"
#include "console/fatal.h"
#include "estate/estate.h"
#include "estate/saved_game.h"
#include "faults/fault_support.h"
#include "frontend/dialogs.h"
#include "frontend/program_flow.h"
#include "screen/day_tick.h"
#include "support/test_console.h"

namespace {

namespace fs = std::filesystem;

enum class Setup { Nothing, ReadOnlyFolder, SaveIsAFolder, AutosaveIsAFolder, ReadOnlyAutosave };
enum class Action { Save, Load, WeeklyStep };

struct Refusal {
  const char* name;
  Setup setup;
  Action action;
  const char* typed;  // the name typed in a dialog
  std::string_view report;
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

// The same bits in every field: a value that compares equal but is not the
// one held (0 for -0) counts as a change.
bool sameEstate(const Estate& a, const Estate& b) {
  for (float Estate::*field : kPersistedFields) {
    if (std::bit_cast<std::uint32_t>(a.*field) != std::bit_cast<std::uint32_t>(b.*field)) {
      return false;
    }
  }
  return true;
}

class FileRefused : public ::testing::TestWithParam<Refusal> {
 protected:
  TempDir folder;
  TestConsole tc;
  Game game;
  std::unique_ptr<ReadOnlyMount> readOnly;

  void SetUp() override {
    // A game in progress, saved and autosaved before.
    startNewGame(game.estate);
    game.estate.coins = 4321;
    game.autosaveOn = 1;
    writeSavedGame(tc.con, game.estate, "game.sav");
    writeSavedGame(tc.con, game.estate, kAutosaveName);
    game.estate.coins = 999;

    switch (GetParam().setup) {
      case Setup::Nothing:
        break;
      case Setup::ReadOnlyFolder:
        readOnly = std::make_unique<ReadOnlyMount>(folder.path());
        break;
      case Setup::SaveIsAFolder:
        fs::remove(folder.path() / "GAME.SAV");
        fs::create_directory(folder.path() / "GAME.SAV");
        folder.write("GAME.SAV/INSIDE", "kept");
        break;
      case Setup::AutosaveIsAFolder:
        fs::remove(folder.path() / "AUTOSAVE.SAV");
        fs::create_directory(folder.path() / "AUTOSAVE.SAV");
        break;
      case Setup::ReadOnlyAutosave:
        readOnly = std::make_unique<ReadOnlyMount>(folder.path() / "AUTOSAVE.SAV");
        break;
    }
    if (readOnly && !readOnly->failure().empty()) {
      GTEST_SKIP() << "root ignores permission bits, and no read-only mount could be made: "
                   << readOnly->failure();
    }
  }

  // The action run as the program runs its body, the report's key typed
  // well after the keys it discards.
  void run(const Refusal& refusal) {
    tc.platform.type(std::string(refusal.typed) + "\r");
    tc.platform.type(" ", std::chrono::seconds(1));
    tc.con.moduleName = kGameModuleName;
    runToEnd(tc.con, [&] {
      switch (refusal.action) {
        case Action::Save:
          runSaveDialog(tc.con, game.estate);
          break;
        case Action::Load:
          runLoadDialog(tc.con, game.estate);
          break;
        case Action::WeeklyStep:
          runDayTick(tc.con, game, TickEntry::Full);
          break;
      }
      ADD_FAILURE() << "no report";
    });
  }

  bool screenShows(std::string_view text) const { return screenText(tc.con).find(text) != std::string::npos; }
};

TEST_P(FileRefused, ReportsAndChangesNothingElse) {
  const Refusal refusal = GetParam();
  const FolderContent before = folderContent(folder.path());
  const Estate estateBefore = game.estate;

  run(refusal);

  const std::string reportLine = std::string(refusal.report) + " in line ";
  EXPECT_TRUE(screenShows(reportLine)) << screenText(tc.con);
  EXPECT_TRUE(screenShows("of module VELMOR3  at address ")) << screenText(tc.con);
  EXPECT_TRUE(screenShows("Hit any key to return to system")) << screenText(tc.con);
  EXPECT_TRUE(tc.platform.scriptDone()) << "the report did not wait for its key";
  EXPECT_EQ(tc.con.file.mode, TextFile::Mode::Closed);
  EXPECT_EQ(folderContent(folder.path()), before);
  // The load never got to a value; a save never touches the game. The weekly
  // step has moved the calendar and the market before the file work, which
  // is the game's own doing.
  if (refusal.action != Action::WeeklyStep) {
    EXPECT_TRUE(sameEstate(game.estate, estateBefore));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, FileRefused,
    ::testing::Values(
        Refusal{"SaveIntoAReadOnlyFolder", Setup::ReadOnlyFolder, Action::Save, "game", kPathFileAccessError},
        Refusal{"SaveNewIntoAReadOnlyFolder", Setup::ReadOnlyFolder, Action::Save, "other",
                kPathFileAccessError},
        Refusal{"SaveUnderAFolderName", Setup::SaveIsAFolder, Action::Save, "game", kPathFileAccessError},
        Refusal{"SaveIntoAMissingFolder", Setup::Nothing, Action::Save, "nodir/g", kPathNotFound},
        Refusal{"LoadFromAMissingFolder", Setup::Nothing, Action::Load, "nodir/g", kPathNotFound},
        Refusal{"LoadAFolder", Setup::SaveIsAFolder, Action::Load, "game", kPathFileAccessError},
        Refusal{"LoadAMissingFile", Setup::Nothing, Action::Load, "none", kFileNotFound},
        Refusal{"ScratchPauseInAReadOnlyFolder", Setup::ReadOnlyFolder, Action::WeeklyStep, "",
                kPathFileAccessError},
        Refusal{"AutosaveOverAReadOnlyFile", Setup::ReadOnlyAutosave, Action::WeeklyStep, "",
                kPathFileAccessError},
        Refusal{"AutosaveUnderAFolderName", Setup::AutosaveIsAFolder, Action::WeeklyStep, "",
                kPathFileAccessError}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

}  // namespace

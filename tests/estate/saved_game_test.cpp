// SPDX-License-Identifier: GPL-3.0-or-later
#include "estate/saved_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/console.h"
#include "console/error.h"
#include "console/text_file.h"
#include "estate/estate.h"
#include "support/estate_fixture.h"
#include "support/test_console.h"

namespace {

// Checks a saved game in both directions: the exact bytes a save puts on disk, and the estate
// values that come back from files written by a save or by hand. Saves and loads get a bare name
// such as "game.sav", while direct access through the TempDir goes by the name onDisk returns, so
// both reach the same file. kPersistedFields sets the order of values in the file and drives the
// field-by-field comparisons. The last test covers the scratch file instead, which must be gone
// after each pause.
std::string onDisk(std::string_view name) { return fileSystemName(name); }

TEST(SavedGameFile, TwentySixZerosMakeOneLineOf343CharactersAndCrLf) {
  TempDir dir;
  TestConsole t;
  writeSavedGame(t.con, Estate{}, "empty.sav");

  // Each ·0· fills its 14-column zone with 11 blanks; the 8-bit column
  // counter wraps in the blanks after the 19th, so the 20th gets 1.
  std::string expected;
  for (int k = 1; k <= 26; ++k) {
    expected += " 0 ";
    if (k < 26) {
      // Nineteen zones end at column 266, which the counter holds as 10; the three characters of
      // the 20th value bring it to 13, one short of the next zone at 14.
      expected += std::string(k == 20 ? 1 : 11, ' ');
    }
  }
  expected += "\r\n";
  // 26 values of 3 characters, 24 gaps of 11, one gap of 1, and the line end: 78 + 264 + 1 + 2 =
  // 345.
  ASSERT_EQ(expected.size(), 345u);
  EXPECT_EQ(dir.read(onDisk("empty.sav")), expected);
}

TEST(SavedGameFile, ValuesStartAtTheirPrintZones) {
  TempDir dir;
  TestConsole t;
  Estate estate;
  startNewGame(estate);
  writeSavedGame(t.con, estate, "new.sav");
  const std::string line = dir.read(onDisk("new.sav"));
  EXPECT_EQ(line.substr(0, 42),
            " 100 " + std::string(9, ' ') + " 10 " + std::string(10, ' ') + " 10 " + std::string(10, ' '));
  EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line only";
  // The last value gets no zone padding, only its own trailing blank before the line end.
  EXPECT_EQ(line.substr(line.size() - 5), " 0 \r\n");
}

TEST(SavedGameFile, ValuesComeBackAsWrittenToSevenDigits) {
  TempDir dir;
  TestConsole t;
  Estate saved = variedEstate();
  // A float holds 12345678 exactly, so the digit lost below comes from the seven-digit text and
  // not from the assignment.
  saved.land = 12345678;
  saved.grain = 0.25f;
  writeSavedGame(t.con, saved, "game.sav");
  const std::string line = dir.read(onDisk("game.sav"));
  EXPECT_NE(line.find(" 1.234568E+07 "), std::string::npos);
  EXPECT_NE(line.find("-37 "), std::string::npos);
  EXPECT_NE(line.find(" .5 "), std::string::npos);

  Estate loaded;
  readSavedGame(t.con, loaded, "game.sav");
  for (std::size_t i = 0; i < kPersistedFields.size(); ++i) {
    // Position 1 is land, which returns as 1.234568E+07, that is 12345680; the other fields must
    // match exactly.
    const float expected = i == 1 ? 12345680.0f : saved.*kPersistedFields[i];
    EXPECT_EQ(loaded.*kPersistedFields[i], expected) << "position " << i + 1;
  }
  EXPECT_EQ(t.con.file.mode, TextFile::Mode::Closed);
}

TEST(SavedGameFile, AnyBlanksCommasOrLineEndsBetweenValuesLoadTheSame) {
  TempDir dir;
  TestConsole t;
  std::string perLine, commas, spaced;
  for (int i = 1; i <= 26; ++i) {
    // Multiples of 7 differ at every position, so a skipped or doubled value shows up as a
    // mismatch.
    perLine += std::to_string(i * 7) + "\r\n";
    commas += std::to_string(i * 7) + (i < 26 ? "," : "\r\n");
    spaced += "   " + std::to_string(i * 7);
  }
  spaced += " 999 888\r\n";  // text after the 26th number is never read
  dir.write(onDisk("lines.sav"), perLine);
  dir.write(onDisk("commas.sav"), commas);
  dir.write(onDisk("spaced.sav"), spaced);
  for (const char* name : {"lines.sav", "commas.sav", "spaced.sav"}) {
    Estate loaded;
    readSavedGame(t.con, loaded, name);
    int i = 0;
    for (float Estate::*field : kPersistedFields) {
      EXPECT_EQ(loaded.*field, ++i * 7) << name << " " << i;
    }
  }
}

TEST(SavedGameFile, AShortFileFailsAfterTheFieldsItHeld) {
  TempDir dir;
  TestConsole t;
  dir.write(onDisk("short.sav"), " 5  6  7 \r\n");
  Estate estate = variedEstate();
  try {
    readSavedGame(t.con, estate, "short.sav");
    FAIL() << "a short file must fail";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.message, kInputPastEnd);
  }
  // Loading fills the caller's estate in place, one field at a time, and a failure does not roll
  // back the values already read.
  EXPECT_EQ(estate.coins, 5);
  EXPECT_EQ(estate.land, 6);
  EXPECT_EQ(estate.slaves, 7);
  // Every field after them keeps what it held.
  const Estate before = variedEstate();
  for (std::size_t i = 3; i < kPersistedFields.size(); ++i) {
    EXPECT_EQ(estate.*kPersistedFields[i], before.*kPersistedFields[i]) << "field " << i + 1;
  }
  abandonFiles(t.con);
}

TEST(SavedGameFile, AMissingFileIsNotFound) {
  TempDir dir;
  TestConsole t;
  Estate estate;
  try {
    readSavedGame(t.con, estate, "nothing.sav");
    FAIL() << "a missing file must fail";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.message, kFileNotFound);
  }
}

TEST(SavedGameFile, SavingAgainReplacesTheWholeFile) {
  TempDir dir;
  TestConsole t;
  writeSavedGame(t.con, variedEstate(), "twice.sav");
  writeSavedGame(t.con, Estate{}, "twice.sav");
  writeSavedGame(t.con, Estate{}, "once.sav");
  // A file saved only once is the reference: any remainder of the longer-lived name's first save
  // would make the two differ.
  EXPECT_EQ(dir.read(onDisk("twice.sav")), dir.read(onDisk("once.sav")));
}

TEST(ScratchFilePause, LeavesNoFileBehindAndRemovesAnOldOne) {
  TempDir dir;
  TestConsole t;
  dir.write(onDisk("gruz.dll"), "old content");
  scratchFilePause(t.con);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  // The first call met an old file; this one starts in an empty folder, so the pause must also
  // work with nothing to remove.
  scratchFilePause(t.con);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  EXPECT_EQ(t.con.file.mode, TextFile::Mode::Closed);
}

}  // namespace

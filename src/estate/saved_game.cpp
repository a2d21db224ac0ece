// SPDX-License-Identifier: GPL-3.0-or-later
#include "estate/saved_game.h"

#include "console/console.h"
#include "console/text_file.h"
#include "estate/estate.h"

namespace {

constexpr std::string_view kScratchName = "gruz.dll";
constexpr int kScratchLines = 5000;

}  // namespace

// Writer and reader both walk kPersistedFields and the file holds no field names, so reordering
// that list would put the values of existing saves into the wrong fields.
void writeSavedGame(Console& con, const Estate& estate, std::string_view fileName) {
  openForWriting(con, fileName);
  for (std::size_t i = 0; i < kPersistedFields.size(); ++i) {
    const bool last = i + 1 == kPersistedFields.size();
    // Only the last value ends the line, which keeps all the values on one.
    writeNumber(con, estate.*kPersistedFields[i], last ? PrintEnding::LineEnd : PrintEnding::NextZone);
  }
  closeAllFiles(con);
}

void readSavedGame(Console& con, Estate& estate, std::string_view fileName) {
  openForReading(con, fileName);
  for (float Estate::*field : kPersistedFields) {
    estate.*field = readNumber(con);
  }
  closeAllFiles(con);
}

void scratchFilePause(Console& con) {
  openForWriting(con, kScratchName);
  for (int i = 1; i <= kScratchLines; ++i) {
    writeText(con, kScratchName, PrintEnding::NextZone);
    writeNumber(con, static_cast<float>(i), PrintEnding::LineEnd);
  }
  // The file is closed before it is deleted by name.
  closeAllFiles(con);
  deleteFile(con, kScratchName);
}

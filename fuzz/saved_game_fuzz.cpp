// SPDX-License-Identifier: GPL-3.0-or-later
// The saved-game reader on arbitrary file bytes, in a folder of its own.
//
// Properties checked on every input, beside no crash and no undefined
// behaviour:
// - reading ends in a loaded Estate or in one of the two reports a file's
//   content can cause, "Input past end of file" and "Overflow";
// - a loaded Estate holds 26 finite values, none below the normal range;
// - after either end, file number 1 is closed (the report's way out closes it)
//   and the folder holds nothing but the file itself;
// - a loaded Estate saved again gives one line of number texts and CR LF;
//   loaded back, each value is its number text read (7 significant digits);
//   and from that load on, saving and loading change nothing: the values
//   and the file's bytes stay as they are.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/console.h"
#include "console/error.h"
#include "console/headless.h"
#include "console/number_text.h"
#include "console/text_file.h"
#include "estate/estate.h"
#include "estate/saved_game.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kName = "fuzz.sav";  // FUZZ.SAV on the disk
constexpr const char* kStoredName = "FUZZ.SAV";

[[noreturn]] void fail(const char* what) {
  static_cast<void>(std::fprintf(stderr, "property broken: %s\n", what));
  std::abort();
}

void check(bool holds, const char* what) {
  if (!holds) {
    fail(what);
  }
}

std::string readWhole(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool onlyTheFileIsThere() {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(fs::current_path())) {
    if (entry.path().filename() != kStoredName) {
      return false;
    }
    ++count;
  }
  return count <= 1;
}

void checkWrittenLine(const std::string& line) {
  check(line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0, "the line does not end in CR LF");
  check(line.find_first_not_of(" 0123456789.-+E", 0) == line.size() - 2,
        "a character outside the number texts");
}

void checkLoaded(const Estate& estate) {
  for (float Estate::*field : kPersistedFields) {
    const float value = estate.*field;
    check(std::isfinite(value), "a loaded value that is not finite");
    check(value == 0.0f || std::fabs(value) >= FLT_MIN, "a loaded value below the normal range");
  }
}

// The fuzzer's own folder, where it keeps its corpus, and the one the saved
// games are read in (file names are upper-cased, so a plain name is used
// from inside the folder).
fs::path gFuzzerFolder;
fs::path gGamesFolder;

// The games' folder as the current folder for one input.
struct InGamesFolder {
  InGamesFolder() { fs::current_path(gGamesFolder); }
  ~InGamesFolder() { fs::current_path(gFuzzerFolder); }
};

void removeGamesFolder() {
  std::error_code ignored;
  fs::remove_all(gGamesFolder, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A tmpfs keeps the many writes and renames cheap where there is one.
  const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string folder = (base / "velmor-fuzz-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    std::perror("velmor-fuzz folder");
    std::abort();
  }
  gFuzzerFolder = fs::current_path();
  gGamesFolder = folder;
  // Without room to register it, the folder stays behind: only a nuisance.
  static_cast<void>(std::atexit(removeGamesFolder));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const InGamesFolder inside;
  std::ofstream(kStoredName, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  HeadlessPlatform platform;
  Console con;
  con.platform = &platform;
  Estate estate;
  try {
    readSavedGame(con, estate, kName);
  } catch (const RuntimeError& error) {
    check(error.message == kInputPastEnd || error.message == kOverflow, "a report no file content can cause");
    abandonFiles(con);
    check(con.file.mode == TextFile::Mode::Closed, "file number 1 stays open after a report");
    check(onlyTheFileIsThere(), "reading left something in the folder");
    return 0;
  }
  check(con.file.mode == TextFile::Mode::Closed, "file number 1 stays open after a load");
  checkLoaded(estate);

  writeSavedGame(con, estate, kName);
  checkWrittenLine(readWhole(kStoredName));
  Estate again;
  readSavedGame(con, again, kName);
  for (float Estate::*field : kPersistedFields) {
    check(again.*field == convertNumberLine(numberText(estate.*field)).value,
          "a saved value loads back as other than its number text");
  }
  writeSavedGame(con, again, kName);
  const std::string settled = readWhole(kStoredName);
  Estate third;
  readSavedGame(con, third, kName);
  for (float Estate::*field : kPersistedFields) {
    check(third.*field == again.*field, "a value changes on a second save and load");
  }
  writeSavedGame(con, third, kName);
  check(readWhole(kStoredName) == settled, "a third save writes other bytes than the second");
  check(onlyTheFileIsThere(), "saving left something in the folder");
  return 0;
}

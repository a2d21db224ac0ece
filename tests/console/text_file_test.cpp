// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <ios>
#include <memory>
#include <set>
#include <string>

#include "console/cp866.h"
#include "console/error.h"
#include "console/text_file.h"
#include "support/read_only_mount.h"
#include "support/test_console.h"

namespace {

namespace fs = std::filesystem;

// Runs the console's text-file functions on real files in a temporary folder and checks the bytes,
// names and modes that end up on disk. The calls share one open file, held in `con.file`, so a
// test has to close or abandon it before it opens another. Written text is checked after
// `closeAllFiles`, the step at which a new file takes the old one's place or a failure to write it
// comes out. Failing calls go through this helper, which hands back the raised `RuntimeError` so
// that its message, and in one test its call site, can be compared. If nothing is raised, it
// records a test failure and returns an empty error.
RuntimeError errorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RuntimeError& error) {
    return error;
  }
  ADD_FAILURE() << "no error was raised";
  return {};
}

// Lists the direct entries of the folder, subfolders included, without descending into them. The
// set makes comparisons independent of the order in which the directory iterator delivers names,
// which is unspecified.
std::set<std::string> filesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// A resource limit for the life of the object.
class ScopedLimit {
 public:
  ScopedLimit(int resource, rlim_t soft) : resource_(resource) {
    getrlimit(resource_, &saved_);
    rlimit limit = saved_;
    // Only the soft limit is lowered. The hard limit stays as saved, so the destructor can raise
    // the soft one again without special rights.
    limit.rlim_cur = soft;
    setrlimit(resource_, &limit);
  }
  ~ScopedLimit() { setrlimit(resource_, &saved_); }
  ScopedLimit(const ScopedLimit&) = delete;
  ScopedLimit& operator=(const ScopedLimit&) = delete;

 private:
  int resource_;
  rlimit saved_{};
};

// Each test gets a new fixture, hence its own folder and a console with no file open. `con` is
// bound to a member of `t`, so it must be declared after it.
struct TextFiles : ::testing::Test {
  TempDir dir;
  TestConsole t;
  Console& con = t.con;

  // Runs one whole cycle of open, write and close, then returns the bytes on disk. `name` must
  // already be in upper case, because the console upper-cases Latin letters while `dir.read` takes
  // the name as it stands.
  std::string written(const std::function<void()>& writes, const std::string& name = "OUT.TXT") {
    openForWriting(con, name);
    writes();
    closeAllFiles(con);
    return dir.read(name);
  }
};

TEST_F(TextFiles, NextZonePadsToTheFourteenColumnZones) {
  // A number is written with a blank on either side, so " 100 " takes 5 columns and needs 9 blanks
  // to reach column 14, while " 10 " takes 4 and needs 10.
  EXPECT_EQ(written([&] {
              writeNumber(con, 100.0f, PrintEnding::NextZone);
              writeNumber(con, 10.0f, PrintEnding::NextZone);
            }),
            " 100 " + std::string(9, ' ') + " 10 " + std::string(10, ' '));
  EXPECT_EQ(written([&] {
              writeText(con, "gruz.dll", PrintEnding::NextZone);
              writeNumber(con, 1.0f, PrintEnding::LineEnd);
            }),
            "gruz.dll      "
            " 1 \r\n");
  // An item that ends on a zone boundary is followed by a whole zone; a
  // line end starts the count again.
  EXPECT_EQ(written([&] {
              // The 14 letters fill the first zone exactly, so 14 blanks follow and "x" lands in
              // the third zone. After the line end "y" counts as column 1 and gets 13 blanks.
              writeText(con, "abcdefghijklmn", PrintEnding::NextZone);
              writeText(con, "x", PrintEnding::LineEnd);
              writeText(con, "y", PrintEnding::NextZone);
            }),
            "abcdefghijklmn" + std::string(14, ' ') + "x\r\ny" + std::string(13, ' '));
}

TEST_F(TextFiles, TheColumnCounterCountsPrintableCodesOnly) {
  // `blanks` is 14 less the columns counted: "ab\ncd" counts 4 and gets 10, and "ab\rcd" counts
  // only the "cd" after the return and gets 12. The second text is split in two literals because
  // "c" would otherwise be read as a further hex digit of \x1f.
  const struct {
    std::string text;
    std::size_t blanks;
  } cases[] = {
      {"ab\ncd", 10},  // a line feed does not count
      {"ab\x01\x1f"
       "c",
       11},                           // nor do other control codes
      {std::string("Налоги"_cp), 8},  // code page 866 letters do
      {"ab\rcd", 12},                 // a carriage return starts the count again
  };
  for (const auto& c : cases) {
    EXPECT_EQ(written([&] { writeText(con, c.text, PrintEnding::NextZone); }),
              c.text + std::string(c.blanks, ' '))
        << cp866::toUtf8(c.text);
  }
}

TEST_F(TextFiles, TwentySixZerosWrapTheEightBitCounter) {
  // Each " 0 " takes 3 columns and 11 blanks, so 19 items bring the count to 266, which an
  // eight-bit counter holds as 10. Item 20 then ends at 13 and needs a single blank to reach 14,
  // after which the zones are regular again.
  const std::string line = written([&] {
    for (int i = 1; i <= 25; ++i) {
      writeNumber(con, 0.0f, PrintEnding::NextZone);
    }
    writeNumber(con, 0.0f, PrintEnding::LineEnd);
  });
  // 19 items of 14 make 266, item 20 adds 4, items 21 to 25 add 70 and the last zero 3, giving
  // 343. The other 2 are the carriage return and line feed.
  ASSERT_EQ(line.size(), 343u + 2u);
  std::string expected;
  for (int i = 1; i <= 26; ++i) {
    expected += " 0 ";
    expected += i == 26 ? "\r\n" : std::string(i == 20 ? 1 : 11, ' ');
  }
  EXPECT_EQ(line, expected);
}

TEST_F(TextFiles, TheScratchFileReachesItsKnownLength) {
  // The old file is longer than the new content, so any tail left over from it would show in the
  // size checked below.
  dir.write("GRUZ.DLL", std::string(200000, 'z'));  // an old one is emptied and reused
  openForWriting(con, "gruz.dll");
  for (int i = 1; i <= 5000; ++i) {
    writeText(con, "gruz.dll", PrintEnding::NextZone);
    writeNumber(con, static_cast<float>(i), PrintEnding::LineEnd);
  }
  closeAllFiles(con);
  // Each line has 14 columns for the name, 2 blanks around the number and 2 line-end bytes, so
  // 5000 lines take 90000. The digits of 1 to 5000 add 9 + 180 + 2700 + 16004 = 18893.
  EXPECT_EQ(fs::file_size(dir.path() / "GRUZ.DLL"), 108893u);
  deleteFile(con, "gruz.dll");
  EXPECT_TRUE(filesIn(dir.path()).empty());
}

TEST_F(TextFiles, LatinLettersInNamesAreUpperCased) {
  EXPECT_EQ(fileSystemName("Autosave.sav"), "AUTOSAVE.SAV");
  EXPECT_EQ(fileSystemName("sub/My game1.sav"), "SUB/MY GAME1.SAV");

  openForWriting(con, "x.sav");
  writeNumber(con, 42.0f, PrintEnding::LineEnd);
  closeAllFiles(con);
  EXPECT_EQ(filesIn(dir.path()), std::set<std::string>{"X.SAV"});
  openForReading(con, "X.sav");
  EXPECT_EQ(readNumber(con), 42.0f);
  closeAllFiles(con);
}

TEST_F(TextFiles, NamesAreStoredInUtf8AndFoundAgainByTheSameTypedName) {
  struct Case {
    std::string_view typed;  // code page 866, as the line input gives it
    std::string onDisk;      // UTF-8
    std::string_view again;  // another typing that reaches the same file
  };
  const Case cases[] = {
      {"тест.sav"_cp, "тест.SAV", "тест.SAV"_cp},
      {"Игра 1.sav"_cp, "Игра 1.SAV", "Игра 1.SAV"_cp},
      {"ёж№.sav"_cp, "ёж№.SAV", "ёж№.Sav"_cp},
      {"box╬░.sav"_cp, "BOX╬░.SAV", "BoX╬░.sav"_cp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.onDisk);
    EXPECT_EQ(fileSystemName(c.typed), c.onDisk);
    openForWriting(con, c.typed);
    // The typed name doubles as content, which shows that only the name is converted to UTF-8 and
    // the text is written byte for byte.
    writeText(con, c.typed, PrintEnding::LineEnd);  // contents stay code page 866
    closeAllFiles(con);
    EXPECT_EQ(filesIn(dir.path()), std::set<std::string>{c.onDisk});
    EXPECT_EQ(dir.read(c.onDisk), std::string(c.typed) + "\r\n");
    openForReading(con, c.again);
    // Opening for reading already puts the whole content in `con.file.data`, so no read call is
    // needed before comparing.
    EXPECT_EQ(con.file.data, std::string(c.typed) + "\r\n");
    closeAllFiles(con);
    deleteFile(con, c.again);
    EXPECT_TRUE(filesIn(dir.path()).empty());
  }
  // Cyrillic letters are not upper-cased: another case is another file.
  dir.write("тест.SAV", "x");
  // The extension is upper-cased to match the file on disk, so the case of the Cyrillic letters is
  // the only difference left.
  EXPECT_EQ(errorOf([&] { openForReading(con, "ТЕСТ.sav"_cp); }).message, kFileNotFound);
  // A folder in the name is converted the same way.
  fs::create_directory(dir.path() / "ПАПКА");
  dir.write("ПАПКА/ф.SAV", "y");
  openForReading(con, "ПАПКА/ф.sav"_cp);
  EXPECT_EQ(con.file.data, "y");
  closeAllFiles(con);
}

TEST_F(TextFiles, PatternsMatchNamesReadBackFromUtf8) {
  for (const char* name : {"тест.SAV", "тост.SAV", "тесто.SAV", "日本.SAV", "T.SAV"}) {
    dir.write(name, "x");
  }
  deleteFile(con, "т?ст.sav"_cp);  // "?" is one letter, though two bytes on disk
  EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{"тесто.SAV", "日本.SAV", "T.SAV"}));
  deleteFile(con, "*.sav");
  // A name that no code page 866 text spells is none of the game's files.
  EXPECT_EQ(filesIn(dir.path()), std::set<std::string>{"日本.SAV"});
}

TEST_F(TextFiles, WritingReplacesTheOldFileWholeAndKeepsItsMode) {
  dir.write("GAME.SAV", "an older and much longer content\r\n");
  // This mode differs from the usual 0644 of a newly created file, so finding it again after the
  // write shows that it was carried over.
  chmod((dir.path() / "GAME.SAV").c_str(), 0640);
  openForWriting(con, "game.sav");
  closeAllFiles(con);  // nothing written: the file is emptied all the same
  EXPECT_EQ(dir.read("GAME.SAV"), "");
  EXPECT_EQ(fs::status(dir.path() / "GAME.SAV").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(filesIn(dir.path()), std::set<std::string>{"GAME.SAV"});
  closeAllFiles(con);  // with nothing open it does nothing
}

TEST_F(TextFiles, WritingThroughALinkReplacesTheFileItPointsAt) {
  fs::create_directory(dir.path() / "REAL");
  dir.write("REAL/T.SAV", "old");
  fs::create_symlink("REAL/T.SAV", dir.path() / "L.SAV");
  // Replacing the link's own name would leave a plain file there and the old text in REAL, so both
  // the link and its target are checked afterwards.
  EXPECT_EQ(written([&] { writeText(con, "new", PrintEnding::NoEnd); }, "L.SAV"), "new");
  EXPECT_TRUE(fs::is_symlink(dir.path() / "L.SAV"));
  EXPECT_EQ(dir.read("REAL/T.SAV"), "new");
}

// Blanks before a comma belong to the same separator, but a second comma closes an empty field
// that reads as 0: "1,2, 3 ,,4" gives 1, 2, 3, 0, 4. Text that is no number also reads as 0, and a
// number followed by letters keeps its leading part.
TEST_F(TextFiles, ReadsNumbersFieldByField) {
  const struct {
    std::string content;
    std::vector<float> values;
  } cases[] = {
      {" 5  .5 -7\r\n8\r\n", {5.0f, 0.5f, -7.0f, 8.0f}},
      {"abc 12x\r\n\r\n4\r\n", {0.0f, 12.0f, 0.0f, 4.0f}},  // no number, a tail, an empty line
      {"1,2, 3 ,,4", {1.0f, 2.0f, 3.0f, 0.0f, 4.0f}},
      {"1\t2\n3 9", {123.0f, 9.0f}},  // tabs and line feeds inside a field are ignored
      {" 1.234568E+07 \r\n", {12345680.0f}},
      {"7\r,8", {7.0f, 0.0f, 8.0f}},  // a carriage return without a line feed
  };
  for (const auto& c : cases) {
    dir.write("IN.TXT", c.content);
    openForReading(con, "in.txt");
    for (const float expected : c.values) {
      EXPECT_EQ(readNumber(con), expected) << c.content;
    }
    // One more read has to fail, so each row also fixes how many fields its content holds.
    EXPECT_EQ(errorOf([&] { readNumber(con); }).message, kInputPastEnd) << c.content;
    closeAllFiles(con);
  }
}

TEST_F(TextFiles, ReadingPastTheNumbersOrBeyondSinglePrecisionEndsTheProgram) {
  // `goodReads` is the number of reads that must succeed before the failing one. "5," allows just
  // one, since a comma at the very end opens no further field, and 1E39 is beyond the largest
  // single, about 3.4E38.
  const struct {
    std::string content;
    int goodReads;
    std::string_view message;
  } cases[] = {
      {"", 0, kInputPastEnd},
      {"   ", 0, kInputPastEnd},
      {" 5 \r\n  \r\n", 1, kInputPastEnd},  // only blanks and a line end are left
      {"5,", 1, kInputPastEnd},
      {"1E39", 0, kOverflow},
      {"2 -1E40", 1, kOverflow},
  };
  for (const auto& c : cases) {
    dir.write("IN.TXT", c.content);
    openForReading(con, "IN.TXT");
    for (int i = 0; i < c.goodReads; ++i) {
      readNumber(con);
    }
    EXPECT_EQ(errorOf([&] { readNumber(con); }).message, c.message) << c.content;
    closeAllFiles(con);
  }
}

TEST_F(TextFiles, FailuresToOpenAreReportedByTheirCause) {
  dir.write("PLAIN", "x");
  fs::create_directory(dir.path() / "FOLDER");
  // 300 bytes exceed the 255 that common file systems allow for one name.
  const std::string longName(300, 'n');
  const struct {
    const char* what;
    std::function<void()> action;
    std::string_view message;
  } cases[] = {
      {"read a missing file", [&] { openForReading(con, "none.sav"); }, kFileNotFound},
      {"read in a missing folder", [&] { openForReading(con, "nodir/x.sav"); }, kPathNotFound},
      {"write in a missing folder", [&] { openForWriting(con, "nodir/x.sav"); }, kPathNotFound},
      {"read through a file", [&] { openForReading(con, "plain/x.sav"); }, kPathNotFound},
      {"write through a file", [&] { openForWriting(con, "plain/x.sav"); }, kPathNotFound},
      {"read a folder", [&] { openForReading(con, "folder"); }, kPathFileAccessError},
      {"write a folder", [&] { openForWriting(con, "folder"); }, kPathFileAccessError},
      {"read an empty name", [&] { openForReading(con, ""); }, kBadFileName},
      {"write a name ending in a slash", [&] { openForWriting(con, "folder/"); }, kBadFileName},
      {"write a name too long", [&] { openForWriting(con, longName); }, kBadFileName},
      {"write with no file left",
       [&] {
         // A limit of 0 makes any new descriptor fail but leaves those already open usable. The
         // object lives inside the action, so the limit is back as soon as the error unwinds,
         // before the checks that need files of their own.
         const ScopedLimit noFiles(RLIMIT_NOFILE, 0);
         openForWriting(con, "x.sav");
       },
       kTooManyFiles},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(errorOf(c.action).message, c.message) << c.what;
    // A failed open must leave file number 1 closed. Otherwise the next row would report that the
    // file is already open instead of its own cause.
    EXPECT_EQ(con.file.mode, TextFile::Mode::Closed) << c.what;
  }
  EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{"PLAIN", "FOLDER"}));
}

TEST_F(TextFiles, AReadOnlyFolderOrFileRefusesWriting) {
  fs::create_directory(dir.path() / "RO");
  dir.write("RO/OLD.SAV", "old");
  dir.write("LOCKED.SAV", "locked");
  // Root ignores permission bits; a read-only mount stops it too.
  std::unique_ptr<ReadOnlyMount> folder, file;
  if (geteuid() == 0) {
    // The mounts are made after the files are in place, as nothing could be written there
    // afterwards. They are local to the test body and so are gone before the fixture's folder is
    // destroyed.
    folder = std::make_unique<ReadOnlyMount>(dir.path() / "RO");
    file = std::make_unique<ReadOnlyMount>(dir.path() / "LOCKED.SAV");
    if (!folder->failure().empty() || !file->failure().empty()) {
      GTEST_SKIP() << "no read-only mount could be made: " << folder->failure() << file->failure();
    }
  } else {
    // The folder holding this file stays writable, and POSIX lets a file be removed or replaced on
    // the folder's permission alone. The refusals expected below for locked.sav therefore depend
    // on the file's own mode being respected.
    chmod((dir.path() / "LOCKED.SAV").c_str(), 0444);
    chmod((dir.path() / "RO").c_str(), 0555);
  }
  EXPECT_EQ(errorOf([&] { openForWriting(con, "ro/new.sav"); }).message, kPathFileAccessError);
  EXPECT_EQ(errorOf([&] { deleteFile(con, "ro/old.sav"); }).message, kPathFileAccessError);
  EXPECT_EQ(errorOf([&] { openForWriting(con, "locked.sav"); }).message, kPathFileAccessError);
  EXPECT_EQ(errorOf([&] { deleteFile(con, "locked.sav"); }).message, kPathFileAccessError);
  EXPECT_EQ(errorOf([&] { deleteFile(con, "*.sav"); }).message, kPathFileAccessError);
  EXPECT_EQ(dir.read("LOCKED.SAV"), "locked");
}

TEST_F(TextFiles, AFailedWriteKeepsTheOldFileByteForByte) {
  const std::string old = "an old saved game\r\n";
  dir.write("GAME.SAV", old);
  // Going over the file size limit raises SIGXFSZ, which ends the process by default. With the
  // signal ignored, the write returns an error instead, and the console can report it.
  const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
  const RuntimeError error = errorOf([&] {
    openForWriting(con, "game.sav");
    for (int i = 0; i < 100; ++i) {
      writeNumber(con, 12345.0f, PrintEnding::NextZone);
    }
    // The limit is set only around the close. The hundred numbers fill far more than 256 bytes, so
    // the failure comes partway through storing the new content.
    const ScopedLimit smallFiles(RLIMIT_FSIZE, 256);
    closeAllFiles(con);
  });
  static_cast<void>(signal(SIGXFSZ, previousHandler));
  EXPECT_EQ(error.message, kDiskFull);
  EXPECT_EQ(dir.read("GAME.SAV"), old);
  EXPECT_EQ(filesIn(dir.path()), std::set<std::string>{"GAME.SAV"});  // no temporary left behind
  EXPECT_EQ(con.file.mode, TextFile::Mode::Closed);
}

TEST_F(TextFiles, AStoreThatCannotKeepTheFilesEndsTheProgramByItsFailure) {
  const struct {
    std::error_code failure;
    std::string_view message;
  } cases[] = {
      {std::make_error_code(std::errc::no_space_on_device), kDiskFull},
      {std::make_error_code(std::errc::io_error), kDeviceIoError},
      {std::make_error_code(std::errc::permission_denied), kPathFileAccessError},
      // Another kind of failure, whose number only happens to be ENOSPC's.
      {std::error_code(ENOSPC, std::iostream_category()), kDeviceIoError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failure.message());
    // The failure stays set for the whole row, so both the close and the later delete meet it.
    t.platform.keepFailure = c.failure;
    EXPECT_EQ(errorOf([&] {
                openForWriting(con, "game.sav");
                closeAllFiles(con);
              }).message,
              c.message);
    EXPECT_EQ(errorOf([&] { deleteFile(con, "game.sav"); }).message, c.message);
    // Even a failed close must free file number 1, since the next row opens it again.
    EXPECT_EQ(con.file.mode, TextFile::Mode::Closed);
  }
}

TEST_F(TextFiles, AbandoningDropsAnUnfinishedFile) {
  dir.write("GAME.SAV", "old");
  openForWriting(con, "game.sav");
  writeText(con, "new", PrintEnding::LineEnd);
  // Unlike `closeAllFiles`, this discards what was written, so the old content survives and no
  // temporary file remains.
  abandonFiles(con);
  EXPECT_EQ(dir.read("GAME.SAV"), "old");
  EXPECT_EQ(filesIn(dir.path()), std::set<std::string>{"GAME.SAV"});
  openForReading(con, "game.sav");
  abandonFiles(con);
  EXPECT_EQ(con.file.mode, TextFile::Mode::Closed);
  openForReading(con, "game.sav");  // file number 1 is free again
}

TEST_F(TextFiles, FileNumberOneIsUsedOnceAndInItsMode) {
  dir.write("A.SAV", "1");
  openForReading(con, "a.sav");
  EXPECT_EQ(errorOf([&] { openForWriting(con, "b.sav"); }).message, kFileAlreadyOpen);
  EXPECT_EQ(errorOf([&] { openForReading(con, "a.sav"); }).message, kFileAlreadyOpen);
  EXPECT_EQ(errorOf([&] { deleteFile(con, "a.sav"); }).message, kFileAlreadyOpen);
  // The pattern matches the open A.SAV, and a match is refused just as the plain name is.
  EXPECT_EQ(errorOf([&] { deleteFile(con, "?.SAV"); }).message, kFileAlreadyOpen);
  EXPECT_EQ(errorOf([&] { writeText(con, "x", PrintEnding::NoEnd); }).message, "Bad file mode");
  closeAllFiles(con);
  EXPECT_EQ(errorOf([&] { readNumber(con); }).message, "Bad file number");

  // The same rules hold in the other mode: a file open for writing can be neither deleted nor
  // read.
  openForWriting(con, "b.sav");
  EXPECT_EQ(errorOf([&] { deleteFile(con, "B.SAV"); }).message, kFileAlreadyOpen);
  EXPECT_EQ(errorOf([&] { readNumber(con); }).message, "Bad file mode");
  closeAllFiles(con);
  EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{"A.SAV", "B.SAV"}));
}

TEST_F(TextFiles, DeletesByNameAndByPattern) {
  for (const char* name : {"A.SAV", "B.SAV", "AB.SAV", "C.TXT", "lower.sav", ".HIDDEN.SAV"}) {
    dir.write(name, "x");
  }
  fs::create_directory(dir.path() / "D.SAV");
  deleteFile(con, "c.txt");
  // "?" stands for exactly one character, so A.SAV and B.SAV go and AB.SAV stays. D.SAV matches
  // too, but it is a folder and is passed over.
  deleteFile(con, "?.sav");
  EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{"AB.SAV", "lower.sav", ".HIDDEN.SAV", "D.SAV"}));
  deleteFile(con, "*.SAV");  // matched on upper-cased names; folders and hidden files are left
  EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{".HIDDEN.SAV", "D.SAV"}));

  // A pattern without a match is reported like a missing name, and a missing folder has its own
  // message either way. A folder given by its plain name is an error, although a pattern skips it
  // silently.
  EXPECT_EQ(errorOf([&] { deleteFile(con, "never.sav"); }).message, kFileNotFound);
  EXPECT_EQ(errorOf([&] { deleteFile(con, "*.txt"); }).message, kFileNotFound);
  EXPECT_EQ(errorOf([&] { deleteFile(con, "nodir/x.sav"); }).message, kPathNotFound);
  EXPECT_EQ(errorOf([&] { deleteFile(con, "nodir/*"); }).message, kPathNotFound);
  EXPECT_EQ(errorOf([&] { deleteFile(con, "d.sav"); }).message, kPathFileAccessError);
}

TEST_F(TextFiles, AReportNamesTheCallersLine) {
  // The call that fails must stay on the very next line, because the reported site is compared
  // with this number.
  const unsigned line = __LINE__ + 1;
  const RuntimeError error = errorOf([&] { openForReading(con, "missing.sav"); });
  EXPECT_EQ(error.site.line, line);
}

}  // namespace

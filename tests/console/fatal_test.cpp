// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include "console/source_location.h"

#include "console/error.h"
#include "console/fatal.h"
#include "console/telling.h"
#include "console/text_file.h"
#include "support/test_console.h"

namespace {

using namespace std::chrono_literals;

// Checks how a program ends: the report of a runtime error, the report of a break, and runToEnd,
// which runs a body and turns its return or what it throws into a status and a signal. Keys come
// from the platform's script with delays, so the tests can tell keys typed before a report from
// the one that ends it. Rows are compared at their full 80 cells, for which this pads the expected
// text with blanks.
std::string padded(std::string text) {
  text.resize(80, ' ');
  return text;
}

struct FatalReport : ::testing::Test {
  TestConsole t;
  Console& con = t.con;
  const RuntimeError fileMissing{"File not found", ErrorSite{1234, 0x1A2B, 0x00FF}};

  // The tests count rows from this cursor: from row 5 the error report puts its message on row 6
  // and its prompt on row 8.
  FatalReport() {
    con.moduleName = "VELMOR3";
    placeCursor(con, 5, 10);
    setColour(con, 12);
  }
};

TEST_F(FatalReport, ShowsMessageAndLocationThenWaitsForOneFreshKey) {
  // Two kinds of early key must be dropped: one already in the type-ahead and one still waiting at
  // the platform.
  con.keyboard.typeAhead.push_back("q");
  t.platform.type("x");      // typed before the report: discarded
  t.platform.type("y", 2s);  // the key that ends it
  t.platform.type("z", 1s);  // left for nobody
  const TimePoint start = t.platform.now();
  showFatalReport(con, fileMissing);

  EXPECT_EQ(t.row(5), padded(""));
  EXPECT_EQ(t.row(6), padded("File not found in line 1234 of module VELMOR3  at address 1A2B:00FF"));
  EXPECT_EQ(t.row(7), padded(""));
  EXPECT_EQ(t.row(8), padded("Hit any key to return to system"));
  EXPECT_EQ(t.colourAt(6, 1), 12);
  EXPECT_EQ(t.colourAt(8, 31), 12);
  EXPECT_EQ(con.row, 9);
  EXPECT_EQ(con.column, 1);
  // Only y, which comes after 2 s, ends the wait; had x been taken, no time would have passed.
  EXPECT_EQ(t.platform.now() - start, 2s);
  EXPECT_FALSE(t.platform.scriptDone());
  EXPECT_TRUE(con.keyboard.typeAhead.empty());
  EXPECT_EQ(t.platform.presentedCells, con.cells);  // the last state is on the screen
  EXPECT_EQ(t.platform.presentedCursor.mark, CursorMark::Hidden);
}

// The report's key ends the program: a host hears that any key will do and
// that nothing is left to lose.
TEST_F(FatalReport, TellsTheHostItWaitsForAnyKeyAndHoldsNothing) {
  holdUnsavedWork(con, true);
  // No key is polled under this wait, so the platform hears only the report's own.
  const Awaiting line{con, KeyWait{KeyWait::Kind::TextLine, {}}};
  t.platform.type("y", 1s);
  showFatalReport(con, fileMissing);
  EXPECT_EQ(t.platform.unsavedWork, (std::vector<bool>{true, false}));
  EXPECT_EQ(t.platform.waits, std::vector<KeyWait>{KeyWait{}});
}

TEST_F(FatalReport, TheGuidesModuleNameIsPaddedToEight) {
  con.moduleName = "LEXIK";
  t.platform.type("x", 1s);
  showFatalReport(con, RuntimeError{"Overflow", ErrorSite{7, 0xBEEF, 0x0010}});
  // Three blanks fill LEXIK up to eight characters and a fourth separates it from the next word.
  EXPECT_EQ(t.row(6), padded("Overflow in line 7 of module LEXIK    at address BEEF:0010"));
}

TEST_F(FatalReport, TheBreakWritesItsMarkAtTheCursor) {
  con.keyboard.typeAhead.push_back("a");
  t.platform.type("b");
  t.platform.type("c", 1s);
  // The mark starts in column 5, after four blanks, and the prompt follows on the very next row,
  // with no location line.
  placeCursor(con, 3, 5);
  showBreakReport(con);
  EXPECT_EQ(t.row(3), padded("    *Break*"));
  EXPECT_EQ(t.row(4), padded("Hit any key to return to system"));
  EXPECT_EQ(con.row, 5);
  EXPECT_EQ(con.column, 1);
  EXPECT_TRUE(t.platform.scriptDone());
}

TEST_F(FatalReport, ABreakDuringTheReportEndsItQuietly) {
  t.platform.type("\x03", 1s);
  showFatalReport(con, fileMissing);
  EXPECT_EQ(t.row(8), padded("Hit any key to return to system"));
  EXPECT_EQ(con.row, 8);  // no closing line end, no second report
  // The prompt has 31 characters, so the cursor still stands right behind it.
  EXPECT_EQ(con.column, 32);
  EXPECT_EQ(t.row(9), padded(""));
}

// Adds a directory for the files that the bodies write: they open game.sav, and the tests look for
// it as GAME.SAV.
struct RunToEnd : FatalReport {
  TempDir dir;
};

TEST_F(RunToEnd, AFailureDropsTheUnfinishedFileAndReportsItsSite) {
  dir.write("GAME.SAV", "old");
  t.platform.type("x", 1s);
  SourceLocation site;
  const RunEnd end = runToEnd(con, [&] {
    openForWriting(con, "game.sav");
    writeText(con, "new", PrintEnding::LineEnd);
    // Taken inside the body and handed to raiseError, so the expected line number follows this
    // statement when the file is edited.
    site = SourceLocation::current();
    raiseError(kDivisionByZero, site);
  });
  EXPECT_EQ(end.signal, 0);
  EXPECT_EQ(end.status, kFailureStatus);
  EXPECT_EQ(dir.read("GAME.SAV"), "old");
  // The old save is the only entry left, so the unfinished file has not stayed behind under
  // another name.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  const ErrorSite where = siteOf(site);
  // Four hex digits, a colon, four more and the closing zero make exactly ten characters.
  char address[10];
  static_cast<void>(std::snprintf(address, sizeof address, "%04X:%04X", where.segment, where.offset));
  EXPECT_EQ(t.row(6), padded("Division by zero in line " + std::to_string(site.line()) +
                             " of module VELMOR3  at address " + address));
}

TEST_F(RunToEnd, ANormalEndClosesTheFilesAndShowsTheLastScreen) {
  // The body leaves its file open and the script holds no key: runToEnd itself closes the file,
  // keeping what was written, and does not wait.
  const RunEnd end = runToEnd(con, [&] {
    openForWriting(con, "game.sav");
    writeText(con, "kept", PrintEnding::NoEnd);
    printText(con, "last words", PrintEnding::NoEnd);
  });
  EXPECT_EQ(end.signal, 0);
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(dir.read("GAME.SAV"), "kept");
  EXPECT_EQ(t.platform.presentedCells, con.cells);
  EXPECT_EQ(t.platform.presentedCursor.mark, CursorMark::Hidden);
}

TEST_F(RunToEnd, BreakAndLostTerminalEndTheirOwnWays) {
  t.platform.type("x", 1s);
  const RunEnd broken = runToEnd(con, [] { throw BreakKey{}; });
  EXPECT_EQ(broken.signal, 0);
  EXPECT_EQ(broken.status, 0);
  EXPECT_EQ(t.row(5), padded("         *Break*"));
  // The signal number travels from the exception into the RunEnd, and the status stays 0.
  const RunEnd gone = runToEnd(con, [] { throw TerminalGone{15}; });
  EXPECT_EQ(gone.signal, 15);
  EXPECT_EQ(gone.status, 0);
}

// The terminal goes away, or a terminating signal comes, while the report
// waits for its key.
struct GoneDuringTheWait : HeadlessPlatform {
  int signal = 0;
  std::string readKeyBytes(std::optional<Duration> timeout) override {
    // Only a read that may wait throws. A read with a zero timeout goes on to the headless
    // platform, so the report can still look for early keys and draw its prompt before the
    // terminal is lost.
    if (!timeout || *timeout > Duration::zero()) {
      throw TerminalGone{signal};
    }
    return HeadlessPlatform::readKeyBytes(timeout);
  }
};

TEST_F(RunToEnd, ALostTerminalDuringEitherReportsWaitEndsByItsSignal) {
  struct Case {
    const char* name;
    int signal;
    bool isBreak;
  };
  for (const Case c : {Case{"report, SIGTERM", SIGTERM, false}, Case{"report, SIGHUP", SIGHUP, false},
                       Case{"break, SIGTERM", SIGTERM, true}, Case{"break, closed", 0, true}}) {
    SCOPED_TRACE(c.name);
    GoneDuringTheWait gone;
    gone.signal = c.signal;
    // A fresh console for each case, so the cursor starts at the top: the prompt comes one row
    // below it for a break and three rows below it for an error.
    Console con;
    con.platform = &gone;
    dir.write("GAME.SAV", "old");
    const RunEnd end = runToEnd(con, [&] {
      openForWriting(con, "game.sav");
      writeText(con, "new", PrintEnding::LineEnd);
      if (c.isBreak) {
        throw BreakKey{};
      }
      raiseError(kDiskFull);
    });
    // A terminal that closes without a signal gives 0 here, the same value as an ordinary end.
    EXPECT_EQ(end.signal, c.signal);
    EXPECT_EQ(rowText(con, c.isBreak ? 2 : 4), padded("Hit any key to return to system"));
    // A break drops the unfinished file just as an error does; only a body that returns keeps what
    // it wrote.
    EXPECT_EQ(con.file.mode, TextFile::Mode::Closed);
    EXPECT_EQ(dir.read("GAME.SAV"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  }
}

TEST_F(RunToEnd, AReportThatCannotGetItsKeyStillEnds) {
  // The script holds no key: the wait itself fails, and the report ends quietly.
  EXPECT_EQ(runToEnd(con, [] { raiseError(kOverflow); }).status, kFailureStatus);
  EXPECT_EQ(t.row(8), padded("Hit any key to return to system"));
}

}  // namespace

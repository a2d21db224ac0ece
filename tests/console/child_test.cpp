// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "console/child.h"
#include "console/error.h"
#include "console/keyboard.h"
#include "console/telling.h"
#include "support/test_console.h"

namespace {

// Runs a child program through runChild on a test console and checks the screen, cursor, error and
// waits that remain afterwards. The fixture writes its own number into each of the 25 rows, so a
// scroll shows as a changed row, and leaves the cursor at row 10, column 20. Where the ending
// matters, a test sets the platform's childOutcome before the call.
struct Children : ::testing::Test {
  TestConsole t;
  Console& con = t.con;

  Children() {
    for (int r = 1; r <= 25; ++r) {
      placeCursor(con, r, 1);
      printText(con, "row " + std::to_string(r), PrintEnding::NoEnd);
    }
    placeCursor(con, 10, 20);
  }

  // Gives the message of the RuntimeError that runChild raises, or "no error" when it returns; any
  // other exception passes through.
  std::string errorOf(std::string_view command) {
    try {
      runChild(con, command);
    } catch (const RuntimeError& error) {
      return error.message;
    }
    return "no error";
  }
};

TEST_F(Children, TheChildStartsWithTheCursorShownAndLeavesItsCursorBehind) {
  t.platform.childOutcome = ChildOutcome{ChildOutcome::Status::Ran, 12, 7};
  setColour(con, 14);
  runChild(con, "LEXIK.exe");
  ASSERT_EQ(t.platform.childCommands, std::vector<std::string>{"LEXIK.exe"});
  // What the child found on the screen: ours, with the cursor mark where we were.
  EXPECT_EQ(t.platform.presentedCursor, (ScreenCursor{10, 20, CursorMark::Overwrite}));
  EXPECT_EQ(t.platform.presentedCells, con.cells);
  EXPECT_EQ(con.row, 12);
  EXPECT_EQ(con.column, 7);
  EXPECT_EQ(con.mark, CursorMark::Hidden);
  EXPECT_EQ(con.colour, 14);
  EXPECT_EQ(t.text(1, 1, 5), "row 1");  // nothing scrolled
}

TEST_F(Children, ACursorLeftOnRow25ScrollsOnce) {
  t.platform.childOutcome = ChildOutcome{ChildOutcome::Status::Ran, 25, 40};
  runChild(con, "LEXIK.exe");
  // Rows 1 to 24 move up by one and row 24 comes out blank, while row 25 stays outside the scroll.
  EXPECT_EQ(con.row, 24);
  EXPECT_EQ(con.column, 1);
  EXPECT_EQ(t.text(1, 1, 5), "row 2");
  EXPECT_EQ(t.text(23, 1, 6), "row 24");
  EXPECT_EQ(t.row(24), std::string(80, ' '));
  EXPECT_EQ(t.text(25, 1, 6), "row 25");
}

TEST_F(Children, CommandsAndStartsThatFailEndTheProgram) {
  // A command may have at most 124 characters; one of 125 is refused before the platform is asked
  // to start anything.
  EXPECT_EQ(errorOf(std::string(125, 'x')), kIllegalFunctionCall);
  EXPECT_TRUE(t.platform.childCommands.empty());
  EXPECT_EQ(errorOf(std::string(124, 'x')), "no error");

  t.platform.childOutcome.status = ChildOutcome::Status::OutOfMemory;
  EXPECT_EQ(errorOf("LEXIK.exe"), kOutOfMemory);
  t.platform.childOutcome.status = ChildOutcome::Status::CannotStart;
  EXPECT_EQ(errorOf("LEXIK.exe"), kIllegalFunctionCall);
  EXPECT_EQ(con.mark, CursorMark::Hidden);
}

// A child on the same host tells it its own waits: the program's wait is
// told again once the child is done, and only then.
TEST_F(Children, ThePlatformHearsTheProgramsWaitAgainAfterTheChild) {
  // The wait stays in force for the whole test, yet four polls tell it only twice: at the first
  // poll and at the first one after the child.
  const Awaiting awaiting{con, KeyWait{KeyWait::Kind::TextLine, {}}};
  pollKey(con);
  pollKey(con);
  runChild(con, "LEXIK.exe");
  pollKey(con);
  pollKey(con);
  EXPECT_EQ(t.platform.waits, (std::vector<KeyWait>(2, KeyWait{KeyWait::Kind::TextLine, {}})));
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The console demo on a real pseudo-terminal: what the terminal shows, and
// what it is left with on every way out.
#include <sys/resource.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/game_session.h"
#include "pty/pty_screen.h"
#include "support/test_console.h"

namespace {

using namespace std::chrono_literals;

// The demo's picture once drawn: its box was drawn on rows 4 to 6 and two
// line ends on row 24 have scrolled it up to rows 2 to 4.
constexpr int kBoxRow = 2;
constexpr std::string_view kLegend = "F - ошибка, C - команда, G - справка, Enter - строка";

struct DemoTest : ::testing::Test {
  TempDir folder;  // for anything the demo or its children leave behind

  static void awaitPicture(PtyScreen& screen) { ASSERT_TRUE(screen.waitForText(kLegend)) << screen.dump(); }
  // A shell with job control that runs the demo as its own job, notes how
  // it ended (a stop is 148), and waits for a line before it brings the job
  // back with fg. The shell names the job by its command as written, here a
  // variable, so that its note fits one row wherever the build folder lies.
  std::filesystem::path jobShell() const {
    auto shell = folder.path() / "job.sh";
    std::ofstream(shell) << "#!/bin/sh\nset -m\ndemo='" << programPath("console_demo").string()
                         << "'\n\"$demo\"\nprintf 'stopped %s' \"$?\"\nread line\nfg\n";
    std::filesystem::permissions(shell, std::filesystem::perms::owner_all);
    return shell;
  }
  static void expectPicture(const PtyScreen& screen) {
    EXPECT_EQ(screen.text(kBoxRow, 1, 22), "╔════════════════════╗") << screen.dump();
    EXPECT_EQ(screen.text(kBoxRow + 1, 1, 22), "║ Налоги  Бунт Зерно ║") << screen.dump();
    EXPECT_EQ(screen.text(kBoxRow + 2, 1, 22), "╚════════════════════╝") << screen.dump();
  }
};

TEST_F(DemoTest, ShowsRealGlyphsAndColoursInBothColourModes) {
  for (const std::string colorterm : {"", "COLORTERM=truecolor"}) {
    SCOPED_TRACE(colorterm);
    PtyOptions options;
    if (!colorterm.empty()) {
      options.environment.push_back(colorterm);
    }
    PtyScreen screen(programPath("console_demo"), options);
    awaitPicture(screen);
    expectPicture(screen);

    struct Expected {
      int row;
      int column;
      int colour;
    };
    for (const Expected& e : {Expected{kBoxRow, 1, 15}, Expected{kBoxRow + 1, 3, 14},
                              Expected{kBoxRow + 1, 11, 12}, Expected{kBoxRow + 1, 16, 2},
                              Expected{kBoxRow + 3, 3, 12}, Expected{18, 1, 10}, Expected{20, 1, 7}}) {
      SCOPED_TRACE(testing::Message() << "row " << e.row << " column " << e.column);
      EXPECT_EQ(screen.colour(e.row, e.column), e.colour);
      EXPECT_FALSE(screen.bold(e.row, e.column));
    }
    EXPECT_EQ(screen.text(kBoxRow + 3, 3, 6), "Мигает");
    EXPECT_TRUE(screen.blinking(kBoxRow + 3, 3));
    EXPECT_FALSE(screen.blinking(kBoxRow + 1, 3));

    // The black background is painted, in text and in blank cells alike.
    EXPECT_EQ(screen.background(kBoxRow + 1, 3), 0);
    EXPECT_EQ(screen.background(12, 40), 0);
    EXPECT_EQ(screen.background(25, 80), 0);

    // The scrolled lines, and row 24 blank after the last line end.
    EXPECT_EQ(screen.text(20, 1, 8), "Строка 1");
    EXPECT_EQ(screen.text(23, 1, 8), "Строка 4");
    EXPECT_EQ(screen.rowText(24), std::string(80, ' '));

    EXPECT_FALSE(screen.cursor().visible);
    EXPECT_TRUE(isRaw(screen.modes()));
  }
}

TEST_F(DemoTest, TwentyFourBitColourOnlyWhereTheTerminalPassesItOn) {
  // An entry of our own that announces 24-bit colour by its RGB flag.
  const auto terminfo = folder.path() / "terminfo";
  std::ofstream(folder.path() / "rgb.src")
      << "velmor-rgb|xterm-256color with RGB,\n\tRGB, use=xterm-256color,\n";
  const std::string compile =
      "tic -x -o '" + terminfo.string() + "' '" + (folder.path() / "rgb.src").string() + "'";
  ASSERT_EQ(std::system(compile.c_str()), 0) << compile;

  struct Case {
    std::vector<std::string> environment;
    bool rgb;
  };
  const Case cases[] = {
      {{}, false},
      {{"COLORTERM=truecolor"}, true},
      {{"TERM=screen", "COLORTERM=truecolor"}, false},
      {{"TERM=screen-256color", "COLORTERM=truecolor"}, false},
      {{"TERM=tmux-256color", "COLORTERM=truecolor", "TMUX=/tmp/tmux-0/default,1,0"}, true},
      {{"TERM=screen", "COLORTERM=truecolor", "TMUX=/tmp/tmux-0/default,1,0"}, true},
      {{"TERM=velmor-rgb", "TERMINFO=" + terminfo.string()}, true},
  };
  for (const Case& c : cases) {
    PtyOptions options;
    options.environment = c.environment;
    std::string trace;
    for (const std::string& entry : c.environment) {
      trace += entry + " ";
    }
    SCOPED_TRACE(trace);
    PtyScreen screen(programPath("console_demo"), options);
    awaitPicture(screen);
    // The colours are right either way; only their form differs.
    EXPECT_EQ(screen.colour(kBoxRow + 1, 3), 14);
    EXPECT_EQ(screen.colour(18, 1), 10);
    EXPECT_EQ(screen.isRgb(kBoxRow + 1, 3), c.rgb);
    EXPECT_EQ(screen.isRgb(18, 1), c.rgb);
  }
}

TEST_F(DemoTest, NormalEndLeavesTheLastScreenAndRestoresTheTerminal) {
  PtyScreen screen(programPath("console_demo"));
  awaitPicture(screen);
  screen.send("\r");
  ASSERT_TRUE(screen.waitForTextAt(21, 1, "Строка: ")) << screen.dump();
  EXPECT_TRUE(screen.cursor().visible);  // the mark shows while a line is typed
  screen.send("abcd\r");
  const auto status = screen.waitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);

  expectPicture(screen);
  EXPECT_EQ(screen.text(21, 1, 12), "Строка: abcd");
  EXPECT_EQ(screen.text(22, 1, 14), "Вы ввели: abcd");
  // The shell's prompt comes on the free row 25, below the picture.
  EXPECT_EQ(screen.cursor(), (CursorPosition{25, 1, true}));
  EXPECT_TRUE(isRestored(screen.modes()));
}

TEST_F(DemoTest, TerminatingSignalsRestoreTheTerminalAndEndByTheSignal) {
  for (const int signo : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signo);
    PtyScreen screen(programPath("console_demo"));
    awaitPicture(screen);
    ASSERT_TRUE(isRaw(screen.modes()));
    screen.signal(signo);
    const auto status = screen.waitForExit();
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), signo);
    EXPECT_TRUE(isRestored(screen.modes()));
    EXPECT_TRUE(screen.cursor().visible);
    expectPicture(screen);  // nothing cleared
  }
}

TEST_F(DemoTest, CrashRestoresTheTerminalBeforeTheDefaultAction) {
  const rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  PtyScreen screen(programPath("console_demo"));
  awaitPicture(screen);
  screen.signal(SIGSEGV);
  const auto status = screen.waitForExit();
  ASSERT_TRUE(status.has_value());
  ASSERT_TRUE(WIFSIGNALED(*status));
  EXPECT_EQ(WTERMSIG(*status), SIGSEGV);
  EXPECT_TRUE(isRestored(screen.modes()));
  EXPECT_TRUE(screen.cursor().visible);
  expectPicture(screen);
}

TEST_F(DemoTest, FatalErrorAndBreakShowTheirReportAndEndWithTheirStatus) {
  struct Case {
    std::string key;
    std::string report;
    int status;  // a failure is not reported as success
  };
  for (const Case& c : {Case{"f", "Illegal function call", 1}, Case{"\x03", "*Break*", 0}}) {
    SCOPED_TRACE(c.report);
    PtyScreen screen(programPath("console_demo"));
    awaitPicture(screen);
    screen.send(c.key);
    ASSERT_TRUE(screen.waitForText(c.report)) << screen.dump();
    ASSERT_TRUE(screen.waitForText("Hit any key to return to system")) << screen.dump();
    screen.send(" ");
    const auto status = screen.waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), c.status);
    EXPECT_TRUE(screen.waitForText(c.report, 0ms));  // the report stays
    EXPECT_TRUE(isRestored(screen.modes()));
  }
}

TEST_F(DemoTest, CtrlZIsNoKeyAndTheProgramGoesOnInRawMode) {
  // A pseudo-terminal's own session has no job control, so the stop is
  // discarded and the program takes the terminal straight back.
  PtyScreen screen(programPath("console_demo"));
  awaitPicture(screen);
  screen.send("\r");
  ASSERT_TRUE(screen.waitForTextAt(21, 1, "Строка: ")) << screen.dump();
  screen.send("ab\x1a");
  ASSERT_TRUE(screen.waitForTextAt(21, 1, "Строка: ab")) << screen.dump();
  // Keys are taken in order: once the next one shows, Ctrl-Z has been dealt
  // with.
  screen.send("c");
  ASSERT_TRUE(screen.waitForTextAt(21, 1, "Строка: abc")) << screen.dump();
  EXPECT_TRUE(isRaw(screen.modes()));
  screen.send("d\r");
  ASSERT_TRUE(screen.waitForTextAt(22, 1, "Вы ввели: abcd")) << screen.dump();
  EXPECT_TRUE(screen.waitForExit().has_value());
}

TEST_F(DemoTest, CtrlZUnderAShellWithJobControlStopsBelowThePictureAndFgRepaints) {
  // Run as a job, the demo is stopped; the shell notes the stop where the
  // cursor was left.
  PtyScreen screen(jobShell());
  awaitPicture(screen);
  std::vector<std::string> picture;
  for (int row = 1; row <= 25; ++row) {
    picture.push_back(screen.rowText(row));
  }
  screen.send("\x1a");
  ASSERT_TRUE(screen.waitForText("stopped 148")) << screen.dump();
  // The shell's lines start on row 25, below the picture, and scroll it up
  // as a prompt would: nothing of it is written over.
  EXPECT_TRUE(screen.waitForText("Stopped", 0ms)) << screen.dump();
  EXPECT_EQ(screen.text(25, 1, 11), "stopped 148") << screen.dump();
  for (int row = 1; row <= 23; ++row) {
    EXPECT_EQ(screen.rowText(row), picture[static_cast<std::size_t>(row)]) << "row " << row << "\n"
                                                                           << screen.dump();
  }
  EXPECT_TRUE(isRestored(screen.modes()));
  EXPECT_TRUE(screen.cursor().visible);

  screen.send("\r");
  // Back in the foreground: raw mode again and the whole picture painted
  // over what the shell wrote.
  ASSERT_TRUE(e2e::waitUntil(screen, [&] {
    return isRaw(screen.modes()) && !screen.waitForText("stopped", 0ms) && screen.waitForText(kLegend, 0ms);
  })) << screen.dump();
  expectPicture(screen);
  screen.send("\r");
  ASSERT_TRUE(screen.waitForTextAt(21, 1, "Строка: ")) << screen.dump();
  screen.send("ok\r");
  ASSERT_TRUE(screen.waitForTextAt(22, 1, "Вы ввели: ok")) << screen.dump();
  const auto status = screen.waitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
}

TEST_F(DemoTest, CtrlZInTheGuideUnderAShellWithJobControlStopsTheWholeJob) {
  // The guide runs as the demo's child, in the demo's job: its Ctrl-Z must
  // stop the job, so that the shell gets the terminal, and fg must bring
  // both back.
  PtyScreen screen(jobShell());
  awaitPicture(screen);
  screen.send("g");
  ASSERT_TRUE(screen.waitForText("Энциклопедия")) << screen.dump();
  screen.send("\x1a");
  ASSERT_TRUE(screen.waitForText("stopped 148")) << screen.dump();
  EXPECT_TRUE(isRestored(screen.modes()));

  screen.send("\r");
  ASSERT_TRUE(e2e::waitUntil(screen, [&] {
    return isRaw(screen.modes()) && !screen.waitForText("stopped", 0ms) &&
           screen.waitForText("Энциклопедия", 0ms);
  })) << screen.dump();
  screen.send("\x1b");
  ASSERT_TRUE(screen.waitForText("Курсор после команды")) << screen.dump();
  screen.send("\r");
  ASSERT_TRUE(screen.waitForTextAt(21, 1, "Строка: ")) << screen.dump();
  screen.send("ok\r");
  const auto status = screen.waitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
}

TEST_F(DemoTest, SmallTerminalShowsANoticeKeepsKeysAndRepaintsWhenLargeAgain) {
  PtyScreen screen(programPath("console_demo"));
  awaitPicture(screen);
  screen.resize(20, 60);
  ASSERT_TRUE(screen.waitForText("Terminal too small: need 80x25, have 60x20")) << screen.dump();
  EXPECT_FALSE(screen.waitForText("Налоги", 0ms));
  screen.send("\r");  // waits in the type-ahead meanwhile
  // The notice follows a size that is still too small, after the key came.
  screen.resize(20, 70);
  ASSERT_TRUE(screen.waitForText("Terminal too small: need 80x25, have 70x20")) << screen.dump();
  EXPECT_FALSE(screen.waitForText("Строка: ", 0ms));
  screen.resize(25, 80);
  ASSERT_TRUE(screen.waitForTextAt(21, 1, "Строка: ")) << screen.dump();
  expectPicture(screen);
  EXPECT_FALSE(screen.waitForText("too small", 0ms));
}

TEST_F(DemoTest, ChildProgramGetsTheStartUpModesAndTheCursorComesBackFromIt) {
  PtyScreen screen(programPath("console_demo"));
  awaitPicture(screen);
  screen.send("c");  // `stty -a; read answer` from row 8
  // stty writes a line at a time, and its last ends in "extproc": a key typed
  // before that would be echoed into the middle of its output.
  ASSERT_TRUE(e2e::waitUntil(screen, [&] {
    const CursorPosition at = screen.cursor();
    return at.column == 1 && at.row > 1 && screen.rowText(at.row - 1).find("extproc") != std::string::npos;
  })) << screen.dump();
  const std::string childScreen = screen.dump();
  EXPECT_NE(childScreen.find(" icanon"), std::string::npos) << childScreen;
  EXPECT_EQ(childScreen.find("-icanon"), std::string::npos) << childScreen;
  EXPECT_EQ(childScreen.find("-isig"), std::string::npos) << childScreen;
  EXPECT_TRUE(screen.cursor().visible);
  EXPECT_TRUE(isRestored(screen.modes()));

  // The child echoes, in cooked mode; it ends with its line.
  const int childRow = screen.cursor().row;
  ASSERT_LT(childRow, 25);
  screen.send("hi");
  ASSERT_TRUE(screen.waitForTextAt(childRow, 1, "hi")) << screen.dump();
  screen.send("\r");

  // The demo reads the cursor where Enter left it and prints from there,
  // over its own picture painted again.
  const std::string said = "Курсор после команды: " + std::to_string(childRow + 1) + "  1 ";
  ASSERT_TRUE(screen.waitForTextAt(childRow + 1, 1, said)) << screen.dump();
  expectPicture(screen);
  EXPECT_FALSE(screen.waitForText("icanon", 0ms)) << screen.dump();
  EXPECT_TRUE(isRaw(screen.modes()));
  EXPECT_FALSE(screen.cursor().visible);
}

TEST_F(DemoTest, RegisteredProgramIsStartedFromItsPathNotFromTheFolderOrPath) {
  // A decoy of the guide's name in the current folder, which is first on PATH.
  const auto decoy = folder.path() / "LEXIK.exe";
  std::ofstream(decoy) << "#!/bin/sh\ntouch decoy-ran\n";
  std::filesystem::permissions(decoy, std::filesystem::perms::owner_all);
  const char* path = std::getenv("PATH");
  ASSERT_NE(path, nullptr);
  PtyOptions options;
  options.environment.push_back("PATH=.:" + std::string(path));
  options.workingDirectory = folder.path();
  PtyScreen screen(programPath("console_demo"), options);
  awaitPicture(screen);

  screen.send("g");
  ASSERT_TRUE(screen.waitForText("Энциклопедия")) << screen.dump();
  screen.send("\x1b");
  // The guide ends with the cursor on row 25, below its picture, so taking
  // the cursor back scrolls the text window once, and the demo's line end
  // on row 24 once more.
  ASSERT_TRUE(screen.waitForTextAt(23, 1, "Курсор после команды: 24  1 ")) << screen.dump();
  EXPECT_EQ(screen.text(1, 1, 22), "║ Налоги  Бунт Зерно ║") << screen.dump();
  EXPECT_EQ(screen.text(2, 1, 22), "╚════════════════════╝") << screen.dump();
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "decoy-ran"));
}

// The processes whose parent is `parent`, by command name.
std::vector<std::string> childrenOf(pid_t parent) {
  std::vector<std::string> names;
  FILE* ps = ::popen("ps -A -o ppid= -o comm=", "r");
  if (ps == nullptr) {
    return names;
  }
  char line[256];
  while (std::fgets(line, sizeof line, ps) != nullptr) {
    std::istringstream fields(line);
    pid_t ppid = 0;
    std::string name;
    if (fields >> ppid >> name && ppid == parent) {
      names.push_back(name);
    }
  }
  ::pclose(ps);
  return names;
}

TEST_F(DemoTest, TheGuideTakesTheShellsPlaceSoThatTheDemoWaitsForTheGuideItself) {
  // A Ctrl-C or Ctrl-\ that the shell dies of while the guide starts or
  // ends would otherwise hand the terminal back while the guide still
  // runs, and its exit would then leave the demo in cooked mode.
  PtyScreen screen(programPath("console_demo"));
  awaitPicture(screen);
  screen.send("g");
  ASSERT_TRUE(screen.waitForText("Энциклопедия")) << screen.dump();
  EXPECT_EQ(childrenOf(screen.pid()), std::vector<std::string>{"LEXIK"});
  screen.send("\x1b");
  ASSERT_TRUE(screen.waitForText("Курсор после команды")) << screen.dump();
  EXPECT_TRUE(isRaw(screen.modes()));
}

}  // namespace

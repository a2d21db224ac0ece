// SPDX-License-Identifier: GPL-3.0-or-later
// Every way the game can be stopped from outside gives the terminal back as
// the game found it: canonical input and echo on again, the cursor shown,
// whether the game was in play or in the middle of typing a line.
#include <sys/resource.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <csignal>

#include "e2e/game_session.h"
#include "faults/fault_support.h"
#include "pty/pty_screen.h"
#include "support/test_console.h"

namespace {

using namespace std::chrono_literals;

struct Stop {
  const char* name;
  int signo;  // 0: the break key, Ctrl-C
  bool atPrompt;
};

void PrintTo(const Stop& stop, std::ostream* out) { *out << stop.name; }

class TerminalRestored : public ::testing::TestWithParam<Stop> {
 protected:
  void SetUp() override {
    // A crash signal's default action would write a core file.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
  }
  TempDir folder;
};

TEST_P(TerminalRestored, AfterTheGameEnds) {
  const Stop stop = GetParam();
  // A quiet day: no event's message takes the keys meant for the prompt.
  PtyScreen screen(programPath("velmor"), e2e::frozenClockOptions(e2e::kQuietTime, folder.path()));
  reachMainMenu(screen);
  enterNewGame(screen);
  if (stop.atPrompt) {
    screen.send("1");  // plant potatoes: nothing grows yet, so it asks how many
    ASSERT_TRUE(screen.waitForTextAt(14, 30, "Сколько? ")) << screen.dump();
    screen.send("12");
    ASSERT_TRUE(screen.waitForTextAt(14, 30, "Сколько? 12")) << screen.dump();
  }
  ASSERT_TRUE(isRaw(screen.modes()));

  if (stop.signo == 0) {
    screen.send("\x03");
    ASSERT_TRUE(screen.waitForText("*Break*")) << screen.dump();
    ASSERT_TRUE(screen.waitForText("Hit any key to return to system")) << screen.dump();
    screen.send(" ");
  } else {
    screen.signal(stop.signo);
  }
  const auto status = screen.waitForExit(10s);
  ASSERT_TRUE(status.has_value()) << screen.dump();
  if (stop.signo == 0) {
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
  } else {
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == stop.signo) << "wait status " << *status;
  }
  EXPECT_TRUE(isRestored(screen.modes()));
  EXPECT_TRUE(screen.cursor().visible);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, TerminalRestored,
    ::testing::Values(Stop{"TerminateInPlay", SIGTERM, false}, Stop{"TerminateAtPrompt", SIGTERM, true},
                      Stop{"InterruptInPlay", SIGINT, false}, Stop{"QuitAtPrompt", SIGQUIT, true},
                      Stop{"BreakKeyInPlay", 0, false}, Stop{"BreakKeyAtPrompt", 0, true},
                      Stop{"CrashSignalInPlay", SIGSEGV, false}, Stop{"CrashSignalAtPrompt", SIGSEGV, true}),
    [](const ::testing::TestParamInfo<Stop>& info) { return std::string(info.param.name); });

enum class Report { Fatal, Break };

struct SignalDuringReport {
  const char* name;
  Report report;
  int signo;
};

void PrintTo(const SignalDuringReport& c, std::ostream* out) { *out << c.name; }

class ReportInterrupted : public ::testing::TestWithParam<SignalDuringReport> {
 protected:
  TempDir folder;
};

// A signal that comes while a report waits at "Hit any key" ends the game by
// that signal, as anywhere else, not as the key would.
TEST_P(ReportInterrupted, EndsByTheSignalWithTheTerminalRestored) {
  const SignalDuringReport c = GetParam();
  PtyScreen screen(programPath("velmor"), e2e::frozenClockOptions(e2e::kQuietTime, folder.path()));
  reachMainMenu(screen);
  if (c.report == Report::Fatal) {
    screen.send("l");
    ASSERT_TRUE(screen.waitForText("для загрузки : ")) << screen.dump();
    screen.send("nothere\r");  // no such saved game
    ASSERT_TRUE(screen.waitForText("File not found")) << screen.dump();
  } else {
    screen.send("\x03");
    ASSERT_TRUE(screen.waitForText("*Break*")) << screen.dump();
  }
  ASSERT_TRUE(screen.waitForText("Hit any key to return to system")) << screen.dump();
  ASSERT_TRUE(isRaw(screen.modes()));

  screen.signal(c.signo);
  const auto status = screen.waitForExit(10s);
  ASSERT_TRUE(status.has_value()) << screen.dump();
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.signo) << "wait status " << *status;
  EXPECT_TRUE(isRestored(screen.modes()));
  EXPECT_TRUE(screen.cursor().visible);
  EXPECT_TRUE(screen.waitForText("Hit any key to return to system", 0ms));  // the report stays
}

INSTANTIATE_TEST_SUITE_P(
    Signals, ReportInterrupted,
    ::testing::Values(SignalDuringReport{"TerminateInFatalReport", Report::Fatal, SIGTERM},
                      SignalDuringReport{"HangUpInFatalReport", Report::Fatal, SIGHUP},
                      SignalDuringReport{"TerminateInBreakReport", Report::Break, SIGTERM},
                      SignalDuringReport{"HangUpInBreakReport", Report::Break, SIGHUP}),
    [](const ::testing::TestParamInfo<SignalDuringReport>& info) { return std::string(info.param.name); });

}  // namespace

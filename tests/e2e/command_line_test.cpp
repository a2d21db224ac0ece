// SPDX-License-Identifier: GPL-3.0-or-later
// The programs' command line: answers and refusals on plain pipes, where no
// terminal exists to need, and the language chosen by option and variable in
// a pseudo-terminal, where the guide shows it at once.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <array>
#include <string>
#include <vector>

#include "pty/pty_screen.h"

namespace {

using namespace std::chrono_literals;

struct Finished {
  int status = -1;  // the exit status, or -1 when the program did not exit
  std::string out;
  std::string err;
};

std::string drain(int fd) {
  std::string text;
  std::array<char, 4096> buffer;
  for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) {
    text.append(buffer.data(), static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

// Runs a program with no terminal at all: standard input from /dev/null,
// standard output and error into pipes, VELMOR_LANGUAGE as given (unset
// when empty).
Finished runWithPipes(std::string_view name, std::vector<std::string> arguments,
                      const std::string& variable = {}) {
  const std::string path = programPath(name).string();
  std::vector<char*> argv = {const_cast<char*>(path.c_str())};
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  int out[2];
  int err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) {
    throw std::runtime_error("pipe failed");
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    throw std::runtime_error("fork failed");
  }
  if (pid == 0) {
    // A child that cannot set up its files ends before the program runs.
    const int none = ::open("/dev/null", O_RDONLY);
    if (none < 0 || ::dup2(none, STDIN_FILENO) < 0 || ::dup2(out[1], STDOUT_FILENO) < 0 ||
        ::dup2(err[1], STDERR_FILENO) < 0) {
      ::_exit(126);
    }
    if (variable.empty()) {
      ::unsetenv("VELMOR_LANGUAGE");
    } else {
      ::setenv("VELMOR_LANGUAGE", variable.c_str(), 1);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  Finished finished;
  finished.out = drain(out[0]);
  finished.err = drain(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return finished;
}

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(ProgramCommandLine, HelpAndVersionAnswerOnStandardOutputWithoutATerminal) {
  for (const std::string_view program : {"velmor", "LEXIK"}) {
    SCOPED_TRACE(program);
    const Finished help = runWithPipes(program, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(firstLine(help.out),
              "Usage: " + std::string(program) + " [--language=LANGUAGE] [--help] [--version]");
    EXPECT_NE(help.out.find("en  English"), std::string::npos) << help.out;
    // Only the game shows message boxes.
    EXPECT_EQ(help.out.find("A message box stops the days until Esc closes it") != std::string::npos,
              program == "velmor")
        << help.out;
    EXPECT_EQ(help.err, "");

    const Finished version = runWithPipes(program, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(firstLine(version.out), std::string(program) + " (Velmor) " VELMOR_VERSION);
    EXPECT_EQ(version.err, "");
  }
}

TEST(ProgramCommandLine, AnUnknownLanguageOrOptionIsRefusedOnStandardErrorWithStatus2) {
  const struct {
    std::string_view program;
    std::vector<std::string> arguments;
    std::string variable;
    std::string first;
  } cases[] = {
      {"velmor", {"--language=xx"}, "", "velmor: unknown language 'xx' (known: ru, en)"},
      {"velmor", {"--language", "xx"}, "", "velmor: unknown language 'xx' (known: ru, en)"},
      {"velmor", {}, "xx", "velmor: unknown language 'xx' (known: ru, en) in VELMOR_LANGUAGE"},
      {"velmor", {"--fullscreen"}, "", "velmor: unrecognized option '--fullscreen'"},
      {"LEXIK", {"--language=de"}, "", "LEXIK: unknown language 'de' (known: ru, en)"},
      {"LEXIK", {"topic"}, "", "LEXIK: extra operand 'topic'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    std::vector<std::string> arguments = c.arguments;
    const Finished refused = runWithPipes(c.program, arguments, c.variable);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, c.first + "\nUsage: " + std::string(c.program) +
                               " [--language=LANGUAGE] [--help] [--version]\nTry '" + std::string(c.program) +
                               " --help' for more information.\n");
  }
}

TEST(ProgramCommandLine, ARefusalInATerminalLeavesItAsItWas) {
  PtyOptions options;
  options.arguments = {"--language=xx"};
  PtyScreen screen(programPath("velmor"), options);
  const auto status = screen.waitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(WEXITSTATUS(*status), 2);
  // The message alone, from where the cursor stood; nothing cleared, drawn or
  // hidden, and the modes as they were.
  EXPECT_EQ(screen.text(1, 1, 45), "velmor: unknown language 'xx' (known: ru, en)") << screen.dump();
  EXPECT_TRUE(screen.rowText(2).starts_with("Usage: velmor")) << screen.dump();
  EXPECT_EQ(screen.cursor(), (CursorPosition{4, 1, true}));
  EXPECT_TRUE(isRestored(screen.modes()));
}

// The guide's menu title in the language LEXIK was started in.
struct GuideStart {
  std::vector<std::string> arguments;
  std::vector<std::string> environment;
  std::string title;
};

TEST(ProgramCommandLine, TheGuideShowsTheLanguageOfItsOptionOrVariableButNotOfTheLocale) {
  const GuideStart cases[] = {
      {{}, {}, "Энциклопедия  Velmor"},
      {{"--language=en"}, {}, "Velmor Encyclopedia"},
      {{"--language", "en"}, {}, "Velmor Encyclopedia"},
      {{}, {"VELMOR_LANGUAGE=en"}, "Velmor Encyclopedia"},
      {{"--language=ru"}, {"VELMOR_LANGUAGE=en"}, "Энциклопедия  Velmor"},
      {{}, {"LANG=en_GB.UTF-8", "LANGUAGE=en", "LC_ALL=en_GB.UTF-8"}, "Энциклопедия  Velmor"},
  };
  for (const GuideStart& c : cases) {
    SCOPED_TRACE(c.title);
    PtyOptions options;
    options.arguments = c.arguments;
    options.environment = c.environment;
    PtyScreen screen(programPath("LEXIK"), options);
    EXPECT_TRUE(screen.waitForText(c.title)) << screen.dump();
    screen.send("\x1b");
    const auto status = screen.waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(WEXITSTATUS(*status), 0);
  }
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// velmor_pty: a program in a pseudo-terminal of 80x25, its screen read back
// through libvterm, driven by commands on standard input, for the scripts
// and the browser tests that play the terminal edition.
//
//   velmor_pty [-C FOLDER] [-t FROZEN_TIME] [-e NAME=VALUE | -e NAME]... PROGRAM
//
// -C starts the program in FOLDER; -t freezes its wall clock at FROZEN_TIME
// (libfaketime's form, "2026-01-01 12:00:00.52", read as UTC) with the
// libfaketime the build found; -e sets or removes a variable of the
// environment. The program starts as PtyScreen starts one (TERM=xterm-256color,
// no COLORTERM).
//
// One command a line; each answer is a few lines and an empty one. The
// program's output is read all the while, so it never waits on the terminal.
//   send HEX...     the bytes, two hex digits each ("send 1b 4f 50" is F1): ok
//   screen          25 rows of glyphs, 25 rows of colours (the golden form),
//                   then "cursor ROW COLUMN shown|hidden"; a whole update
//   wait MS TEXT    until TEXT shows on a row (MS scaled by the test time
//                   factor): ok, or timeout
//   end MS          until the program ends: "exit STATUS", "signal NUMBER",
//                   or running
// At the end of its input the driver ends the program and itself.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "pty/pty_screen.h"
#include "pty/time_factor.h"

namespace {

// Throws when the reader has gone, which ends the driver.
void answer(const std::string& lines) {
  const std::string reply = lines + "\n\n";
  if (std::fwrite(reply.data(), 1, reply.size(), stdout) != reply.size() || std::fflush(stdout) != 0) {
    throw std::runtime_error("the answer could not be written");
  }
}

std::string bytesOf(std::istream& hex) {
  std::string bytes;
  for (std::string pair; hex >> pair;) {
    bytes += static_cast<char>(std::stoi(pair, nullptr, 16));
  }
  return bytes;
}

std::string screenAnswer(PtyScreen& screen) {
  // An update cut by a read is read to its end first, as the waits do.
  const auto giveUp = std::chrono::steady_clock::now() + scaledDeadline(std::chrono::seconds(5));
  while (screen.midUpdate() && std::chrono::steady_clock::now() < giveUp) {
    screen.pumpFor(std::chrono::milliseconds(20));
  }
  std::string lines = screen.dumpWithColours();
  const CursorPosition cursor = screen.cursor();
  lines += "cursor " + std::to_string(cursor.row) + " " + std::to_string(cursor.column) +
           (cursor.visible ? " shown" : " hidden");
  return lines;
}

std::string endAnswer(PtyScreen& screen, std::chrono::milliseconds timeout) {
  const std::optional<int> status = screen.waitForExit(timeout);
  if (!status) {
    return "running";
  }
  if (WIFSIGNALED(*status)) {
    return "signal " + std::to_string(WTERMSIG(*status));
  }
  return "exit " + std::to_string(WEXITSTATUS(*status));
}

// Runs one command line; false for one it does not know.
bool run(PtyScreen& screen, const std::string& line) {
  std::istringstream words(line);
  std::string command;
  words >> command;
  if (command == "send") {
    screen.send(bytesOf(words));
    answer("ok");
  } else if (command == "screen") {
    answer(screenAnswer(screen));
  } else if (command == "wait") {
    long ms = 0;
    words >> ms;
    std::string text;
    std::getline(words >> std::ws, text);
    answer(screen.waitForText(text, std::chrono::milliseconds(ms)) ? "ok" : "timeout");
  } else if (command == "end") {
    long ms = 0;
    words >> ms;
    answer(endAnswer(screen, std::chrono::milliseconds(ms)));
  } else {
    return false;
  }
  return true;
}

int usage(const char* self) {
  static_cast<void>(std::fprintf(
      stderr, "usage: %s [-C FOLDER] [-t FROZEN_TIME] [-e NAME=VALUE | -e NAME]... PROGRAM\n", self));
  return 2;
}

// Runs the commands of standard input until it ends (status 0) or brings
// one the driver does not know (status 2).
int serve(PtyScreen& screen, const char* self) {
  std::string input;
  for (;;) {
    for (std::size_t end; (end = input.find('\n')) != std::string::npos; input.erase(0, end + 1)) {
      if (!run(screen, input.substr(0, end))) {
        static_cast<void>(
            std::fprintf(stderr, "%s: no such command: %s\n", self, input.substr(0, end).c_str()));
        return 2;
      }
    }
    // A closed terminal is always readable: only the commands are waited for then.
    pollfd fds[] = {{STDIN_FILENO, POLLIN, 0}, {screen.closed() ? -1 : screen.fd(), POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      continue;
    }
    if (fds[1].revents != 0) {
      screen.pumpFor(std::chrono::milliseconds(0));
    }
    if (fds[0].revents != 0) {
      char buffer[4096];
      const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (n <= 0) {
        return 0;  // the screen's end kills the program if it still runs
      }
      input.append(buffer, static_cast<std::size_t>(n));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  PtyOptions options;
  for (int option; (option = ::getopt(argc, argv, "+C:t:e:")) != -1;) {
    if (option == 'C') {
      options.workingDirectory = optarg;
    } else if (option == 't') {
      if (!canFreezeClock()) {
        static_cast<void>(
            std::fprintf(stderr, "%s: the build found no libfaketime to freeze the clock with\n", argv[0]));
        return 1;
      }
      const std::vector<std::string> frozen = frozenClock(optarg);
      options.environment.insert(options.environment.end(), frozen.begin(), frozen.end());
    } else if (option == 'e') {
      options.environment.emplace_back(optarg);
    } else {
      return usage(argv[0]);
    }
  }
  if (optind != argc - 1) {
    return usage(argv[0]);
  }
  try {
    PtyScreen screen(argv[optind], options);
    return serve(screen, argv[0]);
  } catch (const std::exception& error) {
    static_cast<void>(std::fprintf(stderr, "%s: %s\n", argv[0], error.what()));
    return 1;
  }
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "faults/fault_support.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "pty/pty_screen.h"
#include "pty/time_factor.h"

namespace fs = std::filesystem;

// Lets the fault tests run the real game behind a terminal and watch it from outside: its folder's
// content, names appearing there, its processor time, its output and its end. The waiting methods
// of BarePty keep reading the terminal and drop what they read, because a program whose output
// nobody takes blocks once the terminal's buffer is full. A FolderWatch has to exist before the
// file it should report, as inotify tells nothing of earlier events. reachMainMenu comes before
// enterNewGame, whose key is a choice of that menu.
static_assert(kSkipIntro.size() == 13);

// Two snapshots compare equal only if names and bytes all match, so a leftover file shows as well
// as a changed one. The marker for folders makes even an empty one count.
FolderContent folderContent(const fs::path& folder) {
  FolderContent content;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).string();
    if (entry.is_directory()) {
      content[name] = "<folder>";
    } else {
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      content[name] = bytes.str();
    }
  }
  return content;
}

FolderWatch::FolderWatch(const fs::path& folder) {
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  // A file written elsewhere and renamed into the folder raises IN_MOVED_TO, not IN_CREATE, so
  // both are needed. Subfolders are not watched.
  if (fd_ < 0 || ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO) < 0) {
    throw std::runtime_error("inotify on " + folder.string() + ": " + std::strerror(errno));
  }
}

FolderWatch::~FolderWatch() { ::close(fd_); }

// Names before the first match are discarded, so a later call with another prefix cannot find
// them; names after it stay queued for the next call.
std::optional<std::string> FolderWatch::takeAppeared(std::string_view prefix) {
  alignas(inotify_event) char buffer[4096];
  // The descriptor is non-blocking, so read returns -1 once no event is pending and the loop ends
  // without waiting.
  for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      // Events vary in length: the name's len bytes, padding included, follow the fixed part. With
      // a 16-byte fixed part and a len of 16, the next event starts 32 bytes on.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->len > 0) {
        appeared_.emplace_back(event->name);
      }
    }
  }
  while (!appeared_.empty()) {
    std::string name = std::move(appeared_.front());
    appeared_.pop_front();
    if (name.starts_with(prefix)) {
      return name;
    }
  }
  return std::nullopt;
}

std::chrono::microseconds cpuTimeOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), {});
  // Fields after the command's closing parenthesis; utime and stime are the
  // 14th and 15th of the line.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long long ticks = 0;
  // Counting starts at 3 because the process id and the command were cut off. The cut is at the
  // last parenthesis, as a command name may itself contain blanks and parentheses.
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i >= 14) {
      ticks += std::stoll(field);
    }
  }
  // Multiplying before dividing keeps the fraction of a second: at 100 ticks per second, 7 ticks
  // give 70000 microseconds.
  return std::chrono::microseconds(ticks * 1'000'000 / ::sysconf(_SC_CLK_TCK));
}

BarePty::BarePty(const fs::path& folder)
    : game_({{programPath("velmor").string()}, {"TERM=xterm-256color", "COLORTERM"}, folder}) {}

namespace {

using namespace std::chrono_literals;

// Rounds toward zero, so less than a millisecond left already counts as none; past the deadline
// the result is negative.
std::chrono::milliseconds leftUntil(std::chrono::steady_clock::time_point until) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
}

}  // namespace

// The duration is taken as given, while the timeouts of the other waits go through scaledDeadline.
void BarePty::drain(std::chrono::milliseconds duration) {
  const auto until = std::chrono::steady_clock::now() + duration;
  std::string dropped;
  for (auto left = leftUntil(until); left > 0ms && !game_.closed(); left = leftUntil(until)) {
    game_.read(std::min(left, 20ms), dropped);
    dropped.clear();
  }
}

bool BarePty::awaitOutput(std::chrono::milliseconds timeout, std::string_view bytes) {
  const auto until = std::chrono::steady_clock::now() + scaledDeadline(timeout);
  std::string seen;
  for (auto left = leftUntil(until); left > 0ms && !game_.closed(); left = leftUntil(until)) {
    // The text may still hold the tail of earlier reads, so growth is what shows new output. The
    // tail lets a match split over two reads be found.
    const std::size_t before = seen.size();
    game_.read(std::min(left, 20ms), seen);
    if (seen.size() > before && seen.find(bytes) != std::string::npos) {
      return true;
    }
    // Only a piece as long as `bytes` can still begin a match.
    if (seen.size() > bytes.size()) {
      seen.erase(0, seen.size() - bytes.size());
    }
  }
  return false;
}

std::optional<std::string> BarePty::drainUntilAppears(FolderWatch& watch, std::string_view prefix,
                                                      std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + scaledDeadline(timeout);
  std::string dropped;
  for (;;) {
    if (auto name = watch.takeAppeared(prefix)) {
      return name;
    }
    const auto left = leftUntil(until);
    if (left <= 0ms) {
      return std::nullopt;
    }
    std::array<pollfd, 2> fds{{{watch.fd(), POLLIN, 0}, {game_.fd(), POLLIN, 0}}};
    // The time left is positive here, which matters because poll waits without limit on a negative
    // one. The watch's own result needs no check, since the next round asks takeAppeared anyway.
    if (::poll(fds.data(), fds.size(), static_cast<int>(left.count())) <= 0) {
      continue;
    }
    if (fds[1].revents & POLLIN) {
      game_.read(0ms, dropped);
      dropped.clear();
    }
  }
}

std::optional<ProgramEnd> BarePty::waitForEnd(std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + scaledDeadline(timeout);
  std::string dropped;
  for (;;) {
    if (auto end = game_.end()) {
      return end;
    }
    if (leftUntil(until) <= 0ms) {
      return std::nullopt;
    }
    const std::size_t before = dropped.size();
    // Sleeps 2 ms when nothing was read, so that the loop does not spin while a closed terminal's
    // process is still ending.
    if (game_.closed() || !game_.read(5ms, dropped) || dropped.size() == before) {
      ::poll(nullptr, 0, 2);
    }
    dropped.clear();
  }
}

// A failed ASSERT returns from this helper only; the calling test goes on unless it checks for a
// fatal failure itself.
void reachMainMenu(PtyScreen& screen) {
  screen.send(kSkipIntro);
  ASSERT_TRUE(screen.waitForTextAt(19, 33, "NEW GAME     N", 30s)) << screen.dump();
}

void enterNewGame(PtyScreen& screen) {
  screen.send("n");
  ASSERT_TRUE(screen.waitForText("Тема сообщения :", 10s)) << screen.dump();
  ASSERT_TRUE(screen.waitForText("Год", 10s)) << screen.dump();
}

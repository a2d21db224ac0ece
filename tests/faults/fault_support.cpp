// SPDX-License-Identifier: GPL-3.0-or-later
#include "faults/fault_support.h"

#include <poll.h>
#include <pty.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "e2e/pty_screen.h"
#include "support/time_factor.h"

namespace fs = std::filesystem;

static_assert(kSkipIntro.size() == 13);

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
  if (fd_ < 0 || ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO) < 0) {
    throw std::runtime_error("inotify on " + folder.string() + ": " + std::strerror(errno));
  }
}

FolderWatch::~FolderWatch() { ::close(fd_); }

std::optional<std::string> FolderWatch::takeAppeared(std::string_view prefix) {
  alignas(inotify_event) char buffer[4096];
  for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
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
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i >= 14) {
      ticks += std::stoll(field);
    }
  }
  return std::chrono::microseconds(ticks * 1'000'000 / ::sysconf(_SC_CLK_TCK));
}

BarePty::BarePty(const fs::path& folder) {
  const std::string path = programPath("velmor").string();
  const std::string where = folder.string();
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) {
    throw std::runtime_error("forkpty failed");
  }
  if (pid_ == 0) {
    ::setenv("TERM", "xterm-256color", 1);
    ::unsetenv("COLORTERM");
    if (::chdir(where.c_str()) != 0) {
      ::_exit(126);
    }
    ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
}

BarePty::~BarePty() {
  if (!reaped_) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  if (master_ >= 0) {
    ::close(master_);
  }
}

void BarePty::send(std::string_view bytes) {
  while (!bytes.empty() && master_ >= 0) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

namespace {

using namespace std::chrono_literals;

// Reads what the master has within `wait`, adding it to `seen` if given;
// true when something came.
bool readOnce(int master, int waitMs, std::string* seen = nullptr) {
  pollfd fd{master, POLLIN, 0};
  if (::poll(&fd, 1, waitMs) <= 0) {
    return false;
  }
  char buffer[65536];
  const ssize_t n = ::read(master, buffer, sizeof buffer);
  if (n > 0 && seen != nullptr) {
    seen->append(buffer, static_cast<std::size_t>(n));
  }
  return n > 0;
}

}  // namespace

void BarePty::drain(std::chrono::milliseconds duration) {
  const auto until = std::chrono::steady_clock::now() + duration;
  while (master_ >= 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left <= 0ms) {
      return;
    }
    readOnce(master_, static_cast<int>(std::min(left, 20ms).count()));
  }
}

bool BarePty::awaitOutput(std::chrono::milliseconds timeout, std::string_view bytes) {
  const auto until = std::chrono::steady_clock::now() + scaledDeadline(timeout);
  std::string seen;
  while (master_ >= 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left <= 0ms) {
      return false;
    }
    if (readOnce(master_, static_cast<int>(std::min(left, 20ms).count()), &seen) &&
        seen.find(bytes) != std::string::npos) {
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
  for (;;) {
    if (auto name = watch.takeAppeared(prefix)) {
      return name;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left <= 0ms) {
      return std::nullopt;
    }
    std::array<pollfd, 2> fds{{{watch.fd(), POLLIN, 0}, {master_, POLLIN, 0}}};
    if (::poll(fds.data(), fds.size(), static_cast<int>(left.count())) <= 0) {
      continue;
    }
    if (fds[1].revents & POLLIN) {
      char buffer[65536];
      [[maybe_unused]] const ssize_t n = ::read(master_, buffer, sizeof buffer);
    }
  }
}

termios BarePty::modes() const {
  termios modes{};
  ::tcgetattr(master_, &modes);
  return modes;
}

void BarePty::closeTerminal() {
  ::close(master_);
  master_ = -1;
}

std::optional<ChildEnd> BarePty::waitForEnd(std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + scaledDeadline(timeout);
  for (;;) {
    int status = 0;
    rusage usage{};
    if (::wait4(pid_, &status, WNOHANG, &usage) == pid_) {
      reaped_ = true;
      const auto cpu = std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
      return ChildEnd{status, cpu};
    }
    if (std::chrono::steady_clock::now() >= until) {
      return std::nullopt;
    }
    if (master_ < 0 || !readOnce(master_, 5)) {
      ::poll(nullptr, 0, 2);
    }
  }
}

void reachMainMenu(PtyScreen& screen) {
  screen.send(kSkipIntro);
  ASSERT_TRUE(screen.waitForTextAt(19, 33, "NEW GAME     N", 30s)) << screen.dump();
}

void enterNewGame(PtyScreen& screen) {
  screen.send("n");
  ASSERT_TRUE(screen.waitForText("Тема сообщения :", 10s)) << screen.dump();
  ASSERT_TRUE(screen.waitForText("Год", 10s)) << screen.dump();
}

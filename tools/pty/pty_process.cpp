// SPDX-License-Identifier: GPL-3.0-or-later
#include "pty/pty_process.h"

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <system_error>

// Runs a program on the far side of a pseudo-terminal and keeps the near side in master_ and the
// child's process id in pid_. Bytes go in through send() and come out only when read() is called,
// which also notices the hang-up that closed() then reports. end() collects the exit status at
// most once and stores it in end_; the destructor looks there to decide whether a child is still
// left to kill and reap.
extern char** environ;

namespace {

// Found by the build in the architecture's library folder; empty without it.
constexpr std::string_view kFakeTimeLibrary = VELMOR_FAKETIME_LIBRARY;

std::vector<std::string> environmentWith(const std::vector<std::string>& changes) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    entries.emplace_back(*entry);
  }
  for (const std::string& change : changes) {
    // Without '=' the position is npos and substr takes the whole entry as the name, so "TERM"
    // only removes, while "TERM=xterm" removes the old value and is then appended.
    const std::size_t equals = change.find('=');
    const std::string_view name = std::string_view(change).substr(0, equals);
    std::erase_if(entries, [&](const std::string& entry) {
      // Requiring '=' right after the name keeps longer names: a change to TERM leaves TERMINFO=x
      // alone.
      return entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=';
    });
    if (equals != std::string::npos) {
      entries.push_back(change);
    }
  }
  return entries;
}

winsize windowSize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  return size;
}

}  // namespace

PtyProcess::PtyProcess(const PtyProgram& program) {
  if (program.argv.empty()) {
    throw std::invalid_argument("no program to start");
  }
  // Everything the child needs is made before the fork.
  const std::vector<std::string> entries = environmentWith(program.environment);
  // These pointers borrow the strings of `entries`, which must stay alive and unchanged until
  // execve.
  std::vector<char*> envp;
  envp.reserve(entries.size() + 1);
  for (const std::string& entry : entries) {
    envp.push_back(const_cast<char*>(entry.c_str()));
  }
  envp.push_back(nullptr);
  std::vector<char*> argv;
  argv.reserve(program.argv.size() + 1);
  for (const std::string& argument : program.argv) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  const std::string folder = program.workingDirectory.string();

  winsize size = windowSize(program.rows, program.columns);
  // Returns in both processes: the parent gets the child's id and master_, the child gets 0 with
  // the terminal as its standard streams.
  pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) {
    throw std::runtime_error("forkpty failed");
  }
  if (pid_ == 0) {
    // The folder changes before execve, so a relative program path is looked up from there. A
    // failure shows to the parent as exit status 126 here or 127 for execve; _exit leaves the
    // parent's copied stdio buffers unflushed.
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
      ::_exit(126);
    }
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
}

PtyProcess::~PtyProcess() {
  // Once end() has reaped the child, its id may belong to another process, so it must not be
  // signalled.
  if (!end_) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  if (master_ >= 0) {
    ::close(master_);
  }
}

void PtyProcess::send(std::string_view bytes) {
  while (!bytes.empty() && master_ >= 0) {
    // A write may accept only part of the bytes; the loop sends the remainder.
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      continue;
    }
    if (n <= 0) {
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void PtyProcess::signal(int signo) { ::kill(pid_, signo); }

void PtyProcess::resize(int rows, int columns) {
  const winsize size = windowSize(rows, columns);
  if (::ioctl(master_, TIOCSWINSZ, &size) != 0) {
    throw std::system_error(errno, std::generic_category(), "the window size");
  }
}

bool PtyProcess::read(std::chrono::milliseconds wait, std::string& output) {
  if (closed()) {
    return false;
  }
  pollfd fd{master_, POLLIN, 0};
  // A negative timeout would make poll wait forever, hence the floor of zero. A wait that brings
  // nothing returns true, as the terminal is still open.
  if (::poll(&fd, 1, static_cast<int>(std::max(wait, std::chrono::milliseconds::zero()).count())) <= 0) {
    return true;
  }
  char buffer[65536];
  const ssize_t n = ::read(master_, buffer, sizeof buffer);
  if (n > 0) {
    output.append(buffer, static_cast<std::size_t>(n));
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    hungUp_ = true;  // EIO: every holder of the terminal's other side has gone
  }
  return !closed();
}

void PtyProcess::closeTerminal() {
  if (master_ >= 0) {
    ::close(master_);
    // Marks the descriptor as gone, so the destructor does not close the same number again.
    master_ = -1;
  }
}

termios PtyProcess::modes() const {
  termios modes{};
  // Zeroed modes would pass for raw ones.
  if (::tcgetattr(master_, &modes) != 0) {
    throw std::system_error(errno, std::generic_category(), "the terminal's modes");
  }
  return modes;
}

std::optional<ProgramEnd> PtyProcess::end() {
  if (!end_) {
    int status = 0;
    rusage usage{};
    // With WNOHANG the result is 0 while the program runs, leaving end_ empty. A match reaps the
    // child and cannot be repeated, so the result is kept.
    if (::wait4(pid_, &status, WNOHANG, &usage) == pid_) {
      // User and system time are added; 1 s 700000 µs and 0 s 600000 µs give 2300000 µs, with no
      // carry to handle.
      const auto cpu = std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
      end_ = ProgramEnd{status, cpu};
    }
  }
  return end_;
}

bool canFreezeClock() { return !kFakeTimeLibrary.empty(); }

std::vector<std::string> frozenClock(std::string_view time) {
  if (!canFreezeClock()) {
    return {};
  }
  return {"LD_PRELOAD=" + std::string(kFakeTimeLibrary), "FAKETIME=" + std::string(time),
          "FAKETIME_DONT_FAKE_MONOTONIC=1", "TZ=UTC"};
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/terminal/system.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <system_error>

#include "console/terminal/system_config.h"

#if VELMOR_HAVE_NSGETEXECUTABLEPATH
#include <mach-o/dyld.h>
#endif
#if VELMOR_HAVE_KERN_PROC_PATHNAME
#include <sys/sysctl.h>
#include <sys/types.h>
#endif

namespace fs = std::filesystem;

namespace {

// Absolute path with symbolic links followed. The file must exist; any failure gives an empty
// result instead of an exception.
std::optional<fs::path> resolved(const fs::path& file) {
  std::error_code error;
  fs::path real = fs::canonical(file, error);
  if (error) {
    return std::nullopt;
  }
  return real;
}

// Folders can carry the execute permission too, so the file type is checked as well.
bool isRunnable(const fs::path& file) {
  std::error_code error;
  return fs::is_regular_file(file, error) && ::access(file.c_str(), X_OK) == 0;
}

// The program's file as the system tells it, where it does.
std::optional<fs::path> toldBySystem() {
#if VELMOR_HAVE_PROC_SELF_EXE
  // The link names the real file; read as it is rather than resolved, it
  // still names the right folder once an upgrade has replaced the file.
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) {
    return std::nullopt;
  }
  return self;
#elif VELMOR_HAVE_NSGETEXECUTABLEPATH
  std::uint32_t size = 0;
  // With no room given, this call fails but sets size to the bytes needed, the terminating zero
  // included.
  static_cast<void>(_NSGetExecutablePath(nullptr, &size));
  std::string name(size, '\0');
  if (_NSGetExecutablePath(name.data(), &size) != 0) {
    return std::nullopt;
  }
  // c_str() ends the path at its first zero, so the terminator counted in size does not become
  // part of it.
  return resolved(name.c_str());
#elif VELMOR_HAVE_KERN_PROC_PATHNAME
  // The -1 asks for the calling process. As above, a first call gets the size and a second the
  // text.
  int request[] = {CTL_KERN, KERN_PROC, KERN_PROC_PATHNAME, -1};
  std::size_t size = 0;
  if (::sysctl(request, 4, nullptr, &size, nullptr, 0) != 0) {
    return std::nullopt;
  }
  std::string name(size, '\0');
  if (::sysctl(request, 4, name.data(), &size, nullptr, 0) != 0) {
    return std::nullopt;
  }
  return resolved(name.c_str());
#else
  return std::nullopt;
#endif
}

// PATH's value, or the system's default search path when it is unset, as
// the shell searches then.
std::string searchPathOfEnvironment() {
  if (const char* path = std::getenv("PATH")) {
    return path;
  }
  // confstr counts the terminating zero and returns 0 when there is no value; the check below
  // keeps pop_back off an empty string.
  std::string path(::confstr(_CS_PATH, nullptr, 0), '\0');
  if (path.empty()) {
    return path;
  }
  static_cast<void>(::confstr(_CS_PATH, path.data(), path.size()));
  path.pop_back();  // the terminating zero
  return path;
}

#if !VELMOR_HAVE_PIPE2
// Adds one flag and keeps those already set; -1 on failure, with errno from fcntl.
int setFlag(int fd, int get, int set, int flag) {
  const int flags = ::fcntl(fd, get);
  return flags < 0 ? -1 : ::fcntl(fd, set, flags | flag);
}
#endif

}  // namespace

std::optional<fs::path> executableFromArgument(std::string_view argv0, std::string_view searchPath) {
  if (argv0.empty()) {
    return std::nullopt;
  }
  // A name with a slash is a path already and is never looked up in searchPath.
  if (argv0.find('/') != std::string_view::npos) {
    return isRunnable(fs::path(argv0)) ? resolved(fs::path(argv0)) : std::nullopt;
  }
  // An empty entry means the current folder. "/bin::/usr/bin" gives "/bin" (0 to 4), "." (5 to 5)
  // and "/usr/bin" (6 to 14); 14 is the size, so the search ends there. An empty searchPath still
  // tries the current folder once.
  for (std::size_t start = 0;;) {
    const std::size_t end = std::min(searchPath.find(':', start), searchPath.size());
    const std::string_view folder = searchPath.substr(start, end - start);
    const fs::path candidate = (folder.empty() ? fs::path(".") : fs::path(folder)) / argv0;
    if (isRunnable(candidate)) {
      // The first runnable match decides, even if resolving it then fails.
      return resolved(candidate);
    }
    if (end == searchPath.size()) {
      return std::nullopt;
    }
    start = end + 1;
  }
}

std::optional<fs::path> executablePath(const char* argv0) {
  if (auto told = toldBySystem()) {
    return told;
  }
  return executableFromArgument(argv0 != nullptr ? argv0 : "", searchPathOfEnvironment());
}

// Returns 0, or -1 with errno set. Both ends are closed on exec, and NonBlocking applies to both.
int makePipe(int (&ends)[2], PipeMode mode) {
  const int statusFlags = mode == PipeMode::NonBlocking ? O_NONBLOCK : 0;
#if VELMOR_HAVE_PIPE2
  return ::pipe2(ends, O_CLOEXEC | statusFlags);
#else
  // Without pipe2 the flags come after the pipe; no child program is started
  // in between, so the ends cannot leak into one.
  if (::pipe(ends) != 0) {
    return -1;
  }
  for (const int fd : ends) {
    // Close-on-exec is a descriptor flag and O_NONBLOCK a status flag; fcntl reads and sets the
    // two kinds by different commands.
    if (setFlag(fd, F_GETFD, F_SETFD, FD_CLOEXEC) != 0 ||
        (statusFlags != 0 && setFlag(fd, F_GETFL, F_SETFL, statusFlags) != 0)) {
      // close may change errno, so the cause of the failure is kept across both calls.
      const int failure = errno;
      static_cast<void>(::close(ends[0]));
      static_cast<void>(::close(ends[1]));
      errno = failure;
      return -1;
    }
  }
  return 0;
#endif
}

// Returns what poll does: the number of ready entries, 0 when time ran out, -1 on an error or a
// signal. No timeout waits for ever; a negative one counts as zero.
int waitForEvents(pollfd* fds, nfds_t count, std::optional<Duration> timeout) {
#if VELMOR_HAVE_PPOLL
  timespec wait{};
  if (timeout) {
    const auto nanoseconds = std::max(Duration::zero(), *timeout).count();
    // 1,500,000,000 ns becomes 1 s and 500,000,000 ns; tv_nsec must stay below one second.
    wait.tv_sec = static_cast<time_t>(nanoseconds / 1'000'000'000);
    wait.tv_nsec = static_cast<long>(nanoseconds % 1'000'000'000);
  }
  return ::ppoll(fds, count, timeout ? &wait : nullptr, nullptr);
#else
  int milliseconds = -1;
  if (timeout) {
    // Rounded up, so 0.3 ms waits 1 ms; rounded down it would be 0, and a caller looping until a
    // deadline would spin. The cap keeps the count within an int, so a longer wait ends early.
    const auto rounded = std::chrono::ceil<std::chrono::milliseconds>(std::max(Duration::zero(), *timeout));
    milliseconds = static_cast<int>(std::min<std::chrono::milliseconds::rep>(rounded.count(), 1'000'000'000));
  }
  return ::poll(fds, count, milliseconds);
#endif
}

const char* programName() {
#if VELMOR_HAVE_GETPROGNAME
  return ::getprogname();
#else
  return program_invocation_short_name;
#endif
}

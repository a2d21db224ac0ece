// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calls that Unix systems differ in, each made the way this system makes
// it (as CMake found it): the program's own file and name, pipes, and the
// wait for file descriptors.
#include <poll.h>

#include <filesystem>
#include <optional>
#include <string_view>

#include "console/platform.h"

// The running program's file, symbolic links resolved, as the system tells
// it (/proc/self/exe, _NSGetExecutablePath, sysctl's KERN_PROC_PATHNAME);
// where it cannot, found from `argv0` as executableFromArgument finds it.
// Empty when neither way finds it.
std::optional<std::filesystem::path> executablePath(const char* argv0);

// The program that `argv0` names as the shell found it, symbolic links
// resolved: from the current folder when it holds a slash, otherwise the
// first runnable file of that name along `searchPath` (PATH's value, where an
// empty entry is the current folder). Empty when there is none.
std::optional<std::filesystem::path> executableFromArgument(std::string_view argv0,
                                                            std::string_view searchPath);

enum class PipeMode { Blocking, NonBlocking };
// Makes a pipe whose ends are closed on exec, as pipe() does: 0, or -1 with
// errno set.
int makePipe(int (&ends)[2], PipeMode mode);

// Waits at most `timeout` (for ever when empty) for the events of `fds`, as
// poll() does and with its result. Where the system has no ppoll the wait is
// rounded up to whole milliseconds, so that it never ends before its time.
int waitForEvents(pollfd* fds, nfds_t count, std::optional<Duration> timeout);

// The program's file name without its folder, for what it says on stderr.
const char* programName();

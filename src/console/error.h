// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Failures that end a program. Nothing in either program catches them except
// its top level, which shows the fatal error report and ends.
#include <cstdint>
#include <string>
#include <string_view>
#include "console/source_location.h"

inline constexpr std::string_view kFileNotFound = "File not found";
inline constexpr std::string_view kPathNotFound = "Path not found";
inline constexpr std::string_view kBadFileName = "Bad file name";
inline constexpr std::string_view kPathFileAccessError = "Path/File access error";
inline constexpr std::string_view kTooManyFiles = "Too many files";
inline constexpr std::string_view kDiskFull = "Disk full";
inline constexpr std::string_view kInputPastEnd = "Input past end of file";
inline constexpr std::string_view kFileAlreadyOpen = "File already open";
inline constexpr std::string_view kOverflow = "Overflow";
inline constexpr std::string_view kDivisionByZero = "Division by zero";
inline constexpr std::string_view kIllegalFunctionCall = "Illegal function call";
inline constexpr std::string_view kOutOfMemory = "Out of memory";
inline constexpr std::string_view kDiskNotReady = "Disk not ready";
inline constexpr std::string_view kDeviceIoError = "Device I/O error";

// Where a failure happened, as the report shows it: a line number and a
// segment:offset address, both derived from the failing call site. They
// identify that place and stay the same from run to run of one build, but
// they move whenever the source changes: nothing may rely on their values.
struct ErrorSite {
  unsigned line = 0;
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
};

ErrorSite siteOf(const SourceLocation& where);

struct RuntimeError {
  std::string message;
  ErrorSite site;
};

// The break key (Ctrl-C) was read.
struct BreakKey {};

// The terminal went away or a terminating signal arrived: the program ends
// quietly, restoring what it can. `signal` is 0 when the terminal closed.
struct TerminalGone {
  int signal = 0;
};

[[noreturn]] void raiseError(std::string_view message, SourceLocation where = SourceLocation::current());

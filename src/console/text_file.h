// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text files, always file number 1 with at most one open: writing in print
// zones with an 8-bit column counter, reading numbers, deleting by pattern.
// A file opened for writing is written beside its target and moved over it
// only when it is closed complete, so a failure never destroys the old file.
// The files go through the POSIX calls on every platform (the browser's are
// emscripten's, kept by Platform::keepFiles); a failure ends the program with
// the report its std::error_code maps to.
#include <cstdint>
#include <string>
#include <string_view>
#include "console/source_location.h"

struct Console;
enum class PrintEnding;

struct TextFile {
  enum class Mode { Closed, Reading, Writing } mode = Mode::Closed;
  std::string path;  // the name as the file system sees it
  std::string data;  // reading: the whole file; writing: the buffer
  std::size_t readPos = 0;
  std::uint8_t column = 0;  // the 8-bit column counter of a written line
  std::string tempPath;     // writing: the file beside the target
};

// A file name as the file system stores it: Latin letters upper-cased, then
// in UTF-8 ("тест.sav" is the file тест.SAV).
std::string fileSystemName(std::string_view name);

void openForReading(Console& con, std::string_view name, SourceLocation where = SourceLocation::current());
void openForWriting(Console& con, std::string_view name, SourceLocation where = SourceLocation::current());
void writeText(Console& con, std::string_view text, PrintEnding ending,
               SourceLocation where = SourceLocation::current());
void writeNumber(Console& con, float value, PrintEnding ending,
                 SourceLocation where = SourceLocation::current());
float readNumber(Console& con, SourceLocation where = SourceLocation::current());
void closeAllFiles(Console& con, SourceLocation where = SourceLocation::current());
void deleteFile(Console& con, std::string_view name, SourceLocation where = SourceLocation::current());

// On the way out after a failure: reading files are closed and an unfinished
// written file is dropped, leaving the old one as it was.
void abandonFiles(Console& con) noexcept;

// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "console/console.h"
#include "console/cp866.h"
#include "console/error.h"
#include "console/number_text.h"

namespace {

// Latin letters only: the code page's other letters stay as typed.
std::string upperCasedLatin(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return out;
}

// Using file number 1 when it is not open, or in the other mode. The
// programs never do either.
constexpr std::string_view kBadFileNumber = "Bad file number";
constexpr std::string_view kBadFileMode = "Bad file mode";

struct SplitName {
  std::string folder;  // empty for the current directory, else ends in '/'
  std::string base;
};

SplitName splitName(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) {
    return {{}, path};
  }
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

bool isFolder(const std::string& folder) {
  struct stat st {};
  return folder.empty() || (stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

// The failure of the POSIX call that just failed.
std::error_code lastError() { return {errno, std::generic_category()}; }

// The report for a failed file operation on `path`.
std::string_view fileErrorMessage(std::error_code error, const std::string& path) {
  const std::error_condition condition = error.default_error_condition();
  if (condition.category() != std::generic_category()) {
    return kDeviceIoError;
  }
  switch (condition.value()) {
    case ENOENT:
      return isFolder(splitName(path).folder) ? kFileNotFound : kPathNotFound;
    case ENOTDIR:
    case ELOOP:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBUSY:
      return kPathFileAccessError;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    case EMFILE:
    case ENFILE:
    case EEXIST:  // no unique temporary name is left in the folder
      return kTooManyFiles;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return kBadFileName;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return kDiskNotReady;
    default:
      return kDeviceIoError;
  }
}

[[noreturn]] void raiseFileError(std::error_code error, const std::string& path, SourceLocation where) {
  raiseError(fileErrorMessage(error, path), where);
}

// The name as the file system sees it, refused when no file can have it.
std::string checkedName(std::string_view name, SourceLocation where) {
  if (name.empty() || name.find('\0') != std::string_view::npos) {
    raiseError(kBadFileName, where);
  }
  return fileSystemName(name);
}

bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa {};
  struct stat sb {};
  if (stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0) {
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  }
  std::error_code ignored;
  return std::filesystem::absolute(a, ignored).lexically_normal() ==
         std::filesystem::absolute(b, ignored).lexically_normal();
}

bool isOpenFile(const TextFile& file, const std::string& path) {
  return file.mode != TextFile::Mode::Closed && sameFile(file.path, path);
}

bool hasWildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

// "*" stands for any run of characters, "?" for exactly one.
bool matchesPattern(std::string_view pattern, std::string_view name) {
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t star = std::string_view::npos;
  std::size_t resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') {
    ++p;
  }
  return p == pattern.size();
}

// The text goes in at once and the column is counted after: the weekly
// scratch file alone is 108893 bytes, and a call per byte was most of what
// its pause cost the browser edition.
void append(TextFile& file, std::string_view bytes) {
  file.data.append(bytes);
  for (const char c : bytes) {
    const auto code = static_cast<unsigned char>(c);
    if (code == '\r') {
      file.column = 0;
    } else if (code >= 32) {
      ++file.column;  // 8 bits wide: runs on from 255 to 0
    }
  }
}

TextFile& fileFor(Console& con, TextFile::Mode mode, SourceLocation where) {
  if (con.file.mode == TextFile::Mode::Closed) {
    raiseError(kBadFileNumber, where);
  }
  if (con.file.mode != mode) {
    raiseError(kBadFileMode, where);
  }
  return con.file;
}

// A read file ends where only blanks and line ends are left: the line end
// of the last line is no empty line of its own.
bool onlyLineEndsLeft(const std::string& data, std::size_t pos) {
  return data.find_first_not_of(" \r\n", pos) == std::string::npos;
}

struct FolderCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) {
      ::close(fd);
    }
  }
};

// Moves the finished temporary over the target; the failure of the step
// that failed.
std::error_code commitWrittenFile(const TextFile& file) {
  Descriptor out{::open(file.tempPath.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC)};
  if (out.fd < 0) {
    return lastError();
  }
  std::size_t done = 0;
  while (done < file.data.size()) {
    const ssize_t n = ::write(out.fd, file.data.data() + done, file.data.size() - done);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      return lastError();
    }
    if (n == 0) {
      return std::make_error_code(std::errc::io_error);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(out.fd) != 0) {
    return lastError();
  }
  const int fd = out.fd;
  out.fd = -1;
  if (::close(fd) != 0) {
    return lastError();
  }
  if (::rename(file.tempPath.c_str(), file.path.c_str()) != 0) {
    return lastError();
  }
  // The rename itself reaches the disk with the folder; a folder that cannot
  // be synced leaves the file complete all the same.
  const std::string folder = splitName(file.path).folder;
  Descriptor dir{::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.fd >= 0) {
    static_cast<void>(::fsync(dir.fd));
  }
  return {};
}

// The file a written name replaces: a symbolic link is followed, so that the
// file it points at is the one emptied, as writing through the link would.
std::string writeTarget(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
    return path;
  }
  const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : path;
}

mode_t newFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// A file without write permission counts as read-only and is not deleted,
// though its folder would let it go.
void refuseReadOnly(const std::string& path, SourceLocation where) {
  if (::access(path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
    raiseError(kPathFileAccessError, where);
  }
}

// The files of `folder` whose names match `pattern`, a code page 866 name
// with wildcards; `path` is the name as given, for the report of a folder
// that cannot be read.
std::vector<std::string> filesMatching(const std::string& folder, std::string_view pattern,
                                       const std::string& path, SourceLocation where) {
  const std::unique_ptr<DIR, FolderCloser> dir(opendir(folder.empty() ? "." : folder.c_str()));
  if (!dir) {
    raiseFileError(lastError(), path, where);
  }
  std::vector<std::string> matches;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string_view entryName = entry->d_name;
    // Hidden entries (and "." and "..") only match a pattern that asks for them.
    if (entryName.starts_with('.') && !pattern.starts_with('.')) {
      continue;
    }
    if (entryName == "." || entryName == "..") {
      continue;
    }
    // A name that no code page 866 text spells is no file of the programs.
    const auto codes = cp866::nameFromUtf8(entryName);
    if (!codes || !matchesPattern(pattern, upperCasedLatin(*codes))) {
      continue;
    }
    std::string match = folder + std::string(entryName);
    struct stat st {};
    if (lstat(match.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      continue;  // patterns match files only
    }
    matches.push_back(std::move(match));
  }
  return matches;
}

}  // namespace

// Mended: names went to the file system as their code page 866 bytes, which
// `ls` and file managers show as "????.SAV". They are stored in the file
// system's UTF-8 now, and read back from it in deleteFile's patterns, so the
// same typed name still finds the same file.
std::string fileSystemName(std::string_view name) { return cp866::nameToUtf8(upperCasedLatin(name)); }

void openForReading(Console& con, std::string_view name, SourceLocation where) {
  if (con.file.mode != TextFile::Mode::Closed) {
    raiseError(kFileAlreadyOpen, where);
  }
  const std::string path = checkedName(name, where);
  Descriptor in{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY)};
  if (in.fd < 0) {
    raiseFileError(lastError(), path, where);
  }
  std::string data;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(in.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      raiseFileError(lastError(), path, where);
    }
    if (n == 0) {
      break;
    }
    data.append(buffer, static_cast<std::size_t>(n));
  }
  con.file = TextFile{TextFile::Mode::Reading, path, std::move(data), 0, 0, {}};
}

void openForWriting(Console& con, std::string_view name, SourceLocation where) {
  if (con.file.mode != TextFile::Mode::Closed) {
    raiseError(kFileAlreadyOpen, where);
  }
  const std::string path = checkedName(name, where);
  if (splitName(path).base.empty()) {
    raiseError(kBadFileName, where);
  }
  const std::string target = writeTarget(path);

  // An existing target must be one we may write: a read-only file or a
  // folder of that name is refused before anything is created.
  mode_t mode = newFileMode();
  struct stat st {};
  if (stat(target.c_str(), &st) == 0) {
    const Descriptor probe{::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (probe.fd < 0) {
      raiseFileError(lastError(), target, where);
    }
    mode = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    raiseFileError(lastError(), target, where);
  }

  // Mended: emptying the target at the opening let a failing save destroy
  // the previous one. The text goes to a temporary beside the target, which
  // replaces it only when it is closed complete.
  const SplitName split = splitName(target);
  std::string temp = split.folder + "." + split.base + ".XXXXXX";
  const Descriptor created{mkostemp(temp.data(), O_CLOEXEC)};
  if (created.fd < 0) {
    raiseFileError(lastError(), target, where);
  }
  if (::fchmod(created.fd, mode) != 0) {
    const std::error_code error = lastError();
    ::unlink(temp.c_str());
    raiseFileError(error, target, where);
  }
  con.file = TextFile{TextFile::Mode::Writing, target, {}, 0, 0, std::move(temp)};
}

void writeText(Console& con, std::string_view text, PrintEnding ending, SourceLocation where) {
  TextFile& file = fileFor(con, TextFile::Mode::Writing, where);
  append(file, text);
  switch (ending) {
    case PrintEnding::LineEnd:
      append(file, "\r\n");
      break;
    case PrintEnding::NoEnd:
      break;
    case PrintEnding::NextZone: {
      // The blanks in place, as append counts them (8 bits wide).
      const int blanks = kZoneWidth - file.column % kZoneWidth;
      file.data.append(static_cast<std::size_t>(blanks), ' ');
      file.column = static_cast<std::uint8_t>(file.column + blanks);
      break;
    }
  }
}

void writeNumber(Console& con, float value, PrintEnding ending, SourceLocation where) {
  writeText(con, numberText(value), ending, where);
}

float readNumber(Console& con, SourceLocation where) {
  TextFile& file = fileFor(con, TextFile::Mode::Reading, where);
  const std::string& data = file.data;
  std::size_t& pos = file.readPos;
  while (pos < data.size() && data[pos] == ' ') {
    ++pos;
  }
  if (onlyLineEndsLeft(data, pos)) {
    raiseError(kInputPastEnd, where);
  }

  std::string field;
  for (; pos < data.size() && data[pos] != ' ' && data[pos] != ',' && data[pos] != '\r'; ++pos) {
    if (data[pos] != '\n' && data[pos] != '\t') {
      field += data[pos];
    }
  }
  while (pos < data.size() && data[pos] == ' ') {
    ++pos;
  }
  if (pos < data.size() && data[pos] == ',') {
    ++pos;
  } else if (pos < data.size() && data[pos] == '\r') {
    ++pos;
    if (pos < data.size() && data[pos] == '\n') {
      ++pos;
    }
  }

  const NumberPrefix number = convertNumberPrefix(field);
  if (number.overflow) {
    raiseError(kOverflow, where);
  }
  return number.found ? number.value : 0.0f;
}

void closeAllFiles(Console& con, SourceLocation where) {
  const TextFile file = std::move(con.file);
  con.file = TextFile{};
  if (file.mode != TextFile::Mode::Writing) {
    return;
  }
  if (const std::error_code error = commitWrittenFile(file)) {
    ::unlink(file.tempPath.c_str());
    raiseFileError(error, file.path, where);
  }
  if (const std::error_code error = con.platform->keepFiles()) {
    raiseFileError(error, file.path, where);
  }
}

void deleteFile(Console& con, std::string_view name, SourceLocation where) {
  const std::string path = checkedName(name, where);
  // The pattern is matched in code page 866, so that "?" stands for one
  // letter, however many bytes it takes on disk.
  const std::string pattern = splitName(upperCasedLatin(name)).base;
  const std::vector<std::string> files =
      hasWildcard(pattern) ? filesMatching(splitName(path).folder, pattern, path, where) : std::vector{path};
  if (files.empty()) {
    raiseError(kFileNotFound, where);
  }
  // All of them may go, or none goes.
  for (const auto& file : files) {
    if (isOpenFile(con.file, file)) {
      raiseError(kFileAlreadyOpen, where);
    }
    refuseReadOnly(file, where);
  }
  for (const auto& file : files) {
    if (::unlink(file.c_str()) != 0) {
      raiseFileError(lastError(), file, where);
    }
  }
  if (const std::error_code error = con.platform->keepFiles()) {
    raiseFileError(error, path, where);
  }
}

void abandonFiles(Console& con) noexcept {
  if (con.file.mode == TextFile::Mode::Writing) {
    ::unlink(con.file.tempPath.c_str());
  }
  con.file = TextFile{};
}

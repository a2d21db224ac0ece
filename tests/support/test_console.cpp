// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/test_console.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "console/cp866.h"

// Reads console cells as text and gives a test its own temporary working folder. TempDir enters
// the folder when made, and on destruction returns to the previous one and deletes it.
std::string TestConsole::text(int r, int column, int length) const {
  std::string codes;
  for (int c = column; c < column + length; ++c) {
    codes += static_cast<char>(cellAt(con, r, c).code);
  }
  return cp866::toUtf8(codes);
}

TempDir::TempDir(const std::filesystem::path& base) : previous_(std::filesystem::current_path()) {
  std::string pattern = (base / "velmor-test-XXXXXX").string();
  // mkdtemp replaces the X's inside the string itself, so afterwards `pattern` is the real folder
  // name.
  if (!mkdtemp(pattern.data())) {
    throw std::runtime_error("mkdtemp failed");
  }
  path_ = pattern;
  std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  // A test may have taken the owner's rights from the folder, and without them its entries could
  // not be deleted.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                               ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::read(const std::string& name) const {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void TempDir::write(const std::string& name, const std::string& content) const {
  std::ofstream(path_ / name, std::ios::binary) << content;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A console on the headless platform, and a private temporary folder as the
// current directory, for tests that run whole screens and scenarios.
#include <filesystem>
#include <string>

#include "console/console.h"
#include "console/headless.h"

struct TestConsole {
  HeadlessPlatform platform;
  Console con;
  TestConsole() { con.platform = &platform; }
  TestConsole(const TestConsole&) = delete;
  TestConsole& operator=(const TestConsole&) = delete;

  // Row `row` of the screen model as UTF-8 text, 80 characters.
  std::string row(int r) const { return rowText(con, r); }
  // `length` characters of a row from `column`, as UTF-8.
  std::string text(int r, int column, int length) const;
  int colourAt(int r, int column) const { return cellAt(con, r, column).colour; }
};

// Makes a new empty folder in `base` the current directory for the life of
// the object.
class TempDir {
 public:
  explicit TempDir(const std::filesystem::path& base = std::filesystem::temp_directory_path());
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // The whole content of a file in it.
  std::string read(const std::string& name) const;
  void write(const std::string& name, const std::string& content) const;

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <filesystem>
#include <string>

// Makes a folder or a file read-only for this process and its children
// through a private mount namespace: a bind mount of the path on itself,
// remounted read-only. Permission bits do not stop root; a read-only mount
// does. Undone when the object goes.
class ReadOnlyMount {
 public:
  explicit ReadOnlyMount(const std::filesystem::path& path);
  ~ReadOnlyMount();
  ReadOnlyMount(const ReadOnlyMount&) = delete;
  ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;
  // Empty when the mount is in place, else why it could not be made.
  const std::string& failure() const { return failure_; }

 private:
  std::filesystem::path path_;
  std::string failure_;
  bool mounted_ = false;
};

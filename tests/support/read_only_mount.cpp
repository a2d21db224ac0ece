// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/read_only_mount.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace {

// Mounts made from here on stay in this process and its children.
std::string privateMountNamespace() {
  // The static runs this once per process, so later mounts share one namespace and a first failure
  // is returned to each later caller.
  static std::string failure = [] {
    if (::unshare(CLONE_NEWNS) != 0) {
      return std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
    }
    // A new namespace may inherit shared propagation; without this step the mounts could spread to
    // the rest of the system.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      return std::string("making / private: ") + std::strerror(errno);
    }
    return std::string();
  }();
  return failure;
}

bool isCurrentFolder(const fs::path& path) {
  // The error code makes a path that does not exist count as "not the current folder" instead of
  // throwing.
  std::error_code ignored;
  return fs::equivalent(fs::current_path(), path, ignored);
}

}  // namespace

ReadOnlyMount::ReadOnlyMount(const fs::path& path) : path_(fs::absolute(path)) {
  failure_ = privateMountNamespace();
  if (!failure_.empty()) {
    return;
  }
  const bool inside = isCurrentFolder(path_);
  if (::mount(path_.c_str(), path_.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    failure_ = std::string("bind mount: ") + std::strerror(errno);
    return;
  }
  // Set before the remount, so that the destructor also removes a bind mount that could not be
  // made read-only.
  mounted_ = true;
  // A plain bind ignores the read-only flag, hence this second call on the mount just made.
  if (::mount(nullptr, path_.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
    failure_ = std::string("read-only remount: ") + std::strerror(errno);
    return;
  }
  // The current folder still names the folder under the new mount.
  if (inside && ::chdir(path_.c_str()) != 0) {
    failure_ = std::string("chdir: ") + std::strerror(errno);
  }
}

ReadOnlyMount::~ReadOnlyMount() {
  if (!mounted_) {
    return;
  }
  const bool inside = isCurrentFolder(path_);
  ::umount2(path_.c_str(), MNT_DETACH);
  if (inside) {
    // The current folder still refers to the detached mount; entering the path again leads to the
    // folder beneath it.
    [[maybe_unused]] const int back = ::chdir(path_.c_str());
  }
}

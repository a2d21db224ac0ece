// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/guide_location.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "console/error.h"

#if !defined(VELMOR_GUIDE_DIR_FROM_BINDIR) || !defined(VELMOR_GUIDE_FILE_NAME)
#error \
    "VELMOR_GUIDE_DIR_FROM_BINDIR and VELMOR_GUIDE_FILE_NAME must name the guide's folder relative to the game's and its file"
#endif

namespace {
// Works out the guide's path from the folder of the game's own executable: a runnable file there
// wins, otherwise the installed place is returned without a check that it exists.
constexpr const char* kGuideFileName = VELMOR_GUIDE_FILE_NAME;

// The error_code overload makes a failed lookup false instead of an exception; folders can pass
// X_OK too, hence the regular-file test.
bool isRunnable(const std::filesystem::path& file) {
  std::error_code error;
  return std::filesystem::is_regular_file(file, error) && ::access(file.c_str(), X_OK) == 0;
}
}  // namespace

std::string guideProgramPath(const std::optional<std::filesystem::path>& game) {
  if (!game) {
    raiseError(kPathNotFound);
  }
  const std::filesystem::path folder = game->parent_path();

  const std::filesystem::path beside = folder / kGuideFileName;
  if (isRunnable(beside)) {
    return beside.string();
  }
  // Folds ".." as text: /opt/bin with ../lib gives /opt/lib.
  return (folder / VELMOR_GUIDE_DIR_FROM_BINDIR / kGuideFileName).lexically_normal().string();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The calls that Unix systems differ in, as the terminal makes them: the
// search for the program's own file where the system cannot tell it, and
// pipes whether or not the system has pipe2.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "console/terminal/system.h"
#include "support/test_console.h"

namespace {

namespace fs = std::filesystem;

TEST(ExecutableFromArgument, FindsTheProgramAsTheShellDidAndResolvesLinks) {
  TempDir dir;  // the current folder
  const fs::path root = fs::canonical(dir.path());
  fs::create_directories(root / "bin" / "velmor");  // a folder of the program's name
  fs::create_directories(root / "games");
  fs::create_directories(root / "links");
  dir.write("games/velmor", "");
  fs::permissions(root / "games" / "velmor", fs::perms::owner_all);
  dir.write("games/notes", "");  // not runnable
  fs::create_symlink(root / "games" / "velmor", root / "links" / "vm");
  const std::string games = (root / "games").string();
  const std::string bin = (root / "bin").string();
  const std::string links = (root / "links").string();
  const fs::path game = root / "games" / "velmor";
  // clang-format off
  const struct {
    std::string argv0;
    std::string path;
    std::optional<fs::path> found;
  } cases[] = {
      {"velmor", bin + ":" + games, game},        // a folder of that name is no program
      {"vm", links, game},                        // the link's target
      {"velmor", "/nonexistent::" + bin, std::nullopt},  // the empty entry: here, which has none
      {"velmor", "/nonexistent:" + bin, std::nullopt},
      {"notes", games, std::nullopt},
      {"games/velmor", "", game},                 // a slash: from the current folder, PATH unread
      {"./links/vm", bin, game},
      {game.string(), "", game},
      {"links/none", games, std::nullopt},
      {"", games, std::nullopt},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(executableFromArgument(c.argv0, c.path), c.found) << c.argv0 << " along " << c.path;
  }
  fs::current_path(root / "games");
  EXPECT_EQ(executableFromArgument("velmor", bin + "::/nonexistent"), game)
      << "the empty entry is the current folder";
  EXPECT_EQ(executableFromArgument("velmor", bin + ":"), game) << "so is a trailing one";
  fs::current_path(root);
}

TEST(MakePipe, BothEndsCloseOnExecAndTakeTheModeAsked) {
  for (const PipeMode mode : {PipeMode::Blocking, PipeMode::NonBlocking}) {
    int ends[2] = {-1, -1};
    ASSERT_EQ(makePipe(ends, mode), 0);
    for (const int fd : ends) {
      EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
      EXPECT_EQ((::fcntl(fd, F_GETFL) & O_NONBLOCK) != 0, mode == PipeMode::NonBlocking);
    }
    ASSERT_EQ(::write(ends[1], "x", 1), 1);
    char byte = 0;
    EXPECT_EQ(::read(ends[0], &byte, 1), 1);
    EXPECT_EQ(byte, 'x');
    ::close(ends[0]);
    ::close(ends[1]);
  }
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the game finds its guide program, whatever the current folder and
// PATH are.
#include <filesystem>
#include <optional>
#include <string>

// The guide's executable, given the game's own (`game`, symbolic links
// resolved): beside it (a build folder) when it is there, otherwise in the
// installed guide folder relative to the game's folder. Ends the program with
// "Path not found" when the game's own executable could not be named.
std::string guideProgramPath(const std::optional<std::filesystem::path>& game);

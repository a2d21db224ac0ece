// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The saved-game file: one line of the 26 persisted values in 14-column
// print zones; and the scratch-file pause of the weekly step.
#include <string_view>

struct Console;
struct Estate;

inline constexpr std::string_view kAutosaveName = "Autosave.sav";

void writeSavedGame(Console& con, const Estate& estate, std::string_view fileName);
// Each value goes into its field the moment it is read; a short file ends
// with "Input past end of file" after the fields read so far.
void readSavedGame(Console& con, Estate& estate, std::string_view fileName);
// Writes "gruz.dll" with 5000 lines, closes and deletes it.
void scratchFilePause(Console& con);

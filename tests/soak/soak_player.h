// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The soak: the game played for many years on the headless console by a
// seeded random player, the day tick and the command loop driven in turn as
// the program's flow drives them, with the game's own invariants checked
// after every day and at every pass of the command loop.
#include <cstdint>
#include <string>
#include <vector>

struct SoakFigures {
  long games = 0;        // new games started (at the start, after a death or an overflow)
  long longestGame = 0;  // in days
  long days = 0;         // day ticks completed
  long weeks = 0;        // weekly steps seen
  long commands = 0;     // command keys pressed
  long typedLines = 0;   // lines typed at the quantity prompts
  long guideRuns = 0;    // F1
  long menuVisits = 0;   // Esc to the menu, then a save and a load back into play
  long autosavesChecked = 0;
  long revoltsSettled = 0;  // "y"
  long deaths = 0;          // "n": the revolt's death screen
  long overflows = 0;       // "Overflow" reports, after huge typed amounts
  long frameChecks = 0;     // passes whose screen was compared with a fresh frame
  long tones = 0;
  long violations = 0;
  std::vector<std::string> firstViolations;  // the first few, described
  // Of the bytes of every saved game as it was written, the saves, the
  // autosaves and the Estate at the end, in their order (FNV-1a).
  std::uint64_t savedGamesDigest = 14695981039346656037u;

  double years() const { return static_cast<double>(days) / 364.0; }
};

struct SoakOptions {
  long years = 20;
  std::uint32_t seed = 1;
};

// Plays until `years` game years of days have passed, in a fresh folder on
// a memory file system where there is one.
SoakFigures runSoak(const SoakOptions& options);

// The figures, one per line, for people.
std::string describe(const SoakFigures& figures);

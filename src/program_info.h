// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the two programs say of themselves on the command line. The build
// gives the version and the copyright (VELMOR_VERSION, VELMOR_COPYRIGHT).
#include <string_view>

#include "console/command_line.h"

// The language a command line without --language plays in; the game puts its
// own into it, so that the guide it starts shows the same.
inline constexpr std::string_view kLanguageVariable = "VELMOR_LANGUAGE";

// One of the two programs of the package, by its name and what it is.
constexpr ProgramInfo velmorProgram(std::string_view name, std::string_view summary,
                                    std::string_view notes = {}) {
  return {.name = name,
          .summary = summary,
          .package = "Velmor",
          .version = VELMOR_VERSION,
          .copyright = VELMOR_COPYRIGHT,
          .languageVariable = kLanguageVariable,
          .notes = notes};
}

// A newcomer meets the message box in the first weeks and finds no key in the
// frame that closes it.
inline constexpr ProgramInfo kGameProgram =
    velmorProgram("velmor", "Velmor, an economic strategy game of a small estate, on the text terminal.",
                  "A message box stops the days until Esc closes it; a second Esc goes back to\n"
                  "the menu.\n");

inline constexpr ProgramInfo kGuideProgram =
    velmorProgram("LEXIK", "LEXIK, the guide that the game Velmor starts on F1 to explain the estate.");

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line that both programs take: the language of their texts, and
// the two questions that a GNU program answers without starting, --help and
// --version. Read before the terminal is touched, so that an answer or a
// refusal needs no terminal.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/catalog.h"

// What a program says of itself.
struct ProgramInfo {
  std::string_view name;     // as its usage line names it
  std::string_view summary;  // what it is, for --help
  std::string_view package;  // its package's name and version, for --version
  std::string_view version;
  std::string_view copyright;         // the years and the holders
  std::string_view languageVariable;  // the environment variable with the default language
  std::string_view notes;             // lines for the end of --help, each ending in a line break
};

enum class StartKind {
  Play,    // run in `language`
  Answer,  // print `message` on standard output and end with status 0
  Refuse,  // print `message` on standard error and end with kRefusalStatus
};

struct ProgramStart {
  StartKind kind = StartKind::Play;
  const Language* language = nullptr;
  std::string message;
};

// The exit status of a command line refused, as GNU programs have it.
inline constexpr int kRefusalStatus = 2;

// `arguments` without the program's own name; `variable` is the value of the
// program's language variable, none when it is unset. `languages` are the
// catalog's, the first the default. The last --language counts; without
// one, a non-empty variable gives the language.
ProgramStart readCommandLine(const ProgramInfo& program, std::span<const std::string_view> arguments,
                             const char* variable, std::span<const Language> languages);

// What every program's main() does first, before anything touches the
// terminal: reads the command line (argc and argv as main() has them). An
// answer or a refusal is printed and its exit status returned: the program
// ends there. Otherwise the language is chosen for the program and put into
// the program's language variable, so that the programs it starts (the
// guide) show the same one; nothing is returned.
std::optional<int> takeCommandLine(const ProgramInfo& program, int argc, char** argv,
                                   std::span<const Language> languages);

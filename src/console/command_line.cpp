// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/command_line.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// Turns the arguments and the language variable into a ProgramStart, then acts on it.
// readCommandLine decides without printing or changing anything: it goes through the arguments
// from left to right and returns at the first refusal or question, and only when all of them pass
// does playIn settle the language. takeCommandLine does the rest: it fetches the variable, prints
// the message or chooses the language, and gives main() an exit status or nothing. The list of
// languages must not be empty, since its first one is the default.
constexpr std::string_view kLanguageOption = "--language";
constexpr std::string_view kHelpOption = "--help";
constexpr std::string_view kVersionOption = "--version";

std::string usageLine(const ProgramInfo& program) {
  return "Usage: " + std::string(program.name) + " [--language=LANGUAGE] [--help] [--version]\n";
}

std::string help(const ProgramInfo& program, std::span<const Language> languages) {
  std::string text = usageLine(program) + std::string(program.summary) +
                     "\n"
                     "\n"
                     "  --language=LANGUAGE  show the texts in LANGUAGE (--language LANGUAGE too):\n";
  for (const Language& language : languages) {
    // The default is recognised by its address within the span, so the loop must go by reference;
    // a copy would never match.
    text += "                         " + std::string(language.code) + "  " + std::string(language.name) +
            (&language == &languages.front() ? ", the default\n" : "\n");
  }
  return text +
         "  --help               show this help and exit\n"
         "  --version            show the version and exit\n"
         "\n"
         "Without --language, the environment variable " +
         std::string(program.languageVariable) +
         " gives the language;\n"
         "the locale does not.\n" +
         (program.notes.empty() ? "" : "\n" + std::string(program.notes));
}

std::string version(const ProgramInfo& program) {
  return std::string(program.name) + " (" + std::string(program.package) + ") " +
         std::string(program.version) +
         "\n"
         "Copyright (C) " +
         std::string(program.copyright) +
         "\n"
         "License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

ProgramStart refusal(const ProgramInfo& program, const std::string& what) {
  return {StartKind::Refuse, nullptr,
          std::string(program.name) + ": " + what + "\n" + usageLine(program) + "Try '" +
              std::string(program.name) + " --help' for more information.\n"};
}

std::string unknownLanguage(std::string_view code, std::span<const Language> languages) {
  std::string known;
  for (const Language& language : languages) {
    known += (known.empty() ? "" : ", ") + std::string(language.code);
  }
  return "unknown language '" + std::string(code) + "' (known: " + known + ")";
}

// What an argument that is no long option is refused as: an operand, which
// the programs take none of, or a short option, which they have none of.
std::string notALongOption(std::string_view argument, bool operandsOnly) {
  // A lone "-" counts as an operand, and after "--" so does everything else, even "--help".
  if (operandsOnly || argument == "-" || !argument.starts_with('-')) {
    return "extra operand '" + std::string(argument) + "'";
  }
  // Only the first letter is named: "-xy" is refused for 'x'.
  return "invalid option -- '" + std::string(argument.substr(1, 1)) + "'";
}

// A long option's name, and the value after its "=" if it has one.
struct LongOption {
  std::string_view name;
  std::optional<std::string_view> value;
};

LongOption splitLongOption(std::string_view argument) {
  const std::size_t equals = argument.find('=');
  if (equals == std::string_view::npos) {
    return {argument, std::nullopt};
  }
  // The split is at the first "=", so "--language=a=b" has the value "a=b". "--language=" has an
  // empty value, which differs from having none: readCommandLine then does not take the next
  // argument for it.
  return {argument.substr(0, equals), argument.substr(equals + 1)};
}

// --help or --version: the answer, or the refusal of a value given to it.
ProgramStart answerTo(const ProgramInfo& program, const LongOption& option,
                      std::span<const Language> languages) {
  if (option.value) {
    return refusal(program, "option '" + std::string(option.name) + "' doesn't allow an argument");
  }
  return {StartKind::Answer, nullptr,
          option.name == kHelpOption ? help(program, languages) : version(program)};
}

// The language to play in when the arguments chose `chosen` (none: they
// chose none), which the variable's value gives otherwise.
ProgramStart playIn(const ProgramInfo& program, const Language* chosen, const char* variable,
                    std::span<const Language> languages) {
  // The variable is looked at only when no argument chose a language, so a bad value in it cannot
  // stop a program started with a valid --language. An empty value counts as unset.
  if (chosen == nullptr && variable != nullptr && *variable != '\0') {
    chosen = languageOfCode(languages, variable);
    if (chosen == nullptr) {
      return refusal(program,
                     unknownLanguage(variable, languages) + " in " + std::string(program.languageVariable));
    }
  }
  return {StartKind::Play, chosen != nullptr ? chosen : &languages.front(), {}};
}

// The whole text and the stream's flush: a full disk or a closed pipe is a
// failure to answer.
bool writeAll(std::FILE* stream, const std::string& text) {
  // fwrite may only fill the stream's buffer, so a failed write can first show in fflush; without
  // the flush, it would go unreported.
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}

}  // namespace

ProgramStart readCommandLine(const ProgramInfo& program, std::span<const std::string_view> arguments,
                             const char* variable, std::span<const Language> languages) {
  const Language* language = nullptr;
  bool operandsOnly = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // Only the first "--" ends the options. A second one falls through to the next test and is
    // refused as an extra operand.
    if (argument == "--" && !operandsOnly) {
      operandsOnly = true;
      continue;
    }
    if (operandsOnly || !argument.starts_with("--")) {
      return refusal(program, notALongOption(argument, operandsOnly));
    }
    auto [name, value] = splitLongOption(argument);
    if (name == kLanguageOption) {
      // Without "=", the value is the next argument.
      if (!value && i + 1 < arguments.size()) {
        // The next argument is taken whatever it looks like, and the loop skips it: "--language
        // --help" looks for a language with the code "--help" and prints no help.
        value = arguments[++i];
      }
      if (!value) {
        return refusal(program, "option '--language' requires an argument");
      }
      // Each code is checked as it is read, so an unknown one is refused even if a valid
      // --language follows.
      language = languageOfCode(languages, *value);
      if (language == nullptr) {
        return refusal(program, unknownLanguage(*value, languages));
      }
    } else if (name == kHelpOption || name == kVersionOption) {
      // Returns at once, so what follows is never read: "--help --bogus" prints the help, while
      // "--bogus --help" is refused. The language variable is not looked at either, so a bad value
      // there does not block the help.
      return answerTo(program, {name, value}, languages);
    } else {
      return refusal(program, "unrecognized option '" + std::string(argument) + "'");
    }
  }
  return playIn(program, language, variable, languages);
}

std::optional<int> takeCommandLine(const ProgramInfo& program, int argc, char** argv,
                                   std::span<const Language> languages) {
  // The min covers an argc of 0, where there is no program name to skip: the range is then empty
  // instead of starting past its end.
  const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
  // getenv and setenv need a terminated string, which a string_view does not promise, hence the
  // copy.
  const std::string languageVariable(program.languageVariable);
  const ProgramStart start =
      readCommandLine(program, arguments, std::getenv(languageVariable.c_str()), languages);
  switch (start.kind) {
    case StartKind::Answer:
      if (!writeAll(stdout, start.message)) {
        // The result is ignored: when standard error fails as well, only the exit status is left
        // to tell of it.
        writeAll(stderr, std::string(program.name) + ": write error\n");
        return 1;
      }
      return 0;
    case StartKind::Refuse:
      writeAll(stderr, start.message);
      return kRefusalStatus;
    case StartKind::Play:
      break;
  }
  // The language is never null here, because only playIn returns Play and it falls back to the
  // first language. The final 1 given to setenv replaces a value already in the variable, so a
  // --language argument also wins over it in the programs started later.
  chooseLanguage(*start.language);
  ::setenv(languageVariable.c_str(), std::string(start.language->code).c_str(), 1);
  return std::nullopt;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The command line as both programs read it, on a catalog of its own.
#include "console/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Checks how readCommandLine turns the arguments and the value of the language variable into a
// start to play, an answer to print or a refusal. The languages and the program record are
// constants of the test, so the expected messages can be spelled out in full. The order of the
// languages matters: the first is the default and the refusals list them in this order.
constexpr Language kLanguages[] = {{"ru", "Russian", {}}, {"en", "English", {}}};
constexpr ProgramInfo kProgram{
    .name = "velmor",
    .summary = "A game.",
    .package = "Velmor",
    .version = "2.01",
    .copyright = "2026 Somebody",
    .languageVariable = "VELMOR_LANGUAGE",
    .notes = {},
};

// The arguments come without the program's name, and a null variable stands for one that is not
// set.
ProgramStart read(std::vector<std::string_view> arguments, const char* variable = nullptr) {
  return readCommandLine(kProgram, arguments, variable, kLanguages);
}

TEST(CommandLine, ChoosesTheLanguageByOptionThenByVariableThenTheFirst) {
  // A repeated option counts by its last use, and the option beats the variable whichever language
  // each names.
  const struct {
    std::vector<std::string_view> arguments;
    const char* variable;
    std::string_view language;
  } cases[] = {
      {{}, nullptr, "ru"},
      {{"--language=en"}, nullptr, "en"},
      {{"--language", "en"}, nullptr, "en"},
      {{"--language=ru"}, "en", "ru"},
      {{}, "en", "en"},
      {{}, "", "ru"},  // an empty variable is no choice
      {{"--language=en", "--language=ru"}, nullptr, "ru"},
      {{"--language=en"}, "xx", "en"},  // the option wins, so the variable is not read
  };
  for (const auto& c : cases) {
    const ProgramStart start = read(c.arguments, c.variable);
    // Must be an ASSERT: the next line dereferences the language, which only a start to play is
    // sure to have here. A failure ends the test, so the later cases are not run.
    ASSERT_EQ(start.kind, StartKind::Play) << start.message;
    EXPECT_EQ(start.language->code, c.language) << (c.arguments.empty() ? "" : c.arguments[0]);
  }
}

TEST(CommandLine, HelpAndVersionAnswerWhateverFollows) {
  // Arguments are read from left to right and --help ends the reading, so --bogus is never
  // reached. In the opposite order --bogus is refused, as the last case of the refusals shows.
  const ProgramStart help = read({"--help", "--bogus"});
  EXPECT_EQ(help.kind, StartKind::Answer);
  EXPECT_TRUE(help.message.starts_with("Usage: velmor [--language=LANGUAGE] [--help] [--version]\nA game.\n"))
      << help.message;
  EXPECT_NE(help.message.find("  ru  Russian, the default\n"), std::string::npos) << help.message;
  EXPECT_NE(help.message.find("  en  English\n"), std::string::npos) << help.message;
  EXPECT_NE(help.message.find("VELMOR_LANGUAGE"), std::string::npos) << help.message;

  const ProgramStart version = read({"--language=en", "--version"});
  EXPECT_EQ(version.kind, StartKind::Answer);
  EXPECT_TRUE(version.message.starts_with("velmor (Velmor) 2.01\nCopyright (C) 2026 Somebody\n"))
      << version.message;
}

TEST(CommandLine, RefusesWhatItDoesNotKnowNamingItBeforeTheUsageLine) {
  // Language codes are matched with their case, so EN is unknown, and option names are not
  // completed from a beginning such as --lang. A lone - is an operand, as is everything after --,
  // even --help. A bad value from the variable names the variable as well.
  const struct {
    std::vector<std::string_view> arguments;
    const char* variable;
    std::string_view first;
  } cases[] = {
      {{"--language=xx"}, nullptr, "velmor: unknown language 'xx' (known: ru, en)"},
      {{"--language", "EN"}, nullptr, "velmor: unknown language 'EN' (known: ru, en)"},
      {{"--language="}, nullptr, "velmor: unknown language '' (known: ru, en)"},
      {{}, "de", "velmor: unknown language 'de' (known: ru, en) in VELMOR_LANGUAGE"},
      {{"--language"}, nullptr, "velmor: option '--language' requires an argument"},
      {{"--lang=en"}, nullptr, "velmor: unrecognized option '--lang=en'"},
      {{"--help=all"}, nullptr, "velmor: option '--help' doesn't allow an argument"},
      {{"-h"}, nullptr, "velmor: invalid option -- 'h'"},
      {{"game.sav"}, nullptr, "velmor: extra operand 'game.sav'"},
      {{"-"}, nullptr, "velmor: extra operand '-'"},
      {{"--", "--help"}, nullptr, "velmor: extra operand '--help'"},
      {{"--bogus", "--help"}, nullptr, "velmor: unrecognized option '--bogus'"},
  };
  for (const auto& c : cases) {
    const ProgramStart start = read(c.arguments, c.variable);
    EXPECT_EQ(start.kind, StartKind::Refuse) << c.first;
    // The whole message is compared, so nothing may stand before the reason or after the closing
    // hint.
    EXPECT_EQ(start.message, std::string(c.first) +
                                 "\nUsage: velmor [--language=LANGUAGE] [--help] [--version]\n"
                                 "Try 'velmor --help' for more information.\n");
  }
}

}  // namespace

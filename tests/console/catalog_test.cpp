// SPDX-License-Identifier: GPL-3.0-or-later
// The catalog mechanism on a language of its own: the chosen language's text
// for each source text, and the source wherever the language has none.
#include "console/catalog.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "support/language_choice.h"

namespace {

constexpr Translation kPirate[] = {
    {"Hello", "Ahoy"}, {"Gold", ""},  // not translated yet
};
constexpr Language kPirateLanguage{"pi", "Pirate", kPirate};
constexpr Language kSourceLanguage{"so", "Source", {}};

TEST(Catalog, TheChosenLanguageGivesItsTextAndTheSourceWhereItHasNone) {
  LanguageChoice pirate(kPirateLanguage);
  EXPECT_EQ(translated("Hello"), "Ahoy");
  EXPECT_EQ(translated("Gold"), "Gold");
  EXPECT_EQ(translated("Rum"), "Rum");
}

TEST(Catalog, TheSourceLanguageShowsEveryTextAsItIs) {
  LanguageChoice source(kSourceLanguage);
  EXPECT_EQ(translated("Hello"), "Hello");
}

TEST(Catalog, ATextOfSeveralLinesPartsAtEachLineBreak) {
  const struct {
    std::string_view text;
    std::vector<std::string_view> lines;
  } cases[] = {
      {"", {""}},
      {"one", {"one"}},
      {"one\ntwo", {"one", "two"}},
      {"one\n\nthree", {"one", "", "three"}},
      {"one\n", {"one", ""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(textLines(c.text), c.lines) << c.text;
  }
}

}  // namespace

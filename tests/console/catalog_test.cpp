// SPDX-License-Identifier: GPL-3.0-or-later
// The catalog mechanism on a language of its own: the chosen language's text
// for each source text, and the source wherever the language has none.
#include "console/catalog.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "support/language_choice.h"

namespace {

constexpr std::string_view kChests[] = {"chest", "chests"};
constexpr std::string_view kHalfDone[] = {"barrel", ""};  // one form not translated yet
constexpr Translation kPirate[] = {
    {"Hello", "Ahoy", {}},
    {"Gold", "", {}},  // not translated yet
    {"ship\x04Hello", "Ahoy there", {}},
    {"chests", "chest", kChests},
    {"barrels", "barrel", kHalfDone},
};
// One form for a count of one, the other for every other.
unsigned long pluralOfPirate(unsigned long count) { return count == 1 ? 0 : 1; }
constexpr Language kPirateLanguage{"pi", "Pirate", kPirate, pluralOfPirate};
constexpr Language kSourceLanguage{"so", "Source", {}};

TEST(Catalog, TheChosenLanguageGivesItsTextAndTheSourceWhereItHasNone) {
  LanguageChoice pirate(kPirateLanguage);
  EXPECT_EQ(translated("Hello"), "Ahoy");
  EXPECT_EQ(translated("Gold"), "Gold");
  EXPECT_EQ(translated("Rum"), "Rum");
}

TEST(Catalog, TheSourceLanguageShowsEveryTextAsItIsWithoutItsRole) {
  LanguageChoice source(kSourceLanguage);
  EXPECT_EQ(translated("Hello"), "Hello");
  EXPECT_EQ(translated("ship\x04Hello"), "Hello");
  EXPECT_EQ(translatedFor("chests", 1), "chests");
  EXPECT_EQ(sourceText("ship\x04Hello"), "Hello");
  EXPECT_EQ(sourceText("Hello"), "Hello");
}

TEST(Catalog, ARoleHasItsOwnTranslation) {
  LanguageChoice pirate(kPirateLanguage);
  EXPECT_EQ(translated("ship\x04Hello"), "Ahoy there");
  EXPECT_EQ(translated("Hello"), "Ahoy");
}

TEST(Catalog, ATextAfterACountTakesTheFormOfTheCount) {
  LanguageChoice pirate(kPirateLanguage);
  const struct {
    std::string_view key;
    float count;
    std::string_view text;
  } cases[] = {
      {"chests", 1, "chest"},      {"chests", -1, "chest"},    {"chests", 0, "chests"},
      {"chests", 2, "chests"},     {"chests", 1.5f, "chests"},  // not whole: the last form
      {"chests", 1e12f, "chests"}, {"barrels", 2, "barrel"},    // a form lacking: the first
      {"Hello", 1, "Ahoy"},        {"Rum", 1, "Rum"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(translatedFor(c.key, c.count), c.text) << c.key << " " << c.count;
  }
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

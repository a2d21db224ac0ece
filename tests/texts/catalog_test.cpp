// SPDX-License-Identifier: GPL-3.0-or-later
// The catalog as po/ makes it: every language has every text, and every text
// of every language fits the room its place on the screen gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/catalog.h"
#include "console/cp866.h"
#include "support/glyph_kinds.h"
#include "texts/catalog_rooms.h"
#include "texts/texts.h"

namespace {

// Checks the translation catalog against the list of rooms without drawing a screen. The tests
// walk each language after the source one and pair its entries with catalogRooms() by index, so
// both must keep the same order; the first test compares sizes and keys to prove it, and the room
// test relies on it. Texts are CP866, one byte to a cell, which lets string sizes stand for widths
// on the screen; they become UTF-8 only for failure messages.
std::string shown(std::string_view codes) { return "\"" + cp866::toUtf8(codes) + "\""; }

// Entry 0 is the source language, whose texts are the keys themselves, so it is left out here; the
// list must hold at least that entry.
std::span<const Language> translations() { return languages().subspan(1); }

// Every form of an entry: the forms of a count's text, or its one text.
std::vector<std::string_view> formsOf(const Translation& entry) {
  // An entry without forms gives exactly one view, which is empty when the translation is missing,
  // so callers must cope with an empty form.
  if (entry.forms.empty()) {
    return {entry.text};
  }
  return {entry.forms.begin(), entry.forms.end()};
}

TEST(TextCatalog, EveryLanguageHasEveryTextOfTheCatalog) {
  ASSERT_GE(languages().size(), 2u);
  EXPECT_TRUE(languages()[0].translations.empty()) << "the source language needs none";
  for (const Language& language : translations()) {
    // Fatal, because the loop below indexes the translations by room number.
    ASSERT_EQ(language.translations.size(), catalogRooms().size()) << language.code;
    for (std::size_t i = 0; i < catalogRooms().size(); ++i) {
      const Translation& entry = language.translations[i];
      const CatalogRoom& room = catalogRooms()[i];
      EXPECT_EQ(entry.source, room.source) << language.code;
      EXPECT_FALSE(entry.text.empty())
          << language.code << " lacks " << shown(entry.source) << ", " << room.place;
      // A missing text has already failed above, so its forms are not reported as well.
      if (room.counted && !entry.text.empty()) {
        EXPECT_NE(language.pluralForm, nullptr) << language.code << " says no Plural-Forms";
        EXPECT_FALSE(entry.forms.empty()) << language.code << " has no forms for " << shown(entry.source);
        for (const std::string_view form : entry.forms) {
          EXPECT_FALSE(form.empty()) << language.code << " lacks a form of " << shown(entry.source);
        }
      }
    }
  }
}

TEST(TextCatalog, EveryTextFitsItsRoomInEveryLanguage) {
  for (std::size_t i = 0; i < catalogRooms().size(); ++i) {
    const CatalogRoom& room = catalogRooms()[i];
    // The source language has no Translation entries, so its text is taken from the room's key
    // through sourceText.
    std::vector<std::pair<std::string_view, std::string_view>> texts = {
        {languages()[0].code, sourceText(room.source)}};
    for (const Language& language : translations()) {
      for (const std::string_view form : formsOf(language.translations[i])) {
        texts.emplace_back(language.code, form);
      }
    }
    for (const auto& [code, text] : texts) {
      SCOPED_TRACE(std::string(code) + " " + shown(text) + ", " + std::string(room.place));
      const std::vector<std::string_view> lines = textLines(text);
      EXPECT_LE(lines.size(), static_cast<std::size_t>(room.lines));
      for (const std::string_view line : lines) {
        // An exact room also rejects a shorter line: with 10 cells, a line of 9 fails here but
        // would pass below.
        if (room.exact) {
          EXPECT_EQ(line.size(), static_cast<std::size_t>(room.cells)) << shown(line);
        } else {
          EXPECT_LE(line.size(), static_cast<std::size_t>(room.cells)) << shown(line);
        }
      }
    }
  }
}

// The console translates what it prints, a text already translated among
// it: so no translation may be another text's key, or it would be
// translated twice.
TEST(TextCatalog, NoTranslationIsTheKeyOfAnotherText) {
  for (const Language& language : translations()) {
    for (const Translation& entry : language.translations) {
      for (const std::string_view form : formsOf(entry)) {
        for (const CatalogRoom& other : catalogRooms()) {
          // A form may equal its own key, as when a word is the same in both languages.
          EXPECT_TRUE(form.empty() || form != other.source || other.source == entry.source)
              << language.code << ": " << shown(form) << " translates " << shown(entry.source)
              << " and is a text of its own";
        }
      }
    }
  }
}

TEST(TextCatalog, EveryBoxDrawingCellStaysWhereTheSourceHasIt) {
  for (const Language& language : translations()) {
    for (const Translation& entry : language.translations) {
      // The cast keeps codes above 127 positive where char is signed: 0xC4 would otherwise be -60,
      // not 196.
      const auto boxDrawing = [](char code) { return isBoxDrawing(static_cast<std::uint8_t>(code)); };
      if (std::none_of(entry.source.begin(), entry.source.end(), boxDrawing)) {
        continue;
      }
      SCOPED_TRACE(std::string(language.code) + " " + shown(entry.text));
      ASSERT_EQ(entry.text.size(), entry.source.size());
      for (std::size_t column = 0; column < entry.source.size(); ++column) {
        // Testing both sides catches a border cell that was overwritten as well as one added where
        // the source has a letter.
        if (boxDrawing(entry.source[column]) || boxDrawing(entry.text[column])) {
          EXPECT_EQ(entry.text[column], entry.source[column]) << "column " << column + 1;
        }
      }
    }
  }
}

}  // namespace

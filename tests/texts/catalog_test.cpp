// SPDX-License-Identifier: GPL-3.0-or-later
// The catalog as po/ makes it: every language has every text, and every text
// of every language fits the room its place on the screen gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/catalog.h"
#include "console/cp866.h"
#include "support/glyph_kinds.h"
#include "texts/catalog_rooms.h"
#include "texts/texts.h"

namespace {

// The tests pair entry i of a language's translations with entry i of catalogRooms(), the pairing
// that the first test checks by length and by source text. Texts are CP866 codes, one byte to a
// screen cell, so a byte count compares directly with a room's cells, and shown() turns them into
// UTF-8 just for failure messages. languages()[0] is the source language, whose own texts stand in
// catalogRooms(), so translations() starts after it.
std::string shown(std::string_view codes) { return "\"" + cp866::toUtf8(codes) + "\""; }

std::span<const Language> translations() { return languages().subspan(1); }

TEST(TextCatalog, EveryLanguageHasEveryTextOfTheCatalog) {
  ASSERT_GE(languages().size(), 2u);
  EXPECT_TRUE(languages()[0].translations.empty()) << "the source language needs none";
  for (const Language& language : translations()) {
    // Stops the test on a mismatch, because the loop below uses positions in catalogRooms() to
    // index this list.
    ASSERT_EQ(language.translations.size(), catalogRooms().size()) << language.code;
    for (std::size_t i = 0; i < catalogRooms().size(); ++i) {
      const Translation& entry = language.translations[i];
      EXPECT_EQ(entry.source, catalogRooms()[i].source) << language.code;
      EXPECT_FALSE(entry.text.empty())
          << language.code << " lacks " << shown(entry.source) << ", " << catalogRooms()[i].place;
    }
  }
}

TEST(TextCatalog, EveryTextFitsItsRoomInEveryLanguage) {
  for (std::size_t i = 0; i < catalogRooms().size(); ++i) {
    const CatalogRoom& room = catalogRooms()[i];
    // The source text goes through the same check, so a room declared too small for it fails too.
    std::vector<std::pair<std::string_view, std::string_view>> texts = {{languages()[0].code, room.source}};
    for (const Language& language : translations()) {
      texts.emplace_back(language.code, language.translations[i].text);
    }
    for (const auto& [code, text] : texts) {
      SCOPED_TRACE(std::string(code) + " " + shown(text) + ", " + std::string(room.place));
      const std::vector<std::string_view> lines = textLines(text);
      EXPECT_LE(lines.size(), static_cast<std::size_t>(room.lines));
      for (const std::string_view line : lines) {
        // With 10 cells, a line of 9 fails an exact room but fits any other; 11 fails both.
        if (room.exact) {
          EXPECT_EQ(line.size(), static_cast<std::size_t>(room.cells)) << shown(line);
        } else {
          EXPECT_LE(line.size(), static_cast<std::size_t>(room.cells)) << shown(line);
        }
      }
    }
  }
}

TEST(TextCatalog, EveryBoxDrawingCellStaysWhereTheSourceHasIt) {
  for (const Language& language : translations()) {
    for (const Translation& entry : language.translations) {
      const auto boxDrawing = [](char code) { return isBoxDrawing(static_cast<std::uint8_t>(code)); };
      // Texts without frame cells may differ in length from their source.
      if (std::none_of(entry.source.begin(), entry.source.end(), boxDrawing)) {
        continue;
      }
      SCOPED_TRACE(std::string(language.code) + " " + shown(entry.text));
      ASSERT_EQ(entry.text.size(), entry.source.size());
      for (std::size_t column = 0; column < entry.source.size(); ++column) {
        // Testing both sides catches a frame cell the translation lost as well as one it added.
        if (boxDrawing(entry.source[column]) || boxDrawing(entry.text[column])) {
          EXPECT_EQ(entry.text[column], entry.source[column]) << "column " << column + 1;
        }
      }
    }
  }
}

}  // namespace

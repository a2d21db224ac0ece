// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/catalog.h"

#include <algorithm>
#include <cmath>

namespace {

// Finds texts by a linear search of the chosen language's table, comparing the whole key, role
// included. Both translated and translatedFor go through entryOf, and end at sourceText when it
// finds no entry. The pointer that chooseLanguage sets is the only state they share. It is kept
// without a copy, so the Language given there must outlive every later lookup.
const Language* chosen = nullptr;

// What gettext puts between a text's role and the text.
constexpr char kRoleEnd = '\x04';

const Translation* entryOf(std::string_view key) {
  if (chosen == nullptr) {
    return nullptr;
  }
  const auto found = std::find_if(chosen->translations.begin(), chosen->translations.end(),
                                  [&](const Translation& entry) { return entry.source == key; });
  // An entry with an empty text counts as no entry, so translatedFor then ignores its forms too.
  return found == chosen->translations.end() || found->text.empty() ? nullptr : &*found;
}

}  // namespace

const Language* languageOfCode(std::span<const Language> languages, std::string_view code) {
  const auto found = std::find_if(languages.begin(), languages.end(),
                                  [&](const Language& language) { return language.code == code; });
  return found == languages.end() ? nullptr : &*found;
}

void chooseLanguage(const Language& language) { chosen = &language; }

std::string_view sourceText(std::string_view key) {
  const std::size_t roleEnd = key.find(kRoleEnd);
  return roleEnd == std::string_view::npos ? key : key.substr(roleEnd + 1);
}

std::string_view translated(std::string_view key) {
  const Translation* entry = entryOf(key);
  return entry == nullptr ? sourceText(key) : entry->text;
}

std::string_view translatedFor(std::string_view key, float count) {
  const Translation* entry = entryOf(key);
  if (entry == nullptr || entry->forms.empty() || chosen->pluralForm == nullptr) {
    return translated(key);
  }
  // The counts of the game are far below the limit; one beyond it is as
  // good as a fraction.
  constexpr float kLargestWholeCount = 1e9F;
  const float magnitude = std::fabs(count);
  const bool whole = magnitude == std::floor(magnitude) && magnitude <= kLargestWholeCount;
  // The sign is dropped, so -3 takes the form of 3. With three forms, 2.5 takes form 2, the last;
  // NaN and infinity also fail the test for a whole count, which keeps the cast within range.
  const unsigned long form =
      whole ? chosen->pluralForm(static_cast<unsigned long>(magnitude)) : entry->forms.size() - 1;
  return form < entry->forms.size() && !entry->forms[form].empty() ? entry->forms[form] : entry->text;
}

std::vector<std::string_view> textLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (;;) {
    const std::size_t end = text.find('\n');
    // Without a further break, end is npos and substr takes the rest. An empty text thus gives one
    // empty line, and "a\n" gives "a" and an empty line.
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) {
      return lines;
    }
    text.remove_prefix(end + 1);
  }
}

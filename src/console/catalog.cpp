// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/catalog.h"

#include <algorithm>

namespace {

// Keeps one program-wide pointer to the chosen language and looks texts up through it by a linear
// scan. The pointer and the returned views refer to the caller's tables and are not copies, so
// those must outlive every lookup.
const Language* chosen = nullptr;

}  // namespace

const Language* languageOfCode(std::span<const Language> languages, std::string_view code) {
  const auto found = std::find_if(languages.begin(), languages.end(),
                                  [&](const Language& language) { return language.code == code; });
  return found == languages.end() ? nullptr : &*found;
}

void chooseLanguage(const Language& language) { chosen = &language; }

std::string_view translated(std::string_view source) {
  if (chosen == nullptr) {
    return source;
  }
  const auto found = std::find_if(chosen->translations.begin(), chosen->translations.end(),
                                  [&](const Translation& entry) { return entry.source == source; });
  if (found == chosen->translations.end() || found->text.empty()) {
    return source;
  }
  return found->text;
}

std::vector<std::string_view> textLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (;;) {
    // On the last line `end` is npos, which substr takes as the rest: "a\n" gives "a" and an empty
    // line, and an empty text gives one empty line.
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) {
      return lines;
    }
    text.remove_prefix(end + 1);
  }
}

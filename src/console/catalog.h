// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts in more than one language. A program holds each of its texts in its
// source language, and that source text is the text's key: a language gives
// every source text its own, in code page 866. One language is chosen for
// the whole program at start-up, before anything is drawn; until then, and
// for the source language, every text is its source.
#include <span>
#include <string_view>
#include <vector>

struct Translation {
  std::string_view source;
  std::string_view text;  // empty while the language lacks it
};

struct Language {
  std::string_view code;  // as the command line names it: "ru", "en"
  std::string_view name;  // in English, for the command line's help
  // Every source text, in one order for all languages; none for the source
  // language itself.
  std::span<const Translation> translations;
};

// The language of `languages` that `code` names; none for an unknown code.
const Language* languageOfCode(std::span<const Language> languages, std::string_view code);

void chooseLanguage(const Language& language);

// `source` in the chosen language. A text the language lacks shows as its
// source, so the program still says something; the catalog's tests find
// every such text.
std::string_view translated(std::string_view source);

// The lines of a text of several lines, which a line break separates.
std::vector<std::string_view> textLines(std::string_view text);

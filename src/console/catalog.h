// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts in more than one language. A program holds each of its texts in its
// source language, and that source text is the text's key; a text with a
// role (gettext's context) is keyed by the role, a 0x04 byte, then the text.
// A language gives every key its own text, in code page 866, and a text after
// a count one form for each of the language's plural forms. One language is
// chosen for the whole program at start-up, before anything is drawn; until
// then, and for the source language, every text is its source. The console
// prints every text in the chosen language.
#include <span>
#include <string_view>
#include <vector>

struct Translation {
  std::string_view source;  // the key
  std::string_view text;    // empty while the language lacks it; the first form of a count's text
  // A count's text: one form for each plural form of the language, in its
  // order; empty for any other text.
  std::span<const std::string_view> forms;
};

struct Language {
  std::string_view code;  // as the command line names it: "ru", "en"
  std::string_view name;  // in English, for the command line's help
  // Every key, in one order for all languages; none for the source language
  // itself.
  std::span<const Translation> translations;
  // The plural form of a whole count, as the language's Plural-Forms says;
  // none for the source language, which has one form for every count.
  unsigned long (*pluralForm)(unsigned long count) = nullptr;
};

// The language of `languages` that `code` names; none for an unknown code.
const Language* languageOfCode(std::span<const Language> languages, std::string_view code);

void chooseLanguage(const Language& language);

// The text of a key in the chosen language. A text the language lacks shows
// as its source, so the program still says something; the catalog's tests
// find every such text. Any other text, one already translated among them,
// is given back as it is.
std::string_view translated(std::string_view key);

// The text of a key that follows `count` on the screen, in the form the
// count takes in the chosen language. A count that is not whole takes the
// language's last form.
std::string_view translatedFor(std::string_view key, float count);

// The source text of a key, without its role.
std::string_view sourceText(std::string_view key);

// The lines of a text of several lines, which a line break separates.
std::vector<std::string_view> textLines(std::string_view text);

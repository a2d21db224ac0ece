// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program-wide language chosen for the life of the object; after it,
// every text is its source again, as before any choice.
#include "console/catalog.h"

class LanguageChoice {
 public:
  explicit LanguageChoice(const Language& language) { chooseLanguage(language); }
  ~LanguageChoice() { chooseLanguage(kNone); }
  LanguageChoice(const LanguageChoice&) = delete;
  LanguageChoice& operator=(const LanguageChoice&) = delete;

 private:
  // Translates nothing.
  static constexpr Language kNone{"", "", {}};
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program-wide language chosen for the life of the object, and the one
// before it chosen again after it.
#include "console/catalog.h"

class LanguageChoice {
 public:
  explicit LanguageChoice(const Language& language) : previous_(chosenLanguage()) {
    chooseLanguage(language);
  }
  ~LanguageChoice() { chooseLanguage(previous_ != nullptr ? *previous_ : kNone); }
  LanguageChoice(const LanguageChoice&) = delete;
  LanguageChoice& operator=(const LanguageChoice&) = delete;

 private:
  // Translates nothing, as no choice does.
  static constexpr Language kNone{"", "", {}};
  const Language* previous_;
};

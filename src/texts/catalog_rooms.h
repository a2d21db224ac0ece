// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where each text of the catalog shows and how much room it has there, as the
// comments of po/*.po say: for the tests, which hold every language's text
// to it. Not part of the programs.
#include <span>
#include <string_view>

struct CatalogRoom {
  std::string_view source;  // code page 866, as in the catalog
  std::string_view place;   // UTF-8
  int cells;                // at most, per line; exactly when `exact`
  int lines;                // at most
  bool exact;
  bool counted;  // the text follows a count, with a form for each plural form
};

// In the order of the translations.
std::span<const CatalogRoom> catalogRooms();

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The programs' texts in every language: the catalog, made at build time
// from the translations of po/ (one CODE.po per language) and compiled into
// the programs, so nothing is read at run time.
//
// A text site writes the text in Russian, the source language, as
//   "Налоги"_tx
// which is its code page 866 text, as `_cp` makes it, and which fails the
// build when the catalog has no entry for it. translated() (console/catalog.h)
// gives the text in the chosen language.
#include <cstddef>
#include <span>
#include <string_view>

#include "console/catalog.h"
#include "console/cp866.h"
#include "texts/catalog_sources.h"

// The source language first, then the others in the build's order.
std::span<const Language> languages();

namespace texts::detail {

template <std::size_t N>
consteval bool isSource(const cp866::detail::Utf8Literal<N>& text) {
  const std::string_view wanted(text.bytes, N - 1);
  for (const std::string_view source : kSources) {
    if (source == wanted) {
      return true;
    }
  }
  return false;
}

}  // namespace texts::detail

template <cp866::detail::Utf8Literal S>
constexpr std::string_view operator""_tx() {
  static_assert(texts::detail::isSource(S), "a text without an entry in the catalog: add it to po/*.po");
  return operator""_cp<S>();
}

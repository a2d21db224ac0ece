// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The programs' texts in every language: the catalog, made at build time
// from the translations of po/ (one CODE.po per language, kept up to date
// with the template po/velmor.pot that gettext's xgettext extracts from the
// text sites) and compiled into the programs, so nothing is read at run time.
//
// A text site writes the text in Russian, the source language, in one of
//   TX("Налоги")                      a text;
//   TX_IN("trade", "Рабы")            a text in one of its roles, which
//                                     msgctxt keeps apart in the catalog;
//   TX_COUNT("рабов.", "рабов.")      a text after a count: the source's
//                                     form for one, then for other counts;
// each a comment before it that starts "TRANSLATORS:" and says where the
// text shows and how much room it has there ("room: N" for at most N cells,
// "room: N x L" for at most L lines, "width: N" for exactly N cells), which
// xgettext carries into the template. The value is the text's key in code
// page 866 (its role, a 0x04 byte and the text, as gettext keys a msgctxt),
// and the build fails when the catalog has no entry for it. The console
// prints every text in the chosen language.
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
  static_assert(texts::detail::isSource(S),
                "a text without an entry in the catalog: run scripts/update-po.sh");
  return operator""_cp<S>();
}

// The text sites' forms, which xgettext knows by these names (scripts/update-po.sh).
// NOLINTBEGIN(cppcoreguidelines-macro-usage,bugprone-macro-parentheses): a call is what xgettext extracts,
// and the literal must reach _tx whole to be checked and converted at compile time.
#define TX(text) (text ""_tx)
#define TX_IN(role, text) (role "\x04" text ""_tx)
// The source language shows `one` for every count.
#define TX_COUNT(one, other) (one ""_tx)
// NOLINTEND(cppcoreguidelines-macro-usage,bugprone-macro-parentheses)

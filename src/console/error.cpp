// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/error.h"

#include <string_view>

ErrorSite siteOf(const SourceLocation& where) {
  // FNV-1a of the file's base name gives a stable "segment"; the offset mixes
  // line and column so that two calls on one line differ.
  std::string_view file = where.file_name();
  if (const auto slash = file.rfind('/'); slash != std::string_view::npos) {
    file.remove_prefix(slash + 1);
  }
  std::uint32_t hash = 2166136261u;
  for (const char c : file) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  }
  ErrorSite site;
  site.line = where.line();
  site.segment = static_cast<std::uint16_t>((hash >> 16) ^ hash);
  site.offset = static_cast<std::uint16_t>(where.line() * 16 + where.column());
  return site;
}

void raiseError(std::string_view message, SourceLocation where) {
  throw RuntimeError{std::string(message), siteOf(where)};
}

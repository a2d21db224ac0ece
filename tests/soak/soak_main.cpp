// SPDX-License-Identifier: GPL-3.0-or-later
// velmor_soak [YEARS]: plays YEARS game years (1000 when not given) of
// random play on the headless console, prints the figures, and fails when an
// invariant broke.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "soak/soak_player.h"

int main(int argc, char** argv) {
  SoakOptions options;
  options.years = 1000;
  bool understood = argc <= 2;
  if (argc == 2) {
    const std::string_view text = argv[1];
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), options.years);
    understood = error == std::errc{} && end == text.data() + text.size() && options.years > 0;
  }
  if (!understood) {
    static_cast<void>(std::fprintf(stderr, "usage: %s [YEARS]\n", argv[0]));
    return 2;
  }
  const SoakFigures figures = runSoak(options);
  std::printf("soak of %ld years, seed %u\n%s", options.years, static_cast<unsigned>(options.seed),
              describe(figures).c_str());
  return figures.violations == 0 ? 0 : 1;
}

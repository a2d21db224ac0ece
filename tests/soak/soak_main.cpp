// SPDX-License-Identifier: GPL-3.0-or-later
// velmor_soak [YEARS]: plays YEARS game years (1000 when not given) of
// random play on the headless console, prints the figures, and fails when an
// invariant broke.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "soak/soak_player.h"

int main(int argc, char** argv) {
  SoakOptions options;
  options.years = argc > 1 ? std::atol(argv[1]) : 1000;
  if (options.years <= 0) {
    std::fprintf(stderr, "usage: %s [YEARS]\n", argv[0]);
    return 2;
  }
  const SoakFigures figures = runSoak(options);
  std::printf("soak of %ld years, seed %u\n%s", options.years, static_cast<unsigned>(options.seed),
              describe(figures).c_str());
  return figures.violations == 0 ? 0 : 1;
}

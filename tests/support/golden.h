// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Golden screens (tests/golden): every screen a scenario shows, in order, in
// the dump form that the browser edition's tests read from the page as well,
// so both editions are held to the same screens. With VELMOR_UPDATE_GOLDEN
// set (scripts/update-goldens.sh) a test writes its file anew.
#include <string>
#include <vector>

#include "console/headless.h"

// The headless platform, keeping each presented screen that differs from the
// one before.
struct RecordingPlatform : HeadlessPlatform {
  std::vector<Grid> screens;
  void present(const Grid& cells, const ScreenCursor& cursor) override;
};

// "screen N", 25 rows of glyphs, then 25 rows of colours ('.' for a blank,
// else the colour 0-F).
std::string goldenDump(const std::vector<Grid>& screens);

// The content of tests/golden/`name`, written anew first when asked for.
std::string goldenFile(const std::string& name, const std::string& shown);

// The screens of tests/golden/`name`, each as its 50 rows of glyphs and
// colours (the dump without its "screen N" line).
std::vector<std::string> goldenScreens(const std::string& name);

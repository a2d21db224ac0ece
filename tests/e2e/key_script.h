// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The key scripts of tests/scripts (their form is in its README), run against
// the real program in a pseudo-terminal; the browser edition's tests run the
// same files in the page.
//
//   PtyScreen screen = e2e::startVelmor(folder.path());
//   EXPECT_TRUE(e2e::runKeyScript(screen, "trade.keys"));
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "pty/pty_screen.h"

namespace e2e {

// Runs tests/scripts/`name` from the program's start; fails with the
// script's line and the screen at the first step that does not hold. For a
// program run in another language than the source, `language` names it: the
// golden screens are then those of tests/golden/`language`/, and the steps
// of that language run in place of the source language's.
::testing::AssertionResult runKeyScript(PtyScreen& screen, std::string_view name,
                                        std::string_view language = {});

}  // namespace e2e

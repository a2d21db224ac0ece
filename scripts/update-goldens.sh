#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the golden screens of tests/golden anew from the game's own screens
# on the headless console. Run it only when a screen is meant to change, and
# look at the difference before committing it.
set -eu
cd "$(dirname "$0")/.."
cmake --preset default
cmake --build --preset default --parallel "$(nproc)" --target frontend_tests guide_tests
VELMOR_UPDATE_GOLDEN=1 build/default/frontend_tests --gtest_filter='StartUpScreens.*'
VELMOR_UPDATE_GOLDEN=1 build/default/guide_tests --gtest_filter='GuideScreens.*'
git status --short -- tests/golden

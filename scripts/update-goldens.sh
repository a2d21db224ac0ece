#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the golden screens of tests/golden anew from the game's own screens
# on the headless console. Run it only when a screen is meant to change, and
# look at the difference before committing it.
set -eu
cd "$(dirname "$0")/.."
cmake --preset default
cmake --build --preset default --parallel "${JOBS:-$(nproc)}" --target frontend_tests guide_tests screen_tests texts_tests
VELMOR_UPDATE_GOLDEN=1 build/default/frontend_tests --gtest_filter='StartUpScreens.*'
VELMOR_UPDATE_GOLDEN=1 build/default/guide_tests --gtest_filter='GuideScreens.*'
# The English frame; the source language's frame is the game's own and stays.
VELMOR_UPDATE_GOLDEN=1 build/default/screen_tests --gtest_filter='GameFrame.InEnglish*'
VELMOR_UPDATE_GOLDEN=1 build/default/texts_tests --gtest_filter='EveryScreen.TheMessagesOfANewGame*'
git status --short -- tests/golden

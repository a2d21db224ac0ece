#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes docs/glossary.md anew from the translations of po/, after a change
# to them; look at the difference before committing it.
set -eu
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default --target glossary
git diff --stat -- docs/glossary.md

#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails, naming the files, when a C++ source differs from .clang-format's
# layout. `scripts/check-format.sh --fix` rewrites them instead.
set -eu
cd "$(dirname "$0")/.."
files=$(find src tests bench fuzz tools -name '*.cpp' -o -name '*.h' | sort)
if [ "${1:-}" = "--fix" ]; then
  # shellcheck disable=SC2086
  clang-format -i $files
  exit 0
fi
# shellcheck disable=SC2086
clang-format --dry-run --Werror $files

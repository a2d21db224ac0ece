#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy, as .clang-tidy says, over the program's own sources (the
# files of src/ in BUILD's compile database) and fails, showing the findings,
# when it finds anything. A file found clean is analysed again only when it,
# a header of src/ or one the build made, the compile database, the
# configuration or clang-tidy changed since (the stamps in BUILD/tidy).
#
#   scripts/check-tidy.sh BUILD [JOBS]
set -eu
cd "$(dirname "$0")/.."
build=${1:?usage: $0 BUILD [JOBS]}
jobs=${2:-$(nproc)}
database=$build/compile_commands.json
if [ ! -f "$database" ]; then
  echo "$0: no $database: configure $build first" >&2
  exit 2
fi
stamps=$build/tidy
mkdir -p "$stamps"

# What every file's result depends on besides the file itself: the headers
# include those the build makes (the glyph table, the text catalog).
common=$( {
  clang-tidy --version
  cat .clang-tidy "$database"
  find src "$build/src" -name '*.h' | sort | xargs cat
} | sha256sum | cut -d' ' -f1)
export common stamps build

files=$(sed -n 's|^ *"file": "\(.*/src/[^"]*\)",\{0,1\}$|\1|p' "$database" | sort -u)
if [ -z "$files" ]; then
  echo "$0: $database names no file of src/" >&2
  exit 2
fi

# One file: skipped when its stamp says it was clean as it is now; else
# analysed, its findings shown and the run failed.
# shellcheck disable=SC2016
check_one='
  file=$1
  stamp=$stamps/$(echo "$file" | sed "s|.*/src/||; s|/|_|g").ok
  key=$( { echo "$common"; cat "$file"; } | sha256sum | cut -d" " -f1)
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ] && exit 0
  rm -f "$stamp"
  if output=$(clang-tidy --quiet -p "$build" "$file" 2>&1); then
    echo "$key" >"$stamp"
  else
    printf "%s\n" "$output" | grep -v "^[0-9]* warnings\{0,1\} generated\.$" >&2
    exit 1
  fi
'
echo "$files" | xargs -P "$jobs" -n 1 sh -c "$check_one" check-one || {
  echo "clang-tidy found the above in src/ (.clang-tidy says which checks run)" >&2
  exit 1
}

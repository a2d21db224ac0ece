#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy, as the .clang-tidy files say, over all the C++ of the
# tree that BUILD compiles (the programs, the tests, the pseudo-terminal
# tools and the benchmark, as BUILD's compile database names them) and over
# the fuzz targets, and fails, showing the findings, when it finds anything.
# The fuzz targets are built only by the fuzz preset, so BUILD's database
# lacks them: clang-tidy then takes the command of the file whose path is
# most alike, a source of src/ that the target exercises (the same include
# folders, language and flags), so any build with the tests serves.
#
# A file found clean is analysed again only when it, a header it may include
# (the program's own for src/, any of the tree's for the rest, and those the
# build made), the compile database, a .clang-tidy or clang-tidy changed
# since (the stamps in BUILD/tidy).
#
#   scripts/check-tidy.sh BUILD [JOBS]
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:?usage: $0 BUILD [JOBS]}
builddir=$(cd "$build" 2>/dev/null && pwd || echo "$build")
jobs=${2:-$(nproc)}
database=$build/compile_commands.json
if [ ! -f "$database" ]; then
  echo "$0: no $database: configure $build first" >&2
  exit 2
fi
stamps=$build/tidy
mkdir -p "$stamps"

# The folders of the tree's C++ beside the program's own (src/), and those
# where the build makes headers (the glyph table, the palette, the text
# catalog).
folders="tests tools bench fuzz"
made=$(for folder in "$build/generated" "$build/src"; do [ -d "$folder" ] && echo "$folder"; done)

# What a file's result depends on besides the file itself: clang-tidy, the
# compile database, and the .clang-tidy files and headers of FOLDERS.
fingerprint() {
  {
    clang-tidy --version
    cat "$database"
    find .clang-tidy "$@" -name .clang-tidy | sort | xargs cat
    find "$@" -type f \( -name '*.h' -o -name '*.inc' \) | sort | xargs cat
  } | sha256sum | cut -d' ' -f1
}
# The program's sources include only its own headers; everything else may
# include any header of the tree.
# shellcheck disable=SC2086
common_src=$(fingerprint src $made)
# shellcheck disable=SC2086
common_all=$(fingerprint src $folders $made)
export common_src common_all stamps build builddir root

files=$( {
  sed -n 's|^ *"file": "\(.*\)",\{0,1\}$|\1|p' "$database"
  find "$root/fuzz" -name '*.cpp'
} | sort -u)
if ! echo "$files" | grep -q "/src/"; then
  echo "$0: $database names no file of src/" >&2
  exit 2
fi

# One file: skipped when its stamp says it was clean as it is now; else
# analysed, its findings shown and the run failed.
# shellcheck disable=SC2016
check_one='
  file=$1
  stamp=$stamps/$(echo "${file#"$root"/}" | tr / _).ok
  case $file in
    "$root"/src/* | "$builddir"/src/*) common=$common_src ;;
    *) common=$common_all ;;
  esac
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
  echo "clang-tidy found the above (.clang-tidy, and tests/.clang-tidy for the tests, say which checks run)" >&2
  exit 1
}

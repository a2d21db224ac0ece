#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs each fuzz target of a fuzz build (the list its configuration wrote in
# fuzzers.txt) for SECONDS on the corpus kept in fuzz/corpus; what it finds
# new goes to BUILD/corpus, a failing input to BUILD/artifacts. Fails on the
# first target that finds a fault, with the end of its log.
#
#   scripts/fuzz.sh BUILD SECONDS
set -eu
cd "$(dirname "$0")/.."
build=$1
seconds=$2
mkdir -p "$build/artifacts"
while read -r fuzzer; do
  name=${fuzzer#fuzz_}
  mkdir -p "$build/corpus/$name"
  echo "$fuzzer: $seconds s on fuzz/corpus/$name"
  "$build/$fuzzer" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$fuzzer-" "$build/corpus/$name" "fuzz/corpus/$name" \
    </dev/null >"$build/$fuzzer.log" 2>&1 || {
    tail -n 60 "$build/$fuzzer.log"
    echo "$fuzzer found a fault" >&2
    exit 1
  }
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)' "$build/$fuzzer.log"
done <"$build/fuzzers.txt"

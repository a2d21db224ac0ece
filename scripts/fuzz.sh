#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs each fuzz target of a fuzz build (the list its configuration wrote in
# fuzzers.txt) for SECONDS on the corpus kept in fuzz/corpus, JOBS targets at
# a time (one unless given); what a target finds new goes to BUILD/corpus, a
# failing input to BUILD/artifacts. Fails when any target finds a fault,
# with the end of its log.
#
#   scripts/fuzz.sh BUILD SECONDS [JOBS]
set -eu
cd "$(dirname "$0")/.."
build=$1
seconds=$2
jobs=${3:-1}
mkdir -p "$build/artifacts"
export build seconds

# One target; its lines are printed together once it has ended, so that
# targets run side by side do not mix them.
# shellcheck disable=SC2016
run_one='
  fuzzer=$1
  name=${fuzzer#fuzz_}
  mkdir -p "$build/corpus/$name"
  if "$build/$fuzzer" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$fuzzer-" "$build/corpus/$name" "fuzz/corpus/$name" \
    </dev/null >"$build/$fuzzer.log" 2>&1; then
    printf "%s: %s s on fuzz/corpus/%s\n%s\n" "$fuzzer" "$seconds" "$name" \
      "$(grep -E "^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)" "$build/$fuzzer.log")"
  else
    printf "%s: %s s on fuzz/corpus/%s\n%s\n" "$fuzzer" "$seconds" "$name" "$(tail -n 60 "$build/$fuzzer.log")"
    echo "$fuzzer found a fault" >&2
    exit 1
  fi
'
xargs -P "$jobs" -n 1 sh -c "$run_one" run-one <"$build/fuzzers.txt"

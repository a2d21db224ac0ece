#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole suite of `make test`, pinned to a few cores with more test jobs
# than cores, for a number of rounds: a test that passes on a quiet machine
# but fails when it has to wait for the processor shows here. Runs the
# builds that `make test` made (the Makefile's test-under-load target builds
# them first), names every test that failed in any round, and fails then.
#
#   scripts/test-under-load.sh ROUNDS CPUS JOBS FUZZ_SECONDS
#
# CPUS is a list for taskset (0,1); JOBS is how many tests run at once, in
# each ctest preset and among the browser tests.
set -u
cd "$(dirname "$0")/.."
rounds=$1
cpus=$2
jobs=$3
fuzz_seconds=$4
logs=build/under-load
rm -rf "$logs"
mkdir -p "$logs"
failed=$logs/failed.txt
: >"$failed"

# note_failures WHAT LOG COMMAND...: adds the names of failed tests that
# COMMAND prints to the list, or the log's name when it prints none.
note_failures() {
  what=$1
  log=$2
  shift 2
  names=$("$@" 2>/dev/null)
  [ -n "$names" ] || names="(see $log)"
  echo "$names" | sed "s/^/$what: /" >>"$failed"
}

for round in $(seq 1 "$rounds"); do
  for preset in default clang asan; do
    log=$logs/$round-$preset.log
    echo "round $round: ctest --preset $preset -j $jobs on CPUs $cpus"
    if ! taskset -c "$cpus" ctest --preset "$preset" -j "$jobs" >"$log" 2>&1; then
      # ctest keeps the failed tests of its last run as NUMBER:NAME.
      note_failures "round $round, $preset" "$log" \
        sed 's/^[0-9]*://' "build/$preset/Testing/Temporary/LastTestsFailed.log"
    fi
    grep -E '^[0-9]+% tests passed' "$log"
  done

  log=$logs/$round-fuzz.log
  echo "round $round: the fuzz targets, $fuzz_seconds s each, on CPUs $cpus"
  if ! taskset -c "$cpus" scripts/fuzz.sh build/fuzz "$fuzz_seconds" >"$log" 2>&1; then
    note_failures "round $round, fuzz" "$log" sed -n 's/^\(fuzz_[a-z_]*\) found a fault$/\1/p' "$log"
  fi

  log=$logs/$round-browser.log
  echo "round $round: the browser tests, $jobs at a time, on CPUs $cpus"
  if ! (cd web && taskset -c "$cpus" node --test --test-reporter=tap --test-concurrency="$jobs" tests/) >"$log" 2>&1; then
    note_failures "round $round, browser" "$log" sed -n 's/^not ok [0-9]* - //p' "$log"
  fi
  grep -E '^# (pass|fail) ' "$log" | tr '\n' ' '
  echo
done

if [ -s "$failed" ]; then
  echo "Failed under load (logs in $logs):"
  cat "$failed"
  exit 1
fi
echo "All $rounds rounds passed under load."

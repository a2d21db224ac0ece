#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole of `make test`, pinned to a few CPUs that a busy loop at normal
# priority keeps busy beside it, for a number of rounds: a test that passes
# on a quiet machine but fails when it has to wait for the processor shows
# here. A CI machine's neighbours do not yield, so neither do the loops.
# Runs on the builds that `make test` made (the Makefile's test-under-load
# target builds them first), runs every part of each round even when one
# fails (make -k), names every test that failed in any round, and fails
# then.
#
#   scripts/test-under-load.sh ROUNDS CPUS [JOBS]
#
# CPUS is a list for taskset (0,1); JOBS is the make jobs of each round,
# which `make test` takes as the tests at a time in each ctest preset and
# among the browser test files: as many as CPUS has unless given.
set -u
cd "$(dirname "$0")/.."
rounds=$1
cpus=$2
jobs=${3:-$(taskset -c "$cpus" nproc)}
logs=build/under-load
rm -rf "$logs"
mkdir -p "$logs"
failed=$logs/failed.txt
: >"$failed"

loops=
stop_loops() {
  for pid in $loops; do kill "$pid" 2>/dev/null; done
  loops=
}
trap stop_loops EXIT
trap 'exit 130' INT TERM

# One busy loop on each CPU of the list (taskset's form: 0,1 or 0-3).
start_loops() {
  for cpu in $(echo "$cpus" | tr ',' ' '); do
    case $cpu in
    *-*) list=$(seq "${cpu%-*}" "${cpu#*-}") ;;
    *) list=$cpu ;;
    esac
    for one in $list; do
      taskset -c "$one" sh -c 'while :; do :; done' &
      loops="$loops $!"
    done
  done
}

for round in $(seq 1 "$rounds"); do
  log=$logs/$round.log
  # What this round's ctest presets and browser tests report as failed.
  rm -f build/*/Testing/Temporary/LastTestsFailed.log build/browser-tests.tap
  echo "round $round: make test JOBS=$jobs on CPUs $cpus, a busy loop on each"
  start_loops
  started=$(date +%s)
  taskset -c "$cpus" make -k test JOBS="$jobs" >"$log" 2>&1
  status=$?
  stop_loops
  echo "round $round: $(($(date +%s) - started)) s, make's status $status"
  before=$(wc -l <"$failed")
  # ctest keeps the failed tests of its run as NUMBER:NAME.
  for list in build/*/Testing/Temporary/LastTestsFailed.log; do
    [ -f "$list" ] || continue
    preset=${list#build/}
    preset=${preset%%/*}
    sed "s/^[0-9]*:/round $round, $preset: /" "$list" >>"$failed"
  done
  sed -n "s/^ *not ok [0-9]* - /round $round, browser: /p" build/browser-tests.tap 2>/dev/null >>"$failed"
  sed -n "s/^\(fuzz_[a-z_]*\) found a fault$/round $round, fuzz: \1/p" "$log" >>"$failed"
  if [ "$status" -ne 0 ] && [ "$(wc -l <"$failed")" -eq "$before" ]; then
    echo "round $round: make test failed (see $log)" >>"$failed"
  fi
  grep -E '^[0-9]+% tests passed' "$log"
  grep -E '^# (pass|fail) ' build/browser-tests.tap 2>/dev/null | tr '\n' ' '
  echo
done

if [ -s "$failed" ]; then
  echo "Failed under load (logs in $logs):"
  cat "$failed"
  exit 1
fi
echo "All $rounds rounds passed under load."

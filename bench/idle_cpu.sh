#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# What an idle program costs on the real terminal: CPU time and voluntary
# context switches of bench/idle_probe in a pseudo-terminal, for each of
#   day     an idle game day: 500 passes of 2 ms with nothing to do, repeated
#   passes  500 passes of 2 ms that draw in every pass (as the title does)
#   wait    one wait for a key that never comes
# Usage: bench/idle_cpu.sh [BUILD_DIR [SECONDS]]   (default build/play, 10 s)
set -eu
build=${1:-build/play}
seconds=${2:-10}
probe=$(realpath "$build/idle_probe" 2>/dev/null || true)
if [ ! -x "$probe" ]; then
  echo "no idle_probe in $build: build the project first" >&2
  exit 1
fi
tick=$(getconf CLK_TCK)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# utime + stime in clock ticks: fields 14 and 15 of /proc/PID/stat, counted
# after the command name, which may hold blanks.
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
switches() { awk '/^voluntary_ctxt_switches:/ { print $2 }' "/proc/$1/status"; }

measure() {
  mode=$1
  rm -f "$work/pid"
  TERM=xterm script -qfc "stty rows 25 cols 80; exec '$probe' $mode '$work/pid'" /dev/null \
    </dev/null >/dev/null 2>&1 &
  waiter=$!
  tries=0
  while [ ! -s "$work/pid" ]; do
    tries=$((tries + 1))
    if [ $tries -gt 50 ]; then
      echo "$mode: idle_probe did not start" >&2
      kill "$waiter" 2>/dev/null || true
      return 1
    fi
    sleep 0.1
  done
  pid=$(cat "$work/pid")
  sleep 1  # start-up is not idle time
  cpu0=$(cpu_ticks "$pid")
  sw0=$(switches "$pid")
  sleep "$seconds"
  cpu1=$(cpu_ticks "$pid")
  sw1=$(switches "$pid")
  kill -TERM "$pid"
  wait "$waiter" || true
  awk -v m="$mode" -v c=$((cpu1 - cpu0)) -v t="$tick" -v s=$((sw1 - sw0)) -v d="$seconds" 'BEGIN {
    printf "%-7s %7.2f s CPU in %d s (%5.2f %%)   %7d voluntary switches (%.0f/s)\n",
           m, c / t, d, 100 * c / t / d, s, s / d }'
}

for mode in day passes wait; do measure "$mode"; done

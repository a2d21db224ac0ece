# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one program in a pseudo-terminal of 80x25 and plays keys to it, for the
# install checks and the screenshots. Source this file; each start makes a
# private tmux server whose socket lies in PTY_DIR (which the caller creates).
#
#   pty_start DIR COMMAND...   start COMMAND with DIR as its current folder
#   pty_keys KEY...            send keys by tmux name: n, F1, Escape, Space
#   pty_wait TEXT [SECONDS]    wait until TEXT shows on the screen
#   pty_wait_keying TEXT KEY [SECONDS]
#                              the same, sending KEY every 0.2 s meanwhile
#   pty_screen [-e]            the screen as text (-e: with colour sequences)
#   pty_ended                  true once the program has ended
#   pty_wait_end [SECONDS]     wait for the program's end; prints its status
#   pty_stop                   end the server and whatever still runs in it

pty_runs=0

pty_tmux() {
  tmux -u -S "$PTY_DIR/tmux.$pty_runs" -f /dev/null "$@"
}

pty_start() {
  pty_folder=$1
  shift
  # A new socket each time: a server just told to end may still hold the old.
  pty_runs=$((pty_runs + 1))
  pty_status=$PTY_DIR/status.$pty_runs
  # A fixed, small environment: the programs must not rely on PATH or on the
  # caller's locale, and the terminal is the one tmux emulates. A shell waits
  # for the program and writes down its status, since tmux does not always
  # tell it.
  pty_tmux start-server \; set-option -g remain-on-exit on \; set-option -s escape-time 10 \; \
    new-session -d -s pty -x 80 -y 25 -c "$pty_folder" -- \
    env -i HOME="${PTY_HOME:-$HOME}" PATH=/usr/bin:/bin LANG=C.UTF-8 TERM=tmux-256color \
    sh -c '"$@"; echo "$?" >"$0.new" && mv "$0.new" "$0"' "$pty_status" "$@"
}

pty_keys() {
  pty_tmux send-keys -t pty "$@"
}

pty_screen() {
  pty_tmux capture-pane -p -t pty "$@"
}

pty_shows() {
  pty_screen | grep -qF -- "$1"
}

pty_wait() {
  pty_deadline=$(($(date +%s) + ${2:-20}))
  until pty_shows "$1"; do
    if [ "$(date +%s)" -ge "$pty_deadline" ]; then
      echo "not on the screen after ${2:-20} s: $1" >&2
      pty_screen >&2
      return 1
    fi
    sleep 0.1
  done
}

pty_wait_keying() {
  pty_deadline=$(($(date +%s) + ${3:-30}))
  until pty_shows "$1"; do
    if [ "$(date +%s)" -ge "$pty_deadline" ]; then
      echo "not on the screen after ${3:-30} s: $1" >&2
      pty_screen >&2
      return 1
    fi
    pty_keys "$2"
    sleep 0.2
  done
}

pty_ended() {
  [ -f "$pty_status" ]
}

pty_wait_end() {
  pty_deadline=$(($(date +%s) + ${1:-10}))
  until pty_ended; do
    if [ "$(date +%s)" -ge "$pty_deadline" ]; then
      echo "the program still runs after ${1:-10} s" >&2
      pty_screen >&2
      return 1
    fi
    sleep 0.1
  done
  cat "$pty_status"
}

pty_stop() {
  pty_tmux kill-server 2>/dev/null || true
}

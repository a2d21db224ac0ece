# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one program in a pseudo-terminal of 80x25 and plays keys to it, for the
# screenshots, through the driver velmor_pty (tools/pty) of a build. Source
# this file with PTY_DRIVER naming the driver and PTY_DIR a folder that the
# caller created, for the driver's two pipes.
#
#   pty_start DIR [-t TIME] PROGRAM
#                              start PROGRAM with DIR as its current folder,
#                              its wall clock frozen at TIME if given
#   pty_keys KEY...            send keys: Escape, Enter, Space, or a text
#   pty_wait TEXT [SECONDS]    wait until TEXT shows on the screen
#   pty_wait_keying TEXT KEY [SECONDS]
#                              the same, sending KEY every 0.2 s meanwhile
#   pty_screen                 the screen: 25 rows of glyphs, then 25 rows of
#                              PC colour digits, then the cursor
#   pty_ended                  true once the program has ended
#   pty_wait_end [SECONDS]     wait for the program's end; prints how it ended
#   pty_stop                   end the driver and whatever still runs in it

pty_start() {
  pty_folder=$1
  shift
  rm -f "$PTY_DIR/commands" "$PTY_DIR/answers"
  mkfifo "$PTY_DIR/commands" "$PTY_DIR/answers"
  # A fixed, small environment: the programs must not rely on PATH or on the
  # caller's locale.
  "$PTY_DRIVER" -C "$pty_folder" -e HOME="${PTY_HOME:-$HOME}" -e PATH=/usr/bin:/bin -e LANG=C.UTF-8 "$@" \
    <"$PTY_DIR/commands" >"$PTY_DIR/answers" &
  pty_driver=$!
  exec 3>"$PTY_DIR/commands" 4<"$PTY_DIR/answers"
}

# Sends one command and prints the lines of its answer.
pty_ask() {
  printf '%s\n' "$*" >&3
  while IFS= read -r pty_line <&4 && [ -n "$pty_line" ]; do
    printf '%s\n' "$pty_line"
  done
}

pty_keys() {
  for pty_key; do
    case $pty_key in
      Escape) pty_hex=1b ;;
      Enter) pty_hex=0d ;;
      Space) pty_hex=20 ;;
      *) pty_hex=$(printf '%s' "$pty_key" | od -An -v -tx1) ;;
    esac
    # shellcheck disable=SC2086
    pty_ask send $pty_hex >/dev/null
  done
}

pty_screen() {
  pty_ask screen
}

pty_failed() {
  echo "$1" >&2
  pty_screen >&2
  return 1
}

pty_wait() {
  [ "$(pty_ask wait $((${2:-20} * 1000)) "$1")" = ok ] || pty_failed "not on the screen after ${2:-20} s: $1"
}

pty_wait_keying() {
  pty_deadline=$(($(date +%s) + ${3:-30}))
  until [ "$(pty_ask wait 200 "$1")" = ok ]; do
    [ "$(date +%s)" -lt "$pty_deadline" ] || pty_failed "not on the screen after ${3:-30} s: $1" || return 1
    pty_keys "$2"
  done
}

pty_ended() {
  [ "$(pty_ask end 0)" != running ]
}

pty_wait_end() {
  pty_end=$(pty_ask end $((${1:-10} * 1000)))
  [ "$pty_end" != running ] || pty_failed "the program still runs after ${1:-10} s" || return 1
  echo "$pty_end"
}

pty_stop() {
  exec 3>&- 4<&-
  if [ -n "${pty_driver:-}" ]; then
    wait "$pty_driver" 2>/dev/null || true
  fi
}

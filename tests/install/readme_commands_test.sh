#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The commands that the README gives for playing in English, run as written
# in a fresh copy of the checkout (its files as a clone has them, without
# any build), each in a pseudo-terminal: each must build if it has to, show
# the English intro, reach the menu and end with status 0 on its Esc.
#
#   readme_commands_test.sh SOURCE WORK DRIVER
#
# DRIVER is velmor_pty of a build.
set -eu
source=$1 work=$2
PTY_DRIVER=$3
export PTY_DRIVER

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work/checkout" "$work/pty"
# The checkout's own files, tracked or new, and nothing that .gitignore keeps
# out: what a clone of the branch gives once it is committed.
(cd "$source" && git ls-files -z --cached --others --exclude-standard | xargs -0 tar -cf - --) |
  tar -xf - -C "$work/checkout"

# The first sh block after the README's "## Playing in English" heading.
awk '/^## Playing in English/ { section = 1; next }
     /^## / { section = 0 }
     section && /^```sh/ { block = 1; next }
     block && /^```/ { exit }
     block' "$source/README.md" | sed 's/[[:space:]]*#.*//' >"$work/commands"
[ -s "$work/commands" ] || fail "the README's Playing in English section has no sh block"

PTY_DIR=$work/pty
. "$source/scripts/pty_session.sh"

count=0
while IFS= read -r command; do
  [ -n "$command" ] || continue
  count=$((count + 1))
  echo "running: $command"
  printf '#!/bin/sh\n# The machine is shared: at most 4 build jobs, however many cores it has.\nexport JOBS=4\n%s\n' \
    "$command" >"$work/command-$count.sh"
  chmod +x "$work/command-$count.sh"
  pty_start "$work/checkout" "$work/command-$count.sh"
  # A first make run builds the play preset, which takes minutes.
  pty_wait "PRESENTS" 900 || fail "$command did not show the English intro"
  pty_wait_keying "NEW GAME" Space 60 || fail "$command did not reach the menu"
  pty_wait "MENU" 5 || fail "$command did not show the English menu"
  pty_keys Escape
  ended=$(pty_wait_end 30) || fail "$command did not end on Esc"
  pty_stop
  [ "$ended" = "exit 0" ] || fail "$command ended with $ended"
done <"$work/commands"
[ "$count" -ge 2 ] || fail "expected the make run command and the built game's, found $count commands"
echo "ok: the README's $count commands for playing in English"

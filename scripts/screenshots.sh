#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures of the real game for the documentation: the title, the main menu
# and the game screen in play, run in a pseudo-terminal and drawn cell by
# cell in DejaVu Sans Mono with the VGA colours, and the browser edition's
# page in play in headless Chromium, on a desktop and on a phone held
# sideways and upright. Writes docs/screenshots/title.png (rows 1 to 17 of
# the title, which the browser edition's first page shows too), menu.png,
# game.png, browser.png, phone.png and phone-upright.png; safe to run again.
#
#   scripts/screenshots.sh [BUILD]     BUILD holds velmor (default build/play)
set -eu
here=$(CDPATH='' cd -- "$(dirname -- "$0")" && pwd)
repo=$(dirname -- "$here")
build=${1:-$repo/build/play}
out=$repo/docs/screenshots
font=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
# A frozen time of day re-seeds the game's chance the same way on every run,
# so the pictures only change when the game does.
clock='2026-01-01 09:15:00.00'

missing=""
for tool in convert python3; do
  command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
done
[ -f "$font" ] || missing="$missing $font"
if [ -n "$missing" ]; then
  echo "Missing:$missing" >&2
  echo "Install them with: apt-get install imagemagick python3 fonts-dejavu-core" >&2
  exit 1
fi
[ -x "$build/velmor" ] || { echo "No game in $build: build it first (make build)." >&2; exit 1; }
# The driver is built where libvterm is installed, and freezes the clock
# with the build's libfaketime.
[ -x "$build/velmor_pty" ] || {
  echo "No velmor_pty in $build: install libvterm-dev and faketime, then build again." >&2
  exit 1
}
build=$(CDPATH='' cd -- "$build" && pwd)

work=$(mktemp -d)
PTY_DIR=$work
PTY_DRIVER=$build/velmor_pty
. "$here/pty_session.sh"
trap 'pty_stop; rm -rf "$work"' EXIT

# The game writes its scratch file and saves in the current folder: a
# temporary one keeps them out of the work tree.
pty_start "$work" -t "$clock" "$build/velmor"
# Any key ends a phase of the intro; the title lets them wait, and the main
# menu ignores the spare ones. The title's last phase stands for a second.
pty_wait_keying 'Version 1.01' Space 60
pty_screen >"$work/title.txt"
pty_wait_keying 'EXIT       ESC' Space 60
pty_screen >"$work/menu.txt"

pty_keys n
pty_wait 'КЛАВИШИ'
# A little trade: ten potatoes, one more, and a sotka of land.
pty_keys w e c
pty_wait 'День 3 ' 30
pty_screen >"$work/game.txt"

# Esc leaves a message, then the game, then the program.
tries=0
until pty_ended; do
  tries=$((tries + 1))
  [ "$tries" -le 20 ] || { echo "The game did not end on Esc." >&2; exit 1; }
  pty_keys Escape
  sleep 0.3
done
pty_stop

# The title in each of the other languages, which the browser edition's first
# page shows when the game plays in it.
titles=title
for code in $(sed 's/#.*//' "$repo/po/LINGUAS"); do
  pty_start "$work" -t "$clock" -e VELMOR_LANGUAGE="$code" "$build/velmor"
  pty_wait_keying 'Version 1.01' Space 60
  pty_screen >"$work/title-$code.txt"
  pty_keys Escape Escape Escape
  pty_stop
  titles="$titles title-$code"
done

mkdir -p "$out"
for screen in $titles menu game; do
  python3 "$here/render_screen.py" "$work/$screen.txt" "$font" >"$work/$screen.mvg"
  # Rows of 20 pixels: the title's picture ends below its МЕНЮ. The page
  # loads it first, so it goes in a palette of 32 colours, half the bytes.
  crop=""
  format=""
  if [ "$screen" != menu ] && [ "$screen" != game ]; then
    crop="-crop 800x340+0+0 +repage -colors 32"
    format=PNG8:
  fi
  # No time stamps in the file, so an unchanged screen gives the same file.
  # shellcheck disable=SC2086
  convert "mvg:$work/$screen.mvg" $crop -strip -define png:exclude-chunks=date,time "$format$out/$screen.png"
  echo "wrote ${out#"$repo"/}/$screen.png"
done

# The browser edition, when its site is built (make web).
if [ -f "$repo/build/web/index.html" ]; then
  node "$here/web_screenshot.mjs" "$out/browser.png" "$out/phone.png" "$out/phone-upright.png"
  echo "wrote ${out#"$repo"/}/browser.png, phone.png and phone-upright.png"
else
  echo "No site in build/web (make web): no picture of the browser edition." >&2
  exit 1
fi

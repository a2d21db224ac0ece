#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build (`deps.sh build`) or the build and
# the tests (`deps.sh test`) need, when they are missing. As root it installs
# them with apt-get; otherwise it prints the one line to run and fails.
set -eu
build="cmake g++ make pkg-config libncurses-dev libasound2-dev"
test="$build libgtest-dev libvterm-dev faketime sox libsox-fmt-base clang libclang-rt-14-dev dpkg-dev binutils groff-base man-db gzip"
# The browser edition (`deps.sh web`): the compiler, node and a headless
# browser for the page's tests, the font and the tools that cut it down. npm
# comes with some builds of nodejs, so it is asked for only when missing. The
# icons are drawn with rsvg-convert; the saved-game tests play the terminal
# edition beside the page in tmux under faketime.
web="emscripten nodejs chromium-headless-shell fonts-dejavu-core fonttools python3-brotli librsvg2-bin tmux faketime"
command -v npm >/dev/null 2>&1 || web="$web npm"
case "${1:-test}" in
  build) packages=$build ;;
  test) packages=$test ;;
  web) packages=$web ;;
  *) echo "usage: $0 [build|test|web]" >&2; exit 2 ;;
esac
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends $missing
else
  echo "Missing packages. Install them with:" >&2
  echo "  sudo apt-get install$missing" >&2
  exit 1
fi

#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that a set of make targets needs, when they are
# missing. As root it installs them with apt-get; otherwise it prints the one
# line to run and fails. On a system without apt-get it prints what to install
# there for playing (Homebrew's and FreeBSD's packages) and goes on.
#
#   deps.sh build        build and play (make build, run, bench)
#   deps.sh package      the Debian package (make package)
#   deps.sh screenshots  the pictures of docs/screenshots (make screenshots)
#   deps.sh test         everything the tests need (make test, quick, fuzz, soak)
#   deps.sh web          the browser edition and its tests (make web, web-run, web-test)
set -eu

# One list per set: what the set adds to the build. The catalog of texts is
# made from po/ with Python's polib.
build="cmake g++ make pkg-config libncurses-dev libasound2-dev python3 python3-polib"
# cpack reads the programs with file and dpkg-shlibdeps; the icon's PNGs are
# rendered by rsvg-convert.
package="file dpkg-dev binutils gzip librsvg2-bin"
# The game is played for the pictures through the pseudo-terminal driver,
# which the build makes where libvterm is installed.
screenshots="libvterm-dev imagemagick faketime python3 fonts-dejavu-core"
# The tests also build, install and judge the package. libclang-rt-dev
# brings the sanitizer and fuzzer runtime of the default clang; gettext's
# tools check the translations, extract the template and start a language;
# PortAudio plays the tones of the build that hides ALSA (make test-portable),
# as on the systems without ALSA.
test="libgtest-dev libvterm-dev faketime sox libsox-fmt-base clang libclang-rt-dev clang-format clang-tidy groff-base man-db
  lintian appstream desktop-file-utils gettext portaudio19-dev"
# The browser edition: the compiler, node and a headless browser for the
# page's tests, the font and the tools that cut it down. npm comes with some
# builds of nodejs, so it is asked for only when missing. The app's icons are
# rendered by rsvg-convert. (The saved-game tests play the terminal edition
# beside the page, through the driver that the test set's default build
# makes.)
web="emscripten nodejs chromium-headless-shell fonts-dejavu-core fonttools python3-brotli
  librsvg2-bin python3-polib"
command -v npm >/dev/null 2>&1 || web="$web npm"
# Playing elsewhere: a C++20 compiler (the system's clang), CMake,
# pkg-config, ncurses and PortAudio. Not yet tried on those systems.
homebrew="cmake pkg-config ncurses portaudio"
freebsd="cmake pkgconf portaudio"

case "${1:-test}" in
  build) packages=$build ;;
  package) packages="$build $package" ;;
  screenshots) packages="$build $screenshots" ;;
  test) packages="$build $package $test" ;;
  web) packages=$web ;;
  *)
    echo "usage: $0 [build|package|screenshots|test|web]" >&2
    exit 2
    ;;
esac
if ! command -v apt-get >/dev/null 2>&1; then
  echo "This system has no apt-get. To play, install a C++20 compiler and:" >&2
  echo "  macOS (Homebrew, with the Xcode command line tools):  brew install $homebrew" >&2
  echo "  FreeBSD (its clang and ncurses are in the base system): pkg install $freebsd" >&2
  echo "then build with: cmake -S . -B build/play -DCMAKE_BUILD_TYPE=RelWithDebInfo && cmake --build build/play" >&2
  echo "These builds are not yet tested on those systems." >&2
  exit 0
fi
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

#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build as a player gets it and checks the files: what is
# installed, where, and that the desktop entry and the manual pages work.
# The installed copies stay in DEST for the tests that run them.
#
#   install_test.sh tree|deb DEST BUILD BINDIR LIBEXECDIR DATADIR MANDIR
#
# tree: `cmake --install` with DEST as the prefix; deb: the Debian package,
# unpacked with DEST as the root.
set -eu
mode=$1 dest=$2 build=$3 bindir=$4 libexecdir=$5 datadir=$6 mandir=$7

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The files of an installation, relative to its prefix.
expected_files() {
  printf '%s\n' "$bindir/velmor" "$bindir/velmor-desktop" "$libexecdir/velmor/LEXIK" \
    "$datadir/applications/velmor.desktop" \
    "$mandir/man6/velmor.6.gz" "$mandir/man6/velmor-desktop.6.gz" | sort
}

check_tree() {
  prefix=$1
  actual=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort)
  [ "$actual" = "$(expected_files)" ] ||
    fail "installed files differ: $(printf '%s\n' "$actual" | tr '\n' ' ')"
  for program in "$bindir/velmor" "$bindir/velmor-desktop" "$libexecdir/velmor/LEXIK"; do
    [ -x "$prefix/$program" ] || fail "$program is not executable"
  done

  desktop=$prefix/$datadir/applications/velmor.desktop
  for line in '[Desktop Entry]' 'Type=Application' 'Terminal=true' 'Categories=Game;StrategyGame;'; do
    grep -qxF "$line" "$desktop" || fail "velmor.desktop lacks $line"
  done
  launcher=$(sed -n 's/^Exec=//p' "$desktop")
  [ -x "$prefix/$bindir/$launcher" ] || fail "the desktop entry starts $launcher, which is not installed"

  warnings=$(gzip -dc "$prefix/$mandir/man6/velmor.6.gz" | groff -k -man -ww -z -Tutf8 2>&1)
  [ -z "$warnings" ] || fail "the manual page warns: $warnings"
  for name in velmor velmor-desktop; do
    page=$(MANWIDTH=80 LC_ALL=C.UTF-8 man -M "$prefix/$mandir" "$name" 2>&1) ||
      fail "man $name: $page"
    printf '%s\n' "$page" | grep -qF 'AUTOSAVE.SAV' || fail "man $name does not show the page"
  done
}

rm -rf "$dest"
case $mode in
  tree)
    cmake --install "$build" --prefix "$dest" >/dev/null
    check_tree "$dest"
    ;;
  deb)
    package=$dest.package
    rm -rf "$package"
    cpack -G DEB -B "$package" --config "$build/CPackConfig.cmake" >/dev/null
    set -- "$package"/*.deb
    [ $# = 1 ] && [ -f "$1" ] || fail "cpack made no single package: $*"
    deb=$1
    [ "$(dpkg-deb -f "$deb" Package)" = velmor ] || fail "the package is not named velmor"
    [ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in section games"
    # Every shared library the programs need comes from a package it depends on.
    depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/[ (].*//')
    multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
    for program in "$build/velmor" "$build/LEXIK"; do
      for library in $(readelf -d "$program" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'); do
        owner=$(dpkg-query -S "*/$multiarch/$library" | sed -n '1s/:.*//p')
        [ -n "$owner" ] || fail "no package holds $library"
        printf '%s\n' "$depends" | grep -qxF "$owner" ||
          fail "the package does not depend on $owner for $library: $depends"
      done
    done
    dpkg-deb -x "$deb" "$dest"
    [ -z "$(cd "$dest" && find . -mindepth 1 -maxdepth 1 ! -name usr)" ] ||
      fail "the package installs outside /usr"
    check_tree "$dest/usr"
    ;;
  *)
    fail "unknown mode $mode"
    ;;
esac
echo "ok: $mode"

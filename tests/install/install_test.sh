#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build as a player gets it and checks the files: what is
# installed, where, and that the desktop entry and the manual pages work.
# The installed copies stay in DEST for the tests that run them.
#
#   install_test.sh tree|deb DEST BUILD VERSION GAMESDIR GUIDEDIR DATADIR MANDIR DOCDIR APPSTREAM_ID PNGS
#
# tree: `cmake --install` with DEST as the prefix; deb: the Debian package,
# unpacked with DEST as the root. PNGS is yes when the build renders the PNG
# icons.
set -eu
mode=$1 dest=$2 build=$3 version=$4 gamesdir=$5 guidedir=$6 datadir=$7 mandir=$8 docdir=$9
shift 9
appstream_id=$1 pngs=$2

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The files of an installation, relative to its prefix.
expected_files() {
  printf '%s\n' "$gamesdir/velmor" "$gamesdir/velmor-desktop" "$guidedir/LEXIK" \
    "$datadir/applications/velmor.desktop" "$datadir/metainfo/$appstream_id.metainfo.xml" \
    "$datadir/icons/hicolor/scalable/apps/velmor.svg" "$datadir/lintian/overrides/velmor" \
    "$docdir/copyright" "$docdir/changelog.Debian.gz" \
    "$mandir/man6/velmor.6.gz" "$mandir/man6/velmor-desktop.6.gz"
  if [ "$pngs" = yes ]; then
    printf '%s\n' "$datadir/icons/hicolor/48x48/apps/velmor.png" "$datadir/icons/hicolor/128x128/apps/velmor.png"
  fi
}

check_tree() {
  prefix=$1
  actual=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort)
  [ "$actual" = "$(expected_files | sort)" ] ||
    fail "installed files differ: $(printf '%s\n' "$actual" | tr '\n' ' ')"
  for program in "$gamesdir/velmor" "$gamesdir/velmor-desktop" "$guidedir/LEXIK"; do
    [ -x "$prefix/$program" ] || fail "$program is not executable"
  done
  [ "$(readlink "$prefix/$mandir/man6/velmor-desktop.6.gz")" = velmor.6.gz ] ||
    fail "velmor-desktop(6) is not a link to velmor(6)"
  if [ "$pngs" = yes ]; then
    for size in 48 128; do
      file "$prefix/$datadir/icons/hicolor/${size}x$size/apps/velmor.png" | grep -qF "PNG image data, $size x $size," ||
        fail "the ${size}x$size icon is not a PNG of that size"
    done
  fi

  # The changelog's newest entry is this version; the copyright file is in
  # Debian's machine-readable form and names the licence.
  first=$(gzip -dc "$prefix/$docdir/changelog.Debian.gz" | head -n 1)
  case $first in
    "velmor ($version-"*") unstable; urgency="*) ;;
    *) fail "the changelog does not start with version $version: $first" ;;
  esac
  copyright=$prefix/$docdir/copyright
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" ||
    fail "the copyright file is not in the machine-readable format"
  grep -qx 'License: GPL-3+' "$copyright" || fail "the copyright file does not name GPL-3+"

  icon=$(sed -n 's/^Icon=//p' "$prefix/$datadir/applications/velmor.desktop")
  [ -f "$prefix/$datadir/icons/hicolor/scalable/apps/$icon.svg" ] ||
    fail "the desktop entry's icon $icon is not installed"

  desktop=$prefix/$datadir/applications/velmor.desktop
  for line in '[Desktop Entry]' 'Type=Application' 'Terminal=true' 'Categories=Game;StrategyGame;'; do
    grep -qxF "$line" "$desktop" || fail "velmor.desktop lacks $line"
  done
  launcher=$(sed -n 's/^Exec=//p' "$desktop")
  [ -x "$prefix/$gamesdir/$launcher" ] || fail "the desktop entry starts $launcher, which is not installed"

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
    maintainer=$(dpkg-deb -f "$deb" Maintainer)
    case $maintainer in
      ?*" <"?*@?*">") ;;
      *) fail "the maintainer has no name and address: $maintainer" ;;
    esac
    [ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 1 ] || fail "the description has no extended paragraph"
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
    for program in "$gamesdir/velmor" "$guidedir/LEXIK"; do
      sections=$(readelf -S -W "$dest/usr/$program")
      if printf '%s\n' "$sections" | grep -qE ' \.(symtab|comment) '; then
        fail "$program keeps its symbols or .comment"
      fi
    done
    ;;
  *)
    fail "unknown mode $mode"
    ;;
esac
echo "ok: $mode"

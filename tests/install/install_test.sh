#!/bin/sh
# Checks an installation of the game: the files in their places, and the game
# opening its guide on F1 from a current folder and a PATH that know neither.
#
#   install_test.sh tree|deb|build BUILD SOURCE BINDIR LIBEXECDIR DATADIR MANDIR
#
# tree: `cmake --install` into a temporary prefix; deb: the Debian package,
# unpacked into a temporary root; build: the programs in the build folder.
set -eu
mode=$1 build=$2 source=$3 bindir=$4 libexecdir=$5 datadir=$6 mandir=$7

work=$(mktemp -d)
PTY_DIR=$work
. "$source/scripts/pty_session.sh"
trap 'pty_stop; rm -rf "$work"' EXIT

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

# Plays from the start to the guide and back out, in a folder that holds
# nothing of the game.
play_to_guide() {
  game=$1
  mkdir -p "$work/elsewhere"
  pty_start "$work/elsewhere" "$game"
  pty_wait_keying 'NEW GAME' Space 60
  pty_keys n
  pty_wait 'КЛАВИШИ'
  pty_keys F1
  pty_wait 'Энциклопедия  Velmor'
  pty_keys F4
  pty_wait 'для продажи.'
  pty_keys Space
  pty_wait 'Энциклопедия  Velmor'
  pty_keys Escape
  pty_wait 'КЛАВИШИ'
  pty_keys Escape
  pty_wait 'NEW GAME'
  pty_keys Escape
  status=$(pty_wait_end)
  if [ "$status" != 0 ]; then
    pty_screen >&2
    fail "$game ended with $status"
  fi
  pty_stop
}

# The launcher makes the per-user folder and runs the game in it: a game
# saved there lands in that folder.
check_launcher() {
  launcher=$1 expected=$2
  shift 2
  pty_start "$work" env "$@" "$launcher"
  pty_wait_keying 'NEW GAME' Space 60
  pty_keys s
  pty_wait 'В него будет сохранена игра'
  pty_keys probe Enter
  pty_wait 'NEW GAME'
  pty_keys Escape
  status=$(pty_wait_end)
  [ "$status" = 0 ] || fail "$launcher ended with $status"
  pty_stop
  [ -f "$expected/PROBE.SAV" ] || fail "the launcher did not run the game in $expected"
  rm -r "$expected"
}

case $mode in
  tree)
    cmake --install "$build" --prefix "$work/prefix" >/dev/null
    check_tree "$work/prefix"
    PTY_HOME=$work/home
    check_launcher "$work/prefix/$bindir/velmor-desktop" "$work/home/.local/share/velmor" HOME="$work/home"
    check_launcher "$work/prefix/$bindir/velmor-desktop" "$work/data/velmor" HOME="$work/home" \
      XDG_DATA_HOME="$work/data"
    play_to_guide "$work/prefix/$bindir/velmor"
    ;;
  deb)
    cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" >/dev/null
    set -- "$work"/package/*.deb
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
    dpkg-deb -x "$deb" "$work/root"
    [ -z "$(cd "$work/root" && find . -mindepth 1 -maxdepth 1 ! -name usr)" ] ||
      fail "the package installs outside /usr"
    check_tree "$work/root/usr"
    play_to_guide "$work/root/usr/$bindir/velmor"
    ;;
  build)
    play_to_guide "$build/velmor"
    ;;
  *)
    fail "unknown mode $mode"
    ;;
esac
echo "ok: $mode"

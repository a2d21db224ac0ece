#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# `make run` and `make package` on a machine without the test packages: the
# play preset configured and built from SOURCE in WORK/build with GoogleTest,
# libvterm and libfaketime out of sight. Each is first shown to be out of
# sight indeed (configuring the tests fails on it); then the play build must
# succeed and leave both programs, which start far enough to ask for a
# terminal.
#
#   play_build_test.sh SOURCE WORK
set -eu
source=$1 work=$2

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work/pkgconfig"

# pkg-config sees only the modules playing needs, so libvterm is not found.
for module in alsa; do
  ln -s "$(pkg-config --variable=pcfiledir "$module")/$module.pc" "$work/pkgconfig/"
done
# CMake looks for libfaketime nowhere it is (/lib too, which is often /usr/lib).
faketime_dirs=$(find -H /lib /usr/lib /usr/local/lib -name 'libfaketime.so.1' -printf '%h;' 2>/dev/null || true)

hide_gtest=-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
hide_faketime=-DCMAKE_IGNORE_PATH=$faketime_dirs

# configure NAME HIDE_VTERM(yes|no) CMAKE-ARGUMENTS...: the output in WORK/NAME.log
configure() {
  name=$1 hide_vterm=$2
  shift 2
  if [ "$hide_vterm" = yes ]; then
    env PKG_CONFIG_LIBDIR="$work/pkgconfig" PKG_CONFIG_PATH= cmake -S "$source" -B "$work/$name" "$@" >"$work/$name.log" 2>&1
  else
    cmake -S "$source" -B "$work/$name" "$@" >"$work/$name.log" 2>&1
  fi
}

# Each hiding alone stops the tests' configure at the package it hides.
for hidden in GTest vterm libfaketime; do
  case $hidden in
    GTest) set -- no "$hide_gtest" ;;
    vterm) set -- yes ;;
    libfaketime) set -- no "$hide_faketime" ;;
  esac
  if configure "tests-without-$hidden" "$@" -DBUILD_TESTING=ON; then
    fail "the tests configured with $hidden hidden, so the hiding hides nothing"
  fi
  grep -qi "$hidden" "$work/tests-without-$hidden.log" ||
    fail "configuring the tests without $hidden failed for another reason: $(tail -n 20 "$work/tests-without-$hidden.log")"
done

configure build yes --preset play "$hide_gtest" "$hide_faketime" ||
  fail "the play preset does not configure without the test packages: $(tail -n 30 "$work/build.log")"
cmake --build "$work/build" --parallel 4 >"$work/build-programs.log" 2>&1 ||
  fail "the play preset does not build without the test packages: $(tail -n 30 "$work/build-programs.log")"

for program in velmor LEXIK; do
  [ -x "$work/build/$program" ] || fail "the play build left no $program"
  # Without a terminal the program ends at once, saying so.
  status=0
  said=$("$work/build/$program" </dev/null 2>&1) || status=$?
  [ "$status" = 1 ] && printf '%s\n' "$said" | grep -qF 'must be a terminal' ||
    fail "$program did not start as a program without a terminal does (status $status): $said"
done
echo "ok: velmor and LEXIK built without the test packages"

#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as `make package` builds it, judged by lintian: any
# error, warning or info tag fails (the info tags are where missing
# hardening and unstripped sections show). The build's flags must also hold
# every hardening flag that Debian's dpkg-buildflags gives.
#
#   lintian_test.sh BUILD       BUILD: a configured and built play preset
set -eu
build=$1

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

flags=" $(sed -n 's/^CMAKE_CXX_FLAGS:STRING=//p; s/^CMAKE_EXE_LINKER_FLAGS:STRING=//p' "$build/CMakeCache.txt" | tr '\n' ' ') "
for variable in CPPFLAGS CXXFLAGS LDFLAGS; do
  for flag in $(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$variable"); do
    case $flag in
      # Optimisation and debug information come with the build type, and
      # the prefix map names the folder dpkg-buildflags runs in.
      -g | -O2 | -ffile-prefix-map=*) continue ;;
    esac
    case $flags in
      *" $flag "*) ;;
      *) fail "the play build lacks $flag of dpkg-buildflags' $variable: $flags" ;;
    esac
  done
done

package=$build/lintian-package
rm -rf "$package"
cpack -G DEB -B "$package" --config "$build/CPackConfig.cmake" >/dev/null
set -- "$package"/*.deb
[ $# = 1 ] && [ -f "$1" ] || fail "cpack made no single package: $*"
lintian --info --display-info --pedantic --fail-on error,warning,info "$1" || fail "lintian finds fault with $1"
echo "ok: lintian accepts $(basename "$1")"

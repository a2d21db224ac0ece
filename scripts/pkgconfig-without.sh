#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes DIR a pkg-config search folder of links to every module's .pc file
# on pkg-config's path except MODULE's: with PKG_CONFIG_LIBDIR=DIR, CMake's
# pkg_check_modules finds everything but MODULE, as on a system without it.
#
#   pkgconfig-without.sh MODULE DIR
set -eu
module=$1 dir=$2

rm -rf "$dir"
mkdir -p "$dir"
# The first folder of the path that holds a module wins, as for pkg-config.
for folder in $(pkg-config --variable pc_path pkg-config | tr : ' '); do
  for pc in "$folder"/*.pc; do
    name=${pc##*/}
    if [ -e "$pc" ] && [ "$name" != "$module.pc" ] && [ ! -e "$dir/$name" ]; then
      ln -s "$pc" "$dir/$name"
    fi
  done
done
if PKG_CONFIG_LIBDIR=$dir PKG_CONFIG_PATH= pkg-config --exists "$module"; then
  echo "$0: pkg-config still finds $module" >&2
  exit 1
fi

#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Judges a desktop entry or AppStream metainfo by its own validator; fails on
# any error or warning, and for the desktop entry on any hint too.
#
#   validate.sh desktop-file-validate|appstreamcli FILE
set -eu
tool=$1 file=$2
case $tool in
  desktop-file-validate)
    report=$(desktop-file-validate "$file" 2>&1) || { printf '%s\n' "$report"; exit 1; }
    [ -z "$report" ] || { printf '%s\n' "$report"; exit 1; }
    ;;
  appstreamcli)
    report=$(appstreamcli validate --no-net "$file" 2>&1) || { printf '%s\n' "$report"; exit 1; }
    printf '%s\n' "$report"
    # Errors and warnings, whether or not this version counts them as a failure.
    if printf '%s\n' "$report" | grep -qE '^[EW]: '; then exit 1; fi
    ;;
  *)
    echo "unknown validator $tool" >&2
    exit 2
    ;;
esac
echo "ok: $file"

#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# po/ as gettext's tools keep it: po/velmor.pot is what xgettext extracts
# from the text sites now, and every language of po/LINGUAS is what msgmerge
# makes of it and that template. Either fails after a change to the texts of
# src/ until scripts/update-po.sh has run.
#
#   po_up_to_date_test.sh SOURCE WORK
set -eu
source=$1 work=$2
rm -rf "$work"
mkdir -p "$work"

# The dates that each run writes anew.
undated() {
  grep -v -e '^"POT-Creation-Date: ' -e '^"PO-Revision-Date: ' "$1"
}

status=0
"$source/scripts/update-po.sh" --pot "$work/velmor.pot"
undated "$work/velmor.pot" >"$work/velmor.pot.undated"
if ! undated "$source/po/velmor.pot" | diff -u - "$work/velmor.pot.undated"; then
  echo "FAIL: po/velmor.pot is not what xgettext extracts from src/: run scripts/update-po.sh" >&2
  status=1
fi
for code in $(sed 's/#.*//' "$source/po/LINGUAS"); do
  msgmerge --quiet --previous -o "$work/$code.po" "$source/po/$code.po" "$source/po/velmor.pot"
  undated "$source/po/$code.po" >"$work/$code.kept"
  undated "$work/$code.po" >"$work/$code.merged"
  if ! diff -u "$work/$code.kept" "$work/$code.merged"; then
    echo "FAIL: po/$code.po is not merged with po/velmor.pot: run scripts/update-po.sh" >&2
    status=1
  fi
done
[ "$status" = 0 ] && echo "ok: po/velmor.pot and every language are up to date"
exit "$status"

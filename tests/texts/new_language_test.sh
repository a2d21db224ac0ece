#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# A new language as a translator starts one: msginit makes its po file from
# the template, with every msgstr empty, and its code goes into po/LINGUAS.
# The build must take it as it is (the programs offer it) and the catalog's
# test must report every one of its texts as untranslated, and no other
# language's; the check of po/ must report its texts and the page's words. The language is a throwaway one, in a copy of po/.
#
#   new_language_test.sh SOURCE WORK PYTHON
#
# PYTHON is the one the build makes the catalog with.
set -eu
source=$1 work=$2 python=$3

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work"
cp -R "$source/po" "$work/po"
msginit --no-translator --locale=xx --input="$work/po/velmor.pot" --output-file="$work/po/xx.po" >/dev/null 2>&1 ||
  fail "msginit did not start the language"
echo xx >>"$work/po/LINGUAS"

cmake -S "$source" -B "$work/build" -DBUILD_TESTING=ON -DVELMOR_PO_DIR="$work/po" >"$work/configure.log" 2>&1 ||
  fail "the build does not configure with the new language: $(tail -n 20 "$work/configure.log")"
cmake --build "$work/build" --parallel 4 --target texts_tests velmor >"$work/build.log" 2>&1 ||
  fail "the build does not take the new language: $(grep -m 5 -i error "$work/build.log")"

"$work/build/velmor" --help | grep -q '^ *xx  ' || fail "velmor --help does not offer the new language"

if "$work/build/texts_tests" --gtest_filter=TextCatalog.EveryLanguageHasEveryTextOfTheCatalog >"$work/report.txt" 2>&1; then
  fail "the catalog's test passes with a language that has no text at all"
fi
# The programs' texts: the page's own words (web/) are the page's.
texts=$(awk 'BEGIN { RS = "" } /(^|\n)#: src\// { n++ } END { print n }' "$work/po/velmor.pot")
reported=$(grep -c '^xx lacks ' "$work/report.txt" || true)
others=$(grep -v '^xx lacks ' "$work/report.txt" | grep -c ' lacks ' || true)
[ "$reported" = "$texts" ] || fail "the test reports $reported of the $texts texts of the new language as untranslated"
[ "$others" = 0 ] || fail "the test reports texts of other languages as untranslated: $(grep ' lacks ' "$work/report.txt" | grep -v '^xx ')"
# The page's own words too, beside the programs' texts.
all=$(awk 'BEGIN { RS = "" } /(^|\n)msgid / { n++ } END { print n - 1 }' "$work/po/velmor.pot")
if "$python" "$source/src/texts/make_catalog.py" --po-dir "$work/po" --source ru:Russian:Русский --check-translated \
  2>"$work/check.txt"; then
  fail "the check of translations passes with a language that has no text at all"
fi
lacking=$(grep -c '^xx lacks ' "$work/check.txt" || true)
[ "$lacking" = "$all" ] || fail "the check reports $lacking of the $all texts and words of the new language as untranslated"
echo "ok: msginit's new language builds, and all its $texts texts and $((all - texts)) words of the page are reported untranslated"

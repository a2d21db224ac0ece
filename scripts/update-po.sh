#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# After a change to the texts of src/ or web/words.js: extracts the template
# po/velmor.pot from the text sites with xgettext, merges it into every language of
# po/LINGUAS with msgmerge (a changed text comes back fuzzy, a new one
# empty, and both are untranslated until a translator looks at them), then
# writes docs/glossary.md anew. Look at the difference before committing it.
#
#   update-po.sh            all of it
#   update-po.sh --pot FILE only the template, written to FILE (for the test
#                           that holds po/velmor.pot to the sources)
set -eu
cd "$(dirname "$0")/.."

# The text sites' forms (src/texts/texts.h), and the comments they start with.
extract() {
  said=$(mktemp)
  status=0
  # The programs' texts, then the page's own words; xgettext reads each file
  # in the language its name says.
  { find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort; echo web/words.js; } |
    xgettext --from-code=UTF-8 --files-from=- --output="$1" \
      --keyword= --keyword=TX:1 --keyword=TX_IN:1c,2 --keyword=TX_COUNT:1,2 \
      --add-comments=TRANSLATORS: --add-location=file \
      --package-name=Velmor --package-version="$(sed -n 's/^project(velmor VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)" \
      --msgid-bugs-address=developers@velmor.invalid --copyright-holder="Velmor developers" 2>"$said" ||
    status=$?
  # Every source text is Russian, which xgettext warns of once per text.
  grep -v -e 'contains non-ASCII characters' -e 'will cause problems to translators' \
    -e 'different from yours' -e 'Consider using a pure ASCII msgid' -e '^ \{10,\}' "$said" >&2 || true
  rm -f "$said"
  return "$status"
}

if [ "${1:-}" = --pot ]; then
  extract "$2"
  exit 0
fi

extract po/velmor.pot
for code in $(sed 's/#.*//' po/LINGUAS); do
  msgmerge --quiet --update --backup=none --previous po/"$code".po po/velmor.pot
done
./scripts/update-glossary.sh

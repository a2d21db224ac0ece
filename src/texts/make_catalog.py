# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the programs' catalog of texts from po/, read with polib.

  make_catalog.py --po-dir DIR --source ru:Russian:Русский [--catalog-dir DIR]
                  [--glossary FILE | --glossary-check FILE] [--web-languages FILE]

DIR holds velmor.pot, the template that xgettext extracts from the text sites
(scripts/update-po.sh), LINGUAS, the codes of the other languages in the
build's order, and CODE.po for each of them. The template gives every key,
in its order, and where the key's text shows and how much room it has there:
of the comments that the text sites start with "TRANSLATORS:", the lines
"room: N", "room: N x L" and "width: N" give the room (the tightest, where a
text shows in several places); the others say where it shows.

--catalog-dir writes catalog.cpp (the texts of every language),
texts/catalog_sources.h (every key, for the compile-time check of each text
site) and catalog_rooms.cpp (each key's place and room, for the tests).
--glossary writes the glossary of docs/; --glossary-check fails unless the
file is the glossary as made now. --web-languages writes the page's list of
the game's languages, each by its name and the word of the title's menu;
--web-words the page's own words (the texts of web/) in each language.
--check-translated fails, naming each, while a language lacks a text.
"""
import argparse
import pathlib
import re
import sys

import polib

MADE = "Made by src/texts/make_catalog.py from po/: change that, not this."
ROOM = re.compile(r"\b(?:room:\s+(\d+)(?:\s+x\s+(\d+))?|width:\s+(\d+))\b")
# A C expression of n, as Plural-Forms gives it.
PLURAL = re.compile(r"^\s*nplurals\s*=\s*(\d+)\s*;\s*plural\s*=\s*([n0-9\s()?:%<>=!&|+*/-]+?)\s*;?\s*$")


def fail(message):
    sys.exit("make_catalog.py: " + message)


def key_of(entry):
    # gettext's own key of a text with a context.
    return (entry.msgctxt + "\x04" if entry.msgctxt is not None else "") + entry.msgid


class Room:
    def __init__(self, entry, pot):
        self.key = key_of(entry)
        self.context = entry.msgctxt
        self.plural = bool(entry.msgid_plural)
        # The comments of every site, joined: a formatter may have moved a
        # room into the line before it.
        text = " ".join(
            line.strip().removeprefix("TRANSLATORS:").strip() for line in entry.comment.split("\n") if line.strip()
        )
        rooms = []
        for match in ROOM.finditer(text):
            if match.group(3):
                rooms.append((int(match.group(3)), 1, True))
            else:
                rooms.append((int(match.group(1)), int(match.group(2) or 1), False))
        place = [" ".join(ROOM.sub(" ", text).split())]
        if not rooms:
            fail(f"{pot}: {entry.msgid!r} says no room: its text site needs a TRANSLATORS: comment with a room")
        self.cells = min(room[0] for room in rooms)
        self.lines = min(room[1] for room in rooms)
        self.exact = any(room[2] for room in rooms)
        self.place = " ".join(place)


class Language:
    def __init__(self, code, po_dir, rooms, page_keys):
        path = po_dir / f"{code}.po"
        if not path.exists():
            fail(f"no {path} for the language {code} of LINGUAS")
        po = polib.pofile(str(path))
        if "charset=UTF-8" not in po.metadata.get("Content-Type", ""):
            fail(f"{path}: the header must say charset=UTF-8")
        self.code = code
        team = po.metadata.get("Language-Team", "").split("<")[0].strip()
        self.name = team if team and team != "none" else code
        entries = {key_of(entry): entry for entry in po if not entry.obsolete}
        # A language that msginit started without knowing its plural forms
        # has none until a translator gives them, and its counts' texts stay
        # untranslated until then.
        self.plural_count, self.plural = 1, None
        match = PLURAL.match(po.metadata.get("Plural-Forms", ""))
        if match:
            self.plural_count, self.plural = int(match.group(1)), match.group(2)
        elif any(room.plural and any(entries[room.key].msgstr_plural.values()) for room in rooms if room.key in entries):
            fail(f"{path}: the header needs Plural-Forms with a C expression of n for its counts' texts")
        self.texts = {}
        for room in rooms:
            entry = entries.get(room.key)
            forms = []
            if entry is not None and "fuzzy" not in entry.flags:
                if room.plural:
                    forms = [entry.msgstr_plural.get(i, "") for i in range(self.plural_count)] if self.plural else []
                else:
                    forms = [entry.msgstr]
            if not any(forms):
                forms = []
            self.texts[room.key] = forms
        # The page's own words, where the language has them.
        self.page = {}
        for key in page_keys:
            entry = entries.get(key)
            if entry is not None and "fuzzy" not in entry.flags and entry.msgstr:
                self.page[key] = entry.msgstr


def cpp_literal(text):
    """A text as adjacent C++ string literals, one for each line."""
    pieces = []
    piece = ""
    for char in text:
        if char == "\\":
            piece += "\\\\"
        elif char == '"':
            piece += '\\"'
        elif char == "\n":
            pieces.append(piece + "\\n")
            piece = ""
        elif char == "\x04":
            # A piece of its own, so that no letter after it reads as a hex digit.
            pieces.append(piece + "\\x04")
            piece = ""
        else:
            piece += char
    pieces.append(piece)
    return " ".join(f'"{piece}"' for piece in pieces if piece) or '""'


def catalog_files(source, languages, rooms):
    header = [
        "// SPDX-License-Identifier: GPL-3.0-or-later",
        f"// {MADE}",
        "#pragma once",
        "#include <array>",
        "#include <string_view>",
        "",
        "namespace texts::detail {",
        "",
        "// Every key, in UTF-8 as the text sites write them.",
        f"inline constexpr std::array<std::string_view, {len(rooms)}> kSources = {{",
    ]
    header += [f"    {cpp_literal(room.key)}," for room in rooms]
    header += ["};", "", "}  // namespace texts::detail", ""]

    catalog = [
        "// SPDX-License-Identifier: GPL-3.0-or-later",
        f"// {MADE}",
        "#include <array>",
        "#include <string_view>",
        "",
        '#include "console/cp866.h"',
        '#include "texts/texts.h"',
        "",
        "namespace {",
    ]
    for language in languages:
        code = language.code
        catalog += ["", f"// {language.name}: po/{code}.po. An empty text is one the language lacks."]
        for index, room in enumerate(rooms):
            forms = language.texts[room.key]
            if room.plural and forms:
                literals = ", ".join(f"{cpp_literal(form)}_cp" if form else "{}" for form in forms)
                catalog.append(f"constexpr std::string_view kForms_{code}_{index}[] = {{{literals}}};")
        if language.plural is not None:
            catalog += [
                f"unsigned long pluralForm_{code}(unsigned long n) {{",
                f"  return static_cast<unsigned long>({language.plural});",
                "}",
            ]
        catalog.append(f"constexpr Translation kTranslations_{code}[] = {{")
        for index, room in enumerate(rooms):
            forms = language.texts[room.key]
            text = f"{cpp_literal(forms[0])}_cp" if forms and forms[0] else "{}"
            form_span = f"kForms_{code}_{index}" if room.plural and forms else "{}"
            catalog.append(f"    {{{cpp_literal(room.key)}_cp, {text}, {form_span}}},")
        catalog.append("};")
    catalog += ["", f"constexpr std::array<Language, {len(languages) + 1}> kLanguages = {{{{"]
    catalog.append(f'    {{"{source[0]}", "{source[1]}", {{}}, nullptr}},')
    for language in languages:
        plural = f"pluralForm_{language.code}" if language.plural is not None else "nullptr"
        catalog.append(
            f'    {{"{language.code}", {cpp_literal(language.name)}, kTranslations_{language.code}, {plural}}},'
        )
    catalog += ["}};", "", "}  // namespace", "", "std::span<const Language> languages() { return kLanguages; }", ""]

    room_file = [
        "// SPDX-License-Identifier: GPL-3.0-or-later",
        f"// {MADE}",
        '#include "console/cp866.h"',
        '#include "texts/catalog_rooms.h"',
        "",
        "namespace {",
        "",
        "constexpr CatalogRoom kRooms[] = {",
    ]
    for room in rooms:
        flags = ", ".join("true" if flag else "false" for flag in (room.exact, room.plural))
        room_file.append(
            f"    {{{cpp_literal(room.key)}_cp, {cpp_literal(room.place)}, {room.cells}, {room.lines}, {flags}}},"
        )
    room_file += ["};", "", "}  // namespace", "", "std::span<const CatalogRoom> catalogRooms() { return kRooms; }", ""]
    return {
        "texts/catalog_sources.h": "\n".join(header),
        "catalog.cpp": "\n".join(catalog),
        "catalog_rooms.cpp": "\n".join(room_file),
    }


def glossary(source, languages, rooms):
    lines = [
        "<!-- SPDX-License-Identifier: GPL-3.0-or-later -->",
        f"<!-- {MADE} scripts/update-glossary.sh writes it anew. -->",
        "# Glossary",
        "",
        f"Every text of the game and its guide, in the source language ({source[0]}) and in each",
        "translation, in the order of `po/velmor.pot`: where it shows, the room it has there,",
        "and the text cell for cell between bars, one line per screen row. A text with",
        "a role has it in its heading; a text after a count has a form for each of a",
        "language's plural forms, numbered as its Plural-Forms numbers them.",
    ]

    def labels_of(language, room):
        if room.plural and language is not None and language.plural_count > 1:
            return [f"{language.code}[{i}]" for i in range(language.plural_count)]
        return [source[0] if language is None else language.code]

    width = max(len(label) for room in rooms for language in [None, *languages] for label in labels_of(language, room))
    for room in rooms:
        if room.exact:
            size = f"exactly {room.cells} cells"
        elif room.lines > 1:
            size = f"{room.lines} lines of {room.cells} cells"
        else:
            size = f"{room.cells} cells"
        role = f" Role: {room.context}." if room.context is not None else ""
        lines += ["", f"{room.place}{role} Room: {size}.", "", "```text"]
        for language in [None, *languages]:
            labels = labels_of(language, room)
            if language is None:
                forms = [room.key.split("\x04")[-1]]
            else:
                forms = language.texts[room.key] or [""] * len(labels)
            for label, form in zip(labels, forms):
                if not form:
                    lines.append(f"{label} (none yet)")
                    continue
                for number, text_line in enumerate(form.split("\n")):
                    lines.append(f"{(label if number == 0 else ''):<{width}} |{text_line}|")
        lines.append("```")
    return "\n".join(lines) + "\n"


def web_languages(source, languages):
    """The page's module of the languages: po/LINGUAS's, after the source."""
    import json

    # The title's word under its numeral, which the page's picture shows.
    menu = "МЕНЮ"
    names = {source[0]: source[2] if len(source) > 2 else source[1]}
    menus = {source[0]: menu}
    for language in languages:
        names[language.code] = language.name
        menus[language.code] = (language.texts.get(menu) or [menu])[0]
    return "\n".join(
        [
            "// SPDX-License-Identifier: GPL-3.0-or-later",
            f"// {MADE}",
            "// The game's languages, each by its name as the page's switch offers it.",
            f"export const gameLanguages = {json.dumps(names, ensure_ascii=False)};",
            "// The word of each language's title picture under its numeral.",
            f"export const menuWords = {json.dumps(menus, ensure_ascii=False)};",
            "",
        ]
    )


def web_words(languages):
    """The page's module of its own words in each language but the source."""
    import json

    tables = {language.code: language.page for language in languages}
    return "\n".join(
        [
            "// SPDX-License-Identifier: GPL-3.0-or-later",
            f"// {MADE}",
            "// The page's own words in each language but Russian, by their Russian text",
            "// (web/words.js); a word a language lacks is absent.",
            f"export const pageTranslations = {json.dumps(tables, ensure_ascii=False, indent=1)};",
            "",
        ]
    )


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--po-dir", required=True, type=pathlib.Path)
    parser.add_argument("--source", required=True, help="the source language as CODE:NAME:OWN NAME")
    parser.add_argument("--catalog-dir", type=pathlib.Path)
    parser.add_argument("--glossary", type=pathlib.Path)
    parser.add_argument("--glossary-check", type=pathlib.Path)
    parser.add_argument("--web-languages", type=pathlib.Path)
    parser.add_argument("--web-words", type=pathlib.Path)
    parser.add_argument("--check-translated", action="store_true")
    args = parser.parse_args()

    pot = args.po_dir / "velmor.pot"
    entries = [entry for entry in polib.pofile(str(pot)) if not entry.obsolete]
    # The page's own words (web/) are the page's; the rest are the programs'.
    page_entries = [entry for entry in entries if entry.occurrences and all(
        place.startswith("web/") for place, _ in entry.occurrences)]
    rooms = [Room(entry, pot) for entry in entries if entry not in page_entries]
    page_keys = [key_of(entry) for entry in page_entries]
    codes = []
    for line in (args.po_dir / "LINGUAS").read_text(encoding="utf-8").splitlines():
        codes += line.split("#")[0].split()
    languages = [Language(code, args.po_dir, rooms, page_keys) for code in codes]
    source = args.source.split(":")

    if args.catalog_dir:
        for name, content in catalog_files(source, languages, rooms).items():
            path = args.catalog_dir / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(content, encoding="utf-8")
    if args.web_languages:
        args.web_languages.write_text(web_languages(source, languages), encoding="utf-8")
    if args.web_words:
        args.web_words.write_text(web_words(languages), encoding="utf-8")
    if args.check_translated:
        # Every text a language lacks, the programs' and the page's, in one
        # report; the catalog's C++ tests report the programs' again, with
        # their rooms.
        lacking = [
            f"{language.code} lacks {key.split(chr(4))[-1]!r}"
            for language in languages
            for key in [room.key for room in rooms if not language.texts[room.key]]
            + [key for key in page_keys if key not in language.page]
        ]
        if lacking:
            fail("untranslated texts:\n" + "\n".join(lacking))
    if args.glossary:
        args.glossary.write_text(glossary(source, languages, rooms), encoding="utf-8")
    if args.glossary_check:
        if args.glossary_check.read_text(encoding="utf-8") != glossary(source, languages, rooms):
            fail(f"{args.glossary_check} is not the glossary of po/: scripts/update-glossary.sh writes it anew")


if __name__ == "__main__":
    main()

#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The page's font: DejaVu Sans Mono cut down to the glyphs the programs can
# show, the code page 866 repertoire read from the console's one table. Fails
# when the font lacks one of them, so no glyph ever falls back to another font.
#
#   make_font.py src/console/cp866.h DejaVuSansMono.ttf OUT.woff2
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

table_header, font_path, out_path = sys.argv[1:4]
source = open(table_header, encoding="utf-8").read()
glyphs = {chr(c) for c in range(32, 127)}
glyphs |= set(re.findall(r"[uU]'(.)'", source))
glyphs |= {chr(int(h, 16)) for h in re.findall(r"[uU]'\\u([0-9A-Fa-f]{4})'", source)}
if len(glyphs) < 95 + 128 + 32:
    sys.exit(f"{table_header}: found only {len(glyphs)} glyphs")

font = TTFont(font_path)
cmap = font.getBestCmap()
missing = sorted(g for g in glyphs if ord(g) not in cmap)
if missing:
    sys.exit(f"{font_path} lacks " + " ".join(f"U+{ord(g):04X}" for g in missing))

options = subset.Options()
options.flavor = "woff2"
options.layout_features = []
options.hinting = False
options.name_IDs = ["*"]  # the licence and the names stay with the font
subsetter = subset.Subsetter(options)
subsetter.populate(unicodes=[ord(g) for g in glyphs])
subsetter.subset(font)
font.flavor = "woff2"
font.save(out_path)
print(f"{out_path}: {len(glyphs)} glyphs")

#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The page's font: DejaVu Sans Mono cut down to the glyphs the programs can
# show: ASCII and the code page 866 glyphs of src/console/cp866.txt, the
# table the console's own is made from. Fails when the font lacks one of
# them, so no glyph ever falls back to another font.
#
#   make_font.py src/console/cp866.txt DejaVuSansMono.ttf OUT.woff2
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

table_path, font_path, out_path = sys.argv[1:4]
glyphs = {chr(c) for c in range(32, 127)}
codes = 0
with open(table_path, encoding="utf-8") as table:
    for line in table:
        if line.startswith("#") or not line.strip():
            continue
        _, unicode = line.split()[:2]
        glyphs.add(chr(int(unicode.removeprefix("U+"), 16)))
        codes += 1
# Every code that is no ASCII character: 00 to 1F, 7F and 80 to FF.
if codes != 32 + 1 + 128:
    sys.exit(f"{table_path}: {codes} codes, not the 161 of code page 866 beyond ASCII")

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

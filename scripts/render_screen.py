#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Turns a screen dump of an 80x25 terminal in the golden form (25 rows of
glyphs, then 25 rows of colours, a PC colour digit 0-F for each cell, as
velmor_pty's `screen` answers) into an ImageMagick drawing (MVG) of the
screen: black background, each character in its cell in the VGA colour of its
foreground. Standard library only.

    render_screen.py DUMP FONT > screen.mvg
"""
import os
import re
import sys

ROWS, COLUMNS = 25, 80
CELL_WIDTH, CELL_HEIGHT = 10, 20
# DejaVu Sans Mono spans 1.164 em from descender to ascender: at this size a
# box-drawing line fills its cell from top to bottom and joins the next row.
FONT_SIZE = CELL_HEIGHT / 1.164
BASELINE = round(FONT_SIZE * 0.928)

# The sixteen colours of the PC text screen, by PC colour number.
PALETTE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "vga_palette.txt")
with open(PALETTE, encoding="utf-8") as palette:
    VGA = [line.strip() for line in palette if re.fullmatch(r"#[0-9A-F]{6}", line.strip())]
# A colour outside the palette ('?') is drawn in the terminal's default.
DEFAULT = VGA[7]


def parse(dump):
    """The screen as rows of (character, colour) cells."""
    lines = dump.split("\n")
    glyphs, colours = lines[:ROWS], lines[ROWS:2 * ROWS]
    return [[(character, VGA[int(digit, 16)] if digit not in ".?" else DEFAULT)
             for character, digit in zip(text, colour_row)]
            for text, colour_row in zip(glyphs, colours)]


def quoted(character):
    return "'" + character.replace("\\", "\\\\").replace("'", "\\'") + "'"


def drawing(screen, font):
    width, height = COLUMNS * CELL_WIDTH, ROWS * CELL_HEIGHT
    out = [f"viewbox 0 0 {width} {height}", "fill black", f"rectangle 0,0 {width},{height}",
           f"font '{font}'", f"font-size {FONT_SIZE:.3f}", "text-antialias 1"]
    current = None
    for row, cells in enumerate(screen):
        for column, (character, colour) in enumerate(cells):
            if character.isspace():
                continue
            if colour != current:
                out.append(f"fill '{colour}'")
                current = colour
            x, y = column * CELL_WIDTH, row * CELL_HEIGHT + BASELINE
            out.append(f"text {x},{y} {quoted(character)}")
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as dump:
        sys.stdout.write(drawing(parse(dump.read()), sys.argv[2]))


if __name__ == "__main__":
    main()

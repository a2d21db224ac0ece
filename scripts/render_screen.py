#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Turns a colour dump of an 80x25 terminal (text with SGR colour sequences,
as `tmux capture-pane -e` writes it) into an ImageMagick drawing (MVG) of the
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
# SGR colour order (black, red, green, yellow, blue, magenta, cyan, white) to PC.
SGR_TO_PC = [0, 4, 2, 6, 1, 5, 3, 7]
DEFAULT = VGA[7]


def xterm_256(n):
    if n < 16:
        return VGA[SGR_TO_PC[n % 8] + 8 * (n >= 8)]
    if n < 232:
        n -= 16
        levels = [0, 95, 135, 175, 215, 255]
        return "#%02X%02X%02X" % (levels[n // 36], levels[n // 6 % 6], levels[n % 6])
    grey = 8 + 10 * (n - 232)
    return "#%02X%02X%02X" % (grey, grey, grey)


def apply_sgr(parameters, colour):
    codes = [int(p) if p else 0 for p in parameters.split(";")] if parameters else [0]
    i = 0
    while i < len(codes):
        code = codes[i]
        if code in (0, 39):
            colour = DEFAULT
        elif 30 <= code <= 37:
            colour = VGA[SGR_TO_PC[code - 30]]
        elif 90 <= code <= 97:
            colour = VGA[SGR_TO_PC[code - 90] + 8]
        elif code in (38, 48) and i + 1 < len(codes):
            if codes[i + 1] == 5 and i + 2 < len(codes):
                if code == 38:
                    colour = xterm_256(codes[i + 2])
                i += 2
            elif codes[i + 1] == 2 and i + 4 < len(codes):
                if code == 38:
                    colour = "#%02X%02X%02X" % tuple(codes[i + 2:i + 5])
                i += 4
        i += 1
    return colour


def parse(dump):
    """The screen as rows of (character, colour) cells."""
    screen = [[(" ", DEFAULT)] * COLUMNS for _ in range(ROWS)]
    colour = DEFAULT
    for row, line in enumerate(dump.split("\n")[:ROWS]):
        column = 0
        for piece in re.split(r"(\x1b\[[0-9;]*[A-Za-z])", line):
            if piece.startswith("\x1b["):
                if piece.endswith("m"):
                    colour = apply_sgr(piece[2:-1], colour)
                continue
            for character in piece:
                if column < COLUMNS:
                    screen[row][column] = (character, colour)
                column += 1
    return screen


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

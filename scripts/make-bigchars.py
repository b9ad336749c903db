#!/usr/bin/env python3
"""Writes the console's character set, data/base/textures/bigchars.tga.

256 x 256 pixels: 16 x 16 cells of 16 x 16, character c in row c >> 4 and
column c & 15. Each glyph of the 5 x 7 table below is doubled into the cell,
white with the glyph in the alpha channel. Written as a run-length TGA of
32 bits, rows bottom to top.
"""
import os
import struct
import sys

# Rows top to bottom, bit 4 the leftmost column; characters 32 to 126.
GLYPHS = """
00 00 00 00 00 00 00|04 04 04 04 04 00 04|0A 0A 0A 00 00 00 00|0A 0A 1F 0A 1F 0A 0A
04 0F 14 0E 05 1E 04|18 19 02 04 08 13 03|0C 12 14 08 15 12 0D|0C 04 08 00 00 00 00
02 04 08 08 08 04 02|08 04 02 02 02 04 08|00 04 15 0E 15 04 00|00 04 04 1F 04 04 00
00 00 00 00 0C 04 08|00 00 00 1F 00 00 00|00 00 00 00 00 0C 0C|00 01 02 04 08 10 00
0E 11 13 15 19 11 0E|04 0C 04 04 04 04 0E|0E 11 01 02 04 08 1F|1F 02 04 02 01 11 0E
02 06 0A 12 1F 02 02|1F 10 1E 01 01 11 0E|06 08 10 1E 11 11 0E|1F 01 02 04 08 08 08
0E 11 11 0E 11 11 0E|0E 11 11 0F 01 02 0C|00 0C 0C 00 0C 0C 00|00 0C 0C 00 0C 04 08
02 04 08 10 08 04 02|00 00 1F 00 1F 00 00|08 04 02 01 02 04 08|0E 11 01 02 04 00 04
0E 11 01 0D 15 15 0E|0E 11 11 11 1F 11 11|1E 11 11 1E 11 11 1E|0E 11 10 10 10 11 0E
1C 12 11 11 11 12 1C|1F 10 10 1E 10 10 1F|1F 10 10 1E 10 10 10|0E 11 10 17 11 11 0F
11 11 11 1F 11 11 11|0E 04 04 04 04 04 0E|07 02 02 02 02 12 0C|11 12 14 18 14 12 11
10 10 10 10 10 10 1F|11 1B 15 15 11 11 11|11 11 19 15 13 11 11|0E 11 11 11 11 11 0E
1E 11 11 1E 10 10 10|0E 11 11 11 15 12 0D|1E 11 11 1E 14 12 11|0F 10 10 0E 01 01 1E
1F 04 04 04 04 04 04|11 11 11 11 11 11 0E|11 11 11 11 11 0A 04|11 11 11 15 15 15 0A
11 11 0A 04 0A 11 11|11 11 11 0A 04 04 04|1F 01 02 04 08 10 1F|0E 08 08 08 08 08 0E
00 10 08 04 02 01 00|0E 02 02 02 02 02 0E|04 0A 11 00 00 00 00|00 00 00 00 00 00 1F
08 04 02 00 00 00 00|00 00 0E 01 0F 11 0F|10 10 16 19 11 11 1E|00 00 0E 10 10 11 0E
01 01 0D 13 11 11 0F|00 00 0E 11 1F 10 0E|06 09 08 1C 08 08 08|00 0F 11 11 0F 01 0E
10 10 16 19 11 11 11|04 00 0C 04 04 04 0E|02 00 06 02 02 12 0C|10 10 12 14 18 14 12
0C 04 04 04 04 04 0E|00 00 1A 15 15 11 11|00 00 16 19 11 11 11|00 00 0E 11 11 11 0E
00 00 1E 11 1E 10 10|00 00 0D 13 0F 01 01|00 00 16 19 10 10 10|00 00 0E 10 0E 01 1E
08 08 1C 08 08 09 06|00 00 11 11 11 13 0D|00 00 11 11 11 0A 04|00 00 11 11 15 15 0A
00 00 11 0A 04 0A 11|00 00 11 11 0F 01 0E|00 00 1F 02 04 08 1F|02 04 04 08 04 04 02
04 04 04 04 04 04 04|08 04 04 02 04 04 08|00 00 08 15 02 00 00
"""

SIZE = 256
CELL = 16
# Where the doubled 10 x 14 glyph sits in its cell.
LEFT, TOP = 3, 1


def glyph_rows():
    glyphs = [g for line in GLYPHS.strip().splitlines() for g in line.split("|")]
    assert len(glyphs) == 95, len(glyphs)
    return {32 + i: [int(v, 16) for v in g.split()] for i, g in enumerate(glyphs)}


def picture():
    alpha = [[0] * SIZE for _ in range(SIZE)]
    for ch, rows in glyph_rows().items():
        x0 = (ch & 15) * CELL + LEFT
        y0 = (ch >> 4) * CELL + TOP
        for r, bits in enumerate(rows):
            for c in range(5):
                if bits & (0x10 >> c):
                    for dy in range(2):
                        for dx in range(2):
                            alpha[y0 + r * 2 + dy][x0 + c * 2 + dx] = 255
    return alpha


def rle_row(row):
    out = bytearray()
    i = 0
    while i < len(row):
        run = 1
        while i + run < len(row) and run < 128 and row[i + run] == row[i]:
            run += 1
        # Runs only: a glyph row changes rarely enough.
        out.append(0x80 | (run - 1))
        out += bytes((255, 255, 255, row[i]))  # blue, green, red, alpha
        i += run
    return bytes(out)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = os.path.join(root, "data", "base", "textures", "bigchars.tga")
    if len(sys.argv) > 1:
        path = sys.argv[1]
    alpha = picture()
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 10, 0, 0, 0, 0, 0, SIZE, SIZE, 32, 8)
    body = b"".join(rle_row(row) for row in reversed(alpha))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(header + body)


if __name__ == "__main__":
    main()

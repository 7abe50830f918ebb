#!/usr/bin/env python3
"""Draws the 16x16, 24-bit menu bitmap: a white "L" on a rounded teal tile."""
import struct
import sys

SIZE = 16
BACKGROUND = (255, 255, 255)   # menu background shows through the corners
TILE = (0x1F, 0x7A, 0x8C)
LETTER = (255, 255, 255)


def pixel(x, y):
    corner = (x in (0, 15)) and (y in (0, 15))
    if corner:
        return BACKGROUND
    in_stem = 4 <= x <= 6 and 3 <= y <= 12
    in_foot = 4 <= x <= 11 and 10 <= y <= 12
    return LETTER if in_stem or in_foot else TILE


def main(path):
    row_bytes = SIZE * 3  # 48, already a multiple of 4
    pixels = bytearray()
    for y in reversed(range(SIZE)):  # bottom-up rows
        for x in range(SIZE):
            r, g, b = pixel(x, y)
            pixels += bytes((b, g, r))
    header = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    file_header = struct.pack('<2sIHHI', b'BM', 14 + len(header) + len(pixels), 0, 0, 14 + len(header))
    with open(path, 'wb') as out:
        out.write(file_header + header + pixels)
    assert row_bytes % 4 == 0


if __name__ == '__main__':
    main(sys.argv[1])

#!/usr/bin/env python3
"""Draws the menu picture, a white "L" on a rounded teal tile, in every form it is used:

    make-menu-bitmap.py BITMAP [ICON [LOGO_FOLDER]]

BITMAP       the 16x16, 24-bit bitmap beside the classic "Lorvane" entry (corners white)
ICON         the icon of the Windows 11 entry, 16x16 and 32x32 with clear corners
LOGO_FOLDER  the logos the Windows 11 package names: Square44x44Logo.png,
             StoreLogo.png (50x50) and Square150x150Logo.png
"""
import os
import struct
import sys
import zlib

GRID = 16
BACKGROUND = (255, 255, 255)   # menu background shows through the bitmap's corners
TILE = (0x1F, 0x7A, 0x8C)
LETTER = (255, 255, 255)
LOGOS = (('Square44x44Logo.png', 44), ('StoreLogo.png', 50), ('Square150x150Logo.png', 150))


def grid_pixel(x, y):
    """The picture on its 16x16 grid: a colour, or None for a clear corner."""
    if x in (0, GRID - 1) and y in (0, GRID - 1):
        return None
    in_stem = 4 <= x <= 6 and 3 <= y <= 12
    in_foot = 4 <= x <= 11 and 10 <= y <= 12
    return LETTER if in_stem or in_foot else TILE


def pixel(size, x, y):
    """The picture drawn `size` pixels wide: each grid cell becomes a block."""
    return grid_pixel(x * GRID // size, y * GRID // size)


def write_bitmap(path):
    pixels = bytearray()
    for y in reversed(range(GRID)):  # bottom-up rows; 48 bytes each, already a multiple of 4
        for x in range(GRID):
            r, g, b = pixel(GRID, x, y) or BACKGROUND
            pixels += bytes((b, g, r))
    header = struct.pack('<IiiHHIIiiII', 40, GRID, GRID, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    file_header = struct.pack('<2sIHHI', b'BM', 14 + len(header) + len(pixels), 0, 0, 14 + len(header))
    with open(path, 'wb') as out:
        out.write(file_header + header + pixels)


def icon_image(size):
    """One image of an .ico: a 32-bit bottom-up DIB of twice the height (colour, then
    the AND mask), whose alpha and mask both leave the corners clear."""
    colour = bytearray()
    mask = bytearray()
    mask_row_bytes = (size + 31) // 32 * 4
    for y in reversed(range(size)):
        bits = 0
        for x in range(size):
            value = pixel(size, x, y)
            if value is None:
                colour += bytes((0, 0, 0, 0))
                bits |= 1 << (mask_row_bytes * 8 - 1 - x)
            else:
                r, g, b = value
                colour += bytes((b, g, r, 255))
        mask += bits.to_bytes(mask_row_bytes, 'big')
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return header + colour + mask


def write_icon(path, sizes=(16, 32)):
    images = [icon_image(size) for size in sizes]
    directory = struct.pack('<HHH', 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries = b''
    for size, image in zip(sizes, images):
        entries += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(path, 'wb') as out:
        out.write(directory + entries + b''.join(images))


def write_png(path, size):
    rows = b''
    for y in range(size):
        rows += b'\0'  # no filter
        for x in range(size):
            value = pixel(size, x, y)
            rows += bytes((0, 0, 0, 0)) if value is None else bytes(value + (255,))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))

    header = struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(rows, 9)) +
                  chunk(b'IEND', b''))


def main(arguments):
    if not 1 <= len(arguments) <= 3:
        sys.exit(__doc__)
    write_bitmap(arguments[0])
    if len(arguments) > 1:
        write_icon(arguments[1])
    if len(arguments) > 2:
        os.makedirs(arguments[2], exist_ok=True)
        for name, size in LOGOS:
            write_png(os.path.join(arguments[2], name), size)


if __name__ == '__main__':
    main(sys.argv[1:])

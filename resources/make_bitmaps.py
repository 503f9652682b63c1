#!/usr/bin/env python3
"""Draws the program's bitmap resources as 24-bit BMP files in bitmaps/.

White is the transparent colour where the bitmaps are drawn, so the drawings avoid it.
Run again after changing a drawing: python3 make_bitmaps.py
"""
import os
import struct

WHITE = (255, 255, 255)
GREEN = (0, 150, 40)
RED = (210, 20, 20)
OUTLINE = (120, 80, 0)
FOLDER = (250, 200, 70)
FOLDER_LIGHT = (255, 225, 130)
STAR = (0, 130, 0)


class Picture:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [[WHITE] * width for _ in range(height)]

    def put(self, x, y, color):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = color

    def fill(self, x0, y0, x1, y1, color):
        """Fills x0..x1, y0..y1, both ends included."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, color)

    def line(self, x0, y0, x1, y1, color, thick=1):
        steps = max(abs(x1 - x0), abs(y1 - y0))
        for i in range(steps + 1):
            x = x0 + round((x1 - x0) * i / steps) if steps else x0
            y = y0 + round((y1 - y0) * i / steps) if steps else y0
            for d in range(thick):
                self.put(x, y + d, color)

    def save(self, path):
        row_size = (self.width * 3 + 3) // 4 * 4
        data = bytearray()
        for row in reversed(self.pixels):
            line = bytearray()
            for r, g, b in row:
                line += bytes((b, g, r))
            line += bytes(row_size - len(line))
            data += line
        header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
        info = struct.pack('<IiiHHIIiiII', 40, self.width, self.height, 1, 24, 0, len(data),
                           2835, 2835, 0, 0)
        with open(path, 'wb') as f:
            f.write(header + info + data)


def folder(p, x, y, w, h):
    """A folder whose body spans x..x+w-1, y..y+h-1, with its tab above the left part."""
    tab = max(3, w // 3)
    p.fill(x + 1, y - 2, x + tab, y - 1, FOLDER)
    p.line(x + 1, y - 3, x + tab, y - 3, OUTLINE)
    p.line(x, y - 2, x, y - 1, OUTLINE)
    p.line(x + tab + 1, y - 2, x + tab + 1, y - 1, OUTLINE)
    p.fill(x, y, x + w - 1, y + h - 1, FOLDER)
    p.fill(x + 1, y + 1, x + w - 2, y + 2, FOLDER_LIGHT)
    p.line(x, y, x + w - 1, y, OUTLINE)
    p.line(x, y + h - 1, x + w - 1, y + h - 1, OUTLINE)
    p.line(x, y, x, y + h - 1, OUTLINE)
    p.line(x + w - 1, y, x + w - 1, y + h - 1, OUTLINE)


def tick():
    # 20 x 20 so that it sits centred in a 15-pixel check box with an image size of 20.
    p = Picture(20, 20)
    p.line(5, 7, 8, 10, GREEN, thick=3)
    p.line(8, 10, 14, 3, GREEN, thick=3)
    return p


def cross():
    p = Picture(20, 20)
    for d in range(2):
        p.line(5 + d, 3, 14 + d, 12, RED)
        p.line(14 + d, 3, 5 + d, 12, RED)
    return p


def new_folder():
    p = Picture(32, 32)
    folder(p, 2, 12, 24, 17)
    # A plus in a green disc, top right: "new".
    for y in range(32):
        for x in range(32):
            if (x - 24) ** 2 + (y - 7) ** 2 <= 36:
                p.put(x, y, STAR)
    p.fill(21, 6, 27, 8, FOLDER_LIGHT)
    p.fill(23, 4, 25, 10, FOLDER_LIGHT)
    return p


def small_folder():
    p = Picture(16, 16)
    folder(p, 1, 5, 14, 9)
    return p


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, 'bitmaps')
    os.makedirs(out, exist_ok=True)
    tick().save(os.path.join(out, 'Vu_12x12.bmp'))
    cross().save(os.path.join(out, 'Cancel_12x12.bmp'))
    new_folder().save(os.path.join(out, 'New_Repertoire_32X32.bmp'))
    small_folder().save(os.path.join(out, 'REPERTOIRE.bmp'))


if __name__ == '__main__':
    main()

#!/usr/bin/env python3
"""Draws the program's icon: an XY graph with an I (blue) and a Q (red) wave on white, framed in
the panels' blue-grey.

Writes icons/scalable/tarnel.svg and renders icons/NxN/tarnel.png from it with rsvg-convert
(Debian's librsvg2-bin), which only this script needs: the build installs the files as they are.
The 16- and 32-pixel icons are drawn pixel by pixel instead (one period, lines a sixteenth of the
icon thick, no grid): scaled down, the drawing's thin lines blur into a smudge.
Run again after changing a drawing: python3 make_icon.py
"""
import math
import os
import struct
import subprocess
import zlib

PANEL = (64, 72, 112)  # the panels' colour, 0x00BBGGRR 7358528
WHITE = (255, 255, 255)
AXIS = (0, 0, 0)
GRID = (160, 160, 160)
I_WAVE = (0, 0, 255)
Q_WAVE = (255, 0, 0)

DRAWN_SIZES = (48, 64, 128, 256)
PIXEL_SIZES = (16, 32)


def hex_color(color):
    return '#%02x%02x%02x' % color


def sine(u, amplitude, periods, phase):
    """Screen offset of the wave at u in 0..1 (screen Y grows downwards)."""
    return -amplitude * math.sin(2 * math.pi * periods * u + phase)


def wave_path(x0, x1, y_mid, amplitude, periods, phase, steps=96):
    points = []
    for i in range(steps + 1):
        u = i / steps
        points.append(f'{x0 + (x1 - x0) * u:.2f},{y_mid + sine(u, amplitude, periods, phase):.2f}')
    return 'M' + ' L'.join(points)


def drawing():
    """The scalable icon on a 256-unit grid."""
    left, right, top, bottom = 56, 212, 48, 200
    mid = (top + bottom) / 2 + 4
    waves = (left + 8, right - 4, mid, 56, 1.5)
    grid = ''.join(f'    <line x1="{x}" y1="{top}" x2="{x}" y2="{bottom}"/>\n' for x in (108, 160))
    grid += ''.join(f'    <line x1="{left}" y1="{y}" x2="{right - 8}" y2="{y}"/>\n'
                    for y in (mid - 50, mid + 50))
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">\n'
        '  <title>Tarnel</title>\n'
        f'  <rect x="8" y="8" width="240" height="240" rx="36" fill="{hex_color(PANEL)}"/>\n'
        f'  <rect x="28" y="28" width="200" height="200" rx="8" fill="{hex_color(WHITE)}"/>\n'
        f'  <g stroke="{hex_color(GRID)}" stroke-width="3" stroke-dasharray="3 7">\n{grid}  </g>\n'
        '  <g fill="none" stroke-width="11" stroke-linecap="round" stroke-linejoin="round">\n'
        f'    <path stroke="{hex_color(Q_WAVE)}" d="{wave_path(*waves, -math.pi / 2)}"/>\n'
        f'    <path stroke="{hex_color(I_WAVE)}" d="{wave_path(*waves, 0)}"/>\n'
        '  </g>\n'
        f'  <path d="M{left},{top} V{bottom + 4} M{left - 4},{bottom} H{right + 4}" fill="none" '
        f'stroke="{hex_color(AXIS)}" stroke-width="6" stroke-linecap="square"/>\n'
        f'  <g fill="{hex_color(AXIS)}">\n'
        f'    <path d="M{left - 11},{top + 6} L{left},{top - 12} L{left + 11},{top + 6} Z"/>\n'
        f'    <path d="M{right - 6},{bottom - 11} L{right + 12},{bottom} '
        f'L{right - 6},{bottom + 11} Z"/>\n'
        '  </g>\n'
        '</svg>\n')


class Picture:
    """An RGBA picture, transparent where nothing is drawn."""

    def __init__(self, size):
        self.size = size
        self.pixels = [[(0, 0, 0, 0)] * size for _ in range(size)]

    def fill(self, x0, y0, x1, y1, color):
        """Fills x0..x1, y0..y1, both ends included."""
        for y in range(max(y0, 0), min(y1, self.size - 1) + 1):
            for x in range(max(x0, 0), min(x1, self.size - 1) + 1):
                self.pixels[y][x] = color + (255,) if len(color) == 3 else color

    def wave(self, x0, x1, y_mid, amplitude, periods, phase, color, thick):
        """A wave whose every point is a thick x thick square, sampled finely enough to join."""
        steps = (x1 - x0) * 16
        for i in range(steps + 1):
            u = i / steps
            x = round(x0 + (x1 - x0) * u - (thick - 1) / 2)
            y = round(y_mid + sine(u, amplitude, periods, phase) - (thick - 1) / 2)
            self.fill(x, y, x + thick - 1, y + thick - 1, color)

    def save(self, path):
        raw = b''.join(b'\0' + bytes(v for pixel in row for v in pixel) for row in self.pixels)

        def chunk(kind, body):
            return (struct.pack('>I', len(body)) + kind + body +
                    struct.pack('>I', zlib.crc32(kind + body)))

        header = struct.pack('>IIBBBBB', self.size, self.size, 8, 6, 0, 0, 0)
        with open(path, 'wb') as f:
            f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
                    chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def pixel_icon(size):
    """The icon on a 16-cell grid, each cell k x k pixels."""
    k = size // 16
    p = Picture(size)
    p.fill(k, 0, size - 1 - k, size - 1, PANEL)  # the frame, its corner cells left out
    p.fill(0, k, size - 1, size - 1 - k, PANEL)
    p.fill(k, k, size - 1 - k, size - 1 - k, WHITE)
    axis_x, axis_y = 2 * k, size - 3 * k
    p.fill(axis_x, 2 * k, axis_x + k - 1, axis_y + k - 1, AXIS)
    p.fill(axis_x, axis_y, size - 1 - 2 * k, axis_y + k - 1, AXIS)
    x0, x1 = axis_x + 2 * k, size - 1 - 2 * k
    mid, amplitude = (2 * k + axis_y - 1) / 2, (axis_y - 3 * k - 1) / 2
    p.wave(x0, x1, mid, amplitude, 1, -math.pi / 2, Q_WAVE, k)
    p.wave(x0, x1, mid, amplitude, 1, 0, I_WAVE, k)
    return p


def main():
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'icons')
    scalable = os.path.join(here, 'scalable', 'tarnel.svg')
    os.makedirs(os.path.dirname(scalable), exist_ok=True)
    with open(scalable, 'w', encoding='utf-8') as f:
        f.write(drawing())
    for size in PIXEL_SIZES + DRAWN_SIZES:
        out = os.path.join(here, f'{size}x{size}', 'tarnel.png')
        os.makedirs(os.path.dirname(out), exist_ok=True)
        if size in PIXEL_SIZES:
            pixel_icon(size).save(out)
        else:
            subprocess.run(['rsvg-convert', '-w', str(size), '-h', str(size), '-o', out, scalable],
                           check=True)


if __name__ == '__main__':
    main()

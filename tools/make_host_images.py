#!/usr/bin/env python3
"""Draws the tray host's pictures and writes them into resources/host/:

  belmor.ico      icon 128, the program and tray icon (32x32 and 16x16)
  belmor_alt.ico  icon 179, the alternate icon
  keyboard.bmp    bitmap 202, the settings panel's keyboard picture (543x425, 16 colours)

Every pixel is computed here; run it again after changing it and commit its output.
"""
import math
import os

import imagekit

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "host")


def icon_pixels(size, ring, face):
    """A round badge with a play triangle, as rows of (r, g, b, a), top row first."""
    rows = []
    c = (size - 1) / 2.0
    radius = size / 2.0 - 0.5
    for y in range(size):
        row = []
        for x in range(size):
            d = math.hypot(x - c, y - c)
            if d > radius:
                row.append((0, 0, 0, 0))
                continue
            colour = ring if d > radius - max(2, size // 10) else face
            # The play triangle: pointing right, centred.
            u = (x - c) / radius
            v = (y - c) / radius
            if -0.35 <= u <= 0.5 and abs(v) <= (0.5 - u) * 0.62:
                colour = (255, 255, 255)
            row.append(colour + (255,))
        rows.append(row)
    return rows


def write_ico(name, ring, face):
    images = [(icon_pixels(s, ring, face), 32) for s in (32, 16)]
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(imagekit.ico_bytes(images))


PALETTE = [
    (236, 236, 236),  # 0 background
    (64, 64, 72),     # 1 keyboard body
    (96, 96, 106),    # 2 key
    (150, 150, 160),  # 3 key edge
    (40, 90, 170),    # 4 special key
    (230, 230, 230),  # 5 label light
] + [(0, 0, 0)] * 10


def keyboard_pixels(width, height):
    img = [[0] * width for _ in range(height)]

    def fill(x0, y0, x1, y1, colour, round_r=0):
        for y in range(max(0, y0), min(height, y1)):
            for x in range(max(0, x0), min(width, x1)):
                if round_r:
                    cx = min(max(x, x0 + round_r), x1 - 1 - round_r)
                    cy = min(max(y, y0 + round_r), y1 - 1 - round_r)
                    if (x - cx) ** 2 + (y - cy) ** 2 > round_r ** 2:
                        continue
                img[y][x] = colour

    def oval(cx, cy, rx, ry, colour):
        for y in range(cy - ry, cy + ry + 1):
            for x in range(cx - rx, cx + rx + 1):
                if 0 <= x < width and 0 <= y < height and \
                        ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0:
                    img[y][x] = colour

    fill(20, 170, width - 20, height - 30, 1, 18)
    # The special keys sit on a band above the ordinary keys.
    for i in range(13):
        oval(60 + i * 35, 215, 11, 6, 4)
    # Ordinary keys: five rows.
    for r in range(5):
        for k in range(14 - (r == 4) * 6):
            x0 = 40 + k * (33 if r < 4 else 52) + r * 6
            y0 = 245 + r * 28
            w = 28 if r < 4 else 45
            fill(x0, y0, x0 + w, y0 + 23, 3, 3)
            fill(x0 + 2, y0 + 2, x0 + w - 2, y0 + 21, 2, 2)
    # The volume wheel on the right.
    oval(width - 60, 205, 18, 18, 3)
    oval(width - 60, 205, 12, 12, 4)
    return img


def write_bmp(name, width, height):
    imagekit.write_bmp(os.path.join(OUT, name), keyboard_pixels(width, height), PALETTE)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write_ico("belmor.ico", ring=(20, 60, 130), face=(40, 110, 210))
    write_ico("belmor_alt.ico", ring=(150, 70, 10), face=(235, 130, 30))
    write_bmp("keyboard.bmp", 543, 425)

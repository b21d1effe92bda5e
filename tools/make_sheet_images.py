#!/usr/bin/env python3
"""Draws the engine settings sheet's icons and writes them into resources/engine/:

  sheet.ico        icon 106, the sheet's own icon (a keyboard)
  tab_media.ico    icon 121, Media tab (a note)
  tab_calc.ico     icon 122, Calculator tab (a calculator)
  tab_mail.ico     icon 123, Mail tab (an envelope)
  tab_computer.ico icon 124, My Computer tab (a computer)
  tab_search.ico   icon 125, Search tab (a magnifier)
  tab_home.ico     icon 126, Web/Home tab (a house)
  tab_web.ico      icon 127, a globe (spare tab icon for web sites)
  tab_sleep.ico    icon 128, Sleep tab (a moon)

Each icon holds a 16-colour 32 x 32 image and, as PNG, 32-bit images of the small-icon
sizes of 100 to 250 % (16, 20, 24, 28, 32, 40); the sheet's own icon also of the large
ones (48, 56, 64, 80), for the task switcher. Shapes are described in a unit square and sampled 4 x 4 times per pixel, so
the small sizes stay smooth. Every pixel is computed here; run it again after changing
it and commit its output.
"""
import math
import os

import imagekit

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "engine")
SAMPLES = 4

DARK = (40, 40, 48)
WHITE = (255, 255, 255)


def inside_polygon(x, y, points):
    inside = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def near_segment(x, y, a, b, width):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) <= width / 2


def in_rect(x, y, x0, y0, x1, y1):
    return x0 <= x <= x1 and y0 <= y <= y1


def in_rounded(x, y, x0, y0, x1, y1, r):
    if not in_rect(x, y, x0, y0, x1, y1):
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return math.hypot(x - cx, y - cy) <= r


# Each shape maps a point of the unit square to a colour, or None where it is empty.
# Later tests in a function paint over earlier ones.

def keyboard(x, y):
    if not in_rounded(x, y, 0.04, 0.22, 0.96, 0.80, 0.08):
        return None
    if in_rounded(x, y, 0.10, 0.30, 0.90, 0.72, 0.04):
        for row, (y0, y1) in enumerate(((0.32, 0.43), (0.46, 0.57))):
            if y0 <= y <= y1:
                k = (x - 0.12) / 0.19
                if 0 <= k < 4 and (k % 1) < 0.8:
                    return (230, 230, 236) if row else (90, 150, 230)
        if in_rect(x, y, 0.26, 0.60, 0.74, 0.69):
            return (230, 230, 236)
        return (70, 70, 80)
    return DARK


def note(x, y):
    if math.hypot((x - 0.30) / 1.25, y - 0.76) <= 0.13:
        return (40, 110, 200)
    if math.hypot((x - 0.74) / 1.25, y - 0.66) <= 0.13:
        return (40, 110, 200)
    if in_rect(x, y, 0.40, 0.20, 0.48, 0.76) or in_rect(x, y, 0.84, 0.10, 0.92, 0.66):
        return (40, 110, 200)
    if inside_polygon(x, y, [(0.40, 0.20), (0.92, 0.08), (0.92, 0.24), (0.40, 0.36)]):
        return (20, 70, 150)
    return None


def calculator(x, y):
    if not in_rounded(x, y, 0.18, 0.04, 0.82, 0.96, 0.08):
        return None
    if in_rect(x, y, 0.26, 0.12, 0.74, 0.32):
        return (170, 210, 170)
    for row in range(4):
        for col in range(3):
            x0 = 0.26 + col * 0.17
            y0 = 0.40 + row * 0.14
            if in_rect(x, y, x0, y0, x0 + 0.13, y0 + 0.10):
                return (240, 140, 40) if col == 2 else (235, 235, 240)
    return (80, 80, 92)


def envelope(x, y):
    if not in_rect(x, y, 0.06, 0.22, 0.94, 0.80):
        return None
    edge = 0.035
    if near_segment(x, y, (0.06, 0.22), (0.50, 0.56), 0.06) or near_segment(x, y, (0.94, 0.22), (0.50, 0.56), 0.06):
        return (150, 110, 40)
    if x < 0.06 + edge or x > 0.94 - edge or y < 0.22 + edge or y > 0.80 - edge:
        return (150, 110, 40)
    return (250, 230, 170)


def computer(x, y):
    if in_rounded(x, y, 0.06, 0.08, 0.94, 0.66, 0.05):
        if in_rect(x, y, 0.13, 0.15, 0.87, 0.59):
            return (60, 140, 220) if y < 0.40 else (40, 110, 190)
        return (90, 90, 100)
    if in_rect(x, y, 0.42, 0.66, 0.58, 0.80):
        return (110, 110, 120)
    if in_rounded(x, y, 0.22, 0.80, 0.78, 0.92, 0.04):
        return (90, 90, 100)
    return None


def magnifier(x, y):
    d = math.hypot(x - 0.40, y - 0.40)
    if d <= 0.22:
        return (200, 230, 255)
    if d <= 0.31:
        return (60, 60, 70)
    if near_segment(x, y, (0.62, 0.62), (0.90, 0.90), 0.16):
        return (150, 90, 40)
    return None


def house(x, y):
    if inside_polygon(x, y, [(0.50, 0.06), (0.96, 0.48), (0.86, 0.48), (0.50, 0.16), (0.14, 0.48), (0.04, 0.48)]):
        return (190, 40, 40)
    if inside_polygon(x, y, [(0.50, 0.16), (0.82, 0.46), (0.82, 0.92), (0.18, 0.92), (0.18, 0.46)]):
        if in_rect(x, y, 0.42, 0.62, 0.58, 0.92):
            return (120, 70, 30)
        if in_rect(x, y, 0.26, 0.52, 0.38, 0.64) or in_rect(x, y, 0.62, 0.52, 0.74, 0.64):
            return (160, 210, 250)
        return (240, 225, 190)
    return None


def globe(x, y):
    d = math.hypot(x - 0.5, y - 0.5)
    if d > 0.44:
        return None
    if d > 0.40:
        return (20, 80, 150)
    for line in (abs(y - 0.5) < 0.025, abs(y - 0.3) < 0.025, abs(y - 0.7) < 0.025,
                 abs(x - 0.5) < 0.025,
                 abs(math.hypot((x - 0.5) / 0.45, y - 0.5) - 0.40) < 0.025):
        if line:
            return (20, 80, 150)
    return (110, 180, 240)


def moon(x, y):
    if math.hypot(x - 0.48, y - 0.50) <= 0.40 and math.hypot(x - 0.66, y - 0.38) > 0.34:
        return (240, 200, 40)
    for sx, sy in ((0.78, 0.72), (0.86, 0.18)):
        if abs(x - sx) + abs(y - sy) <= 0.06:
            return (240, 200, 40)
    return None


def rows_for(shape, size):
    """RGBA rows of a shape: colour averaged over the samples that hit it, alpha their share."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            hits = []
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = shape((px + (sx + 0.5) / SAMPLES) / size, (py + (sy + 0.5) / SAMPLES) / size)
                    if c is not None:
                        hits.append(c)
            if not hits:
                row.append((0, 0, 0, 0))
                continue
            n = len(hits)
            r = sum(c[0] for c in hits) // n
            g = sum(c[1] for c in hits) // n
            b = sum(c[2] for c in hits) // n
            row.append((r, g, b, 255 * n // (SAMPLES * SAMPLES)))
        rows.append(row)
    return rows


def hard_edges(rows):
    """For the 16-colour image: a pixel is either shown or transparent."""
    return [[(r, g, b, 255) if a >= 128 else (0, 0, 0, 0) for (r, g, b, a) in row] for row in rows]


ICONS = [
    ("sheet.ico", keyboard),
    ("tab_media.ico", note),
    ("tab_calc.ico", calculator),
    ("tab_mail.ico", envelope),
    ("tab_computer.ico", computer),
    ("tab_search.ico", magnifier),
    ("tab_home.ico", house),
    ("tab_web.ico", globe),
    ("tab_sleep.ico", moon),
]


def main():
    for name, shape in ICONS:
        sizes = imagekit.SMALL_SIZES
        if name == "sheet.ico":
            sizes = tuple(sorted(set(sizes) | set(imagekit.LARGE_SIZES)))
        images = [(hard_edges(rows_for(shape, 32)), 4)]
        images += [(rows_for(shape, s), "png") for s in sizes]
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(imagekit.ico_bytes(images))


if __name__ == "__main__":
    main()

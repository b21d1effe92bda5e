#!/usr/bin/env python3
"""Draws the engine's lock-key and battery pictures and writes them into resources/engine/:

  lock_scroll_on.ico   icon 143   lock_caps_on.ico    icon 144
  lock_num_off.ico     icon 145   lock_num_on.ico     icon 146
  lock_scroll_off.ico  icon 147   lock_caps_off.ico   icon 148
  the same pictures for a dark task bar, icons 163 to 168 (lock_*_dark.ico)
  battery.bmp          bitmap 129, a battery with its charge (32x32, 16 colours)
  battery_none.bmp     bitmap 132, a mains plug: no battery reading (32x32, 16 colours)
  battery.ico          icon 129, the battery at the large-icon size of every scale from
  battery_none.ico     icon 132, the plug        100 to 250 % (32 to 80 pixels), as PNG

Each lock icon is a key cap with its sign ("A", "1", an arrow), drawn as the task bar's
own icons are: in one ink that stands out from the bar, dark on a light task bar (143 to
148, also the status window's pictures on the dialog face) and light on a dark one. A
lock that is on is a filled cap with its sign cut out and a green lamp; a lock that is
off is the cap's outline with its sign. Every icon holds 16, 20, 24, 28, 32 and 40
pixels, the small-icon sizes of 100 to 250 % (the tray and the lock status window show
that size), as PNG, and a 16-colour 32 x 32 image for old displays. The bitmaps' background is the 3D face grey that LR_LOADMAP3DCOLORS
replaces by the dialog's own colour; the battery icons' background is transparent, and
the Wireless page draws the size of its scale on the dialog's colour.
Every pixel is computed here; run it again after changing it and commit its output.
"""
import math
import os

import imagekit

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "engine")
SAMPLES = 4  # per axis, for smooth edges in the 32-bit images


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def in_rounded(px, py, x0, y0, x1, y1, r):
    cx = min(max(px, x0 + r), x1 - r)
    cy = min(max(py, y0 + r), y1 - r)
    return (px - cx) ** 2 + (py - cy) ** 2 <= r * r


# Signs in unit coordinates of the cap's face (0..1), as strokes of a given width.
SIGNS = {
    "A": [((0.18, 0.92), (0.5, 0.08)), ((0.5, 0.08), (0.82, 0.92)), ((0.32, 0.6), (0.68, 0.6))],
    "1": [((0.32, 0.3), (0.56, 0.08)), ((0.56, 0.08), (0.56, 0.92)), ((0.32, 0.92), (0.8, 0.92))],
    "arrow": [((0.2, 0.08), (0.8, 0.08)), ((0.5, 0.26), (0.5, 0.92)), ((0.5, 0.92), (0.18, 0.6)),
              ((0.5, 0.92), (0.82, 0.6))],
}


TRAY_SIZES = imagekit.SMALL_SIZES
INK = {"light": (28, 28, 30), "dark": (242, 242, 242)}   # the ink for a light / a dark task bar
CUT = {"light": (250, 250, 250), "dark": (24, 24, 26)}   # the sign cut out of a filled cap
LAMP = (36, 200, 64)


def lock_colour(u, v, sign, lit, bar, size):
    """Colour (r, g, b) of the point (u, v) in 0..1 of a lock icon, or None."""
    if not in_rounded(u, v, 0.04, 0.04, 0.96, 0.96, 0.2):
        return None
    ink = INK[bar]
    # The outline is at least 1.5 pixels wide, so a 16-pixel icon keeps it whole.
    edge = max(0.09, 1.5 / size)
    inside = in_rounded(u, v, 0.04 + edge, 0.04 + edge, 0.96 - edge, 0.96 - edge, max(0.2 - edge, 0.02))
    fx, fy = (u - 0.2) / 0.5, (v - 0.22) / 0.58
    width = max(0.12, 0.7 / (size * 0.5))
    on_sign = any(seg_dist(fx, fy, a[0], a[1], b[0], b[1]) <= width for (a, b) in SIGNS[sign])
    lamp = math.hypot(u - 0.77, v - 0.23) <= max(0.1, 1.6 / size)
    if lit:
        if lamp and inside:
            return LAMP
        return CUT[bar] if on_sign and inside else ink
    if not inside or on_sign:
        return ink
    return None


def sampled(colour):
    """A drawing function for any size from colour(u, v, size) -> (r, g, b) or None, the
    point (u, v) in 0..1 of the picture."""
    def draw(size):
        rows = []
        for y in range(size):
            row = []
            for x in range(size):
                # 4 x 4 samples: the pixel's coverage is its alpha, its colour their mean.
                acc = [0, 0, 0]
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        c = colour((x + (sx + 0.5) / SAMPLES) / size, (y + (sy + 0.5) / SAMPLES) / size, size)
                        if c:
                            hits += 1
                            for i in range(3):
                                acc[i] += c[i]
                if hits == 0:
                    row.append((0, 0, 0, 0))
                else:
                    alpha = (255 * hits + SAMPLES * SAMPLES // 2) // (SAMPLES * SAMPLES)
                    row.append(tuple(a // hits for a in acc) + (alpha,))
            rows.append(row)
        return rows
    return draw


def draw_lock(sign, lit, bar):
    return sampled(lambda u, v, size: lock_colour(u, v, sign, lit, bar, size))


def write_lock_icon(path, draw):
    """A 16-colour 32 x 32 image (opaque where the picture is mostly opaque), then PNG
    images of every tray size."""
    old = [[p if p[3] >= 128 else (0, 0, 0, 0) for p in row] for row in draw(32)]
    images = [(old, 4)] + [(draw(s), "png") for s in TRAY_SIZES]
    with open(path, "wb") as f:
        f.write(imagekit.ico_bytes(images))


# The bitmaps' 16 colours: index 7 is the 3D face grey that LR_LOADMAP3DCOLORS maps.
BMP_PALETTE = list(imagekit.VGA16)
FACE, BLACK, DARK, GREEN, WHITE, GREY, YELLOW = 7, 0, 8, 10, 15, 8, 11


def battery_rows(fill):
    """A battery lying on its side, charged to fill (0..1)."""
    size = 32
    rows = [[FACE] * size for _ in range(size)]
    x0, x1, y0, y1 = 3, 26, 9, 23
    for y in range(y0, y1):
        for x in range(x0, x1):
            edge = y in (y0, y1 - 1) or x in (x0, x1 - 1)
            rows[y][x] = BLACK if edge else WHITE
    for y in range(13, 19):  # the terminal
        for x in range(x1, x1 + 3):
            rows[y][x] = BLACK
    inner = x1 - x0 - 4
    charged = int(round(inner * fill))
    for y in range(y0 + 2, y1 - 2):
        for x in range(x0 + 2, x0 + 2 + charged):
            rows[y][x] = GREEN
    return rows


def plug_rows():
    """A mains plug with its cable: no battery reading."""
    size = 32
    rows = [[FACE] * size for _ in range(size)]

    def put(x, y, c):
        if 0 <= x < size and 0 <= y < size:
            rows[y][x] = c
    for y in range(10, 22):  # the plug's body
        for x in range(10, 22):
            edge = y in (10, 21) or x in (10, 21)
            put(x, y, BLACK if edge else DARK)
    for x in range(22, 29):  # the two pins
        for y in (12, 13, 18, 19):
            put(x, y, BLACK)
    for i in range(10):  # the cable, curving down-left
        put(9 - i, 16 + i // 2, BLACK)
        put(9 - i, 17 + i // 2, BLACK)
    for y in range(13, 19):  # a lightning mark on the body
        put(16 - (y - 13) // 2, y, YELLOW)
    return rows


# The battery pictures in units of the 32-pixel bitmaps, as shapes, so that every size is
# drawn anew instead of stretched.
BATTERY_BLACK, BATTERY_WHITE, BATTERY_GREEN = (0, 0, 0), (255, 255, 255), (0, 200, 0)
PLUG_DARK, PLUG_YELLOW = (128, 128, 128), (255, 230, 0)


def battery_colour(u, v, fill):
    if 26 <= u < 29 and 13 <= v < 19:  # the terminal
        return BATTERY_BLACK
    if not (3 <= u < 26 and 9 <= v < 23):
        return None
    if not (4 <= u < 25 and 10 <= v < 22):
        return BATTERY_BLACK
    if 5 <= u < 5 + round(19 * fill) and 11 <= v < 21:
        return BATTERY_GREEN
    return BATTERY_WHITE


def plug_colour(u, v):
    if seg_dist(u, v, 16.5, 13.5, 14.5, 19) <= 0.8:  # a lightning mark on the body
        return PLUG_YELLOW
    if 10 <= u < 22 and 10 <= v < 22:
        return BATTERY_BLACK if not (11 <= u < 21 and 11 <= v < 21) else PLUG_DARK
    if 22 <= u < 29 and (12 <= v < 14 or 18 <= v < 20):  # the two pins
        return BATTERY_BLACK
    if seg_dist(u, v, 10, 17, 0.5, 21.75) <= 1.0:  # the cable, down to the left
        return BATTERY_BLACK
    return None


def write_picture_icon(path, draw):
    """A 16-colour 32 x 32 image, then PNG images of every large-icon size."""
    old = [[p if p[3] >= 128 else (0, 0, 0, 0) for p in row] for row in draw(32)]
    images = [(old, 4)] + [(draw(s), "png") for s in imagekit.LARGE_SIZES]
    with open(path, "wb") as f:
        f.write(imagekit.ico_bytes(images))


def main():
    icons = [
        ("lock_scroll_on.ico", "arrow", True),
        ("lock_caps_on.ico", "A", True),
        ("lock_num_off.ico", "1", False),
        ("lock_num_on.ico", "1", True),
        ("lock_scroll_off.ico", "arrow", False),
        ("lock_caps_off.ico", "A", False),
    ]
    for name, sign, lit in icons:
        write_lock_icon(os.path.join(OUT, name), draw_lock(sign, lit, "light"))
        write_lock_icon(os.path.join(OUT, name.replace(".ico", "_dark.ico")), draw_lock(sign, lit, "dark"))
    imagekit.write_bmp(os.path.join(OUT, "battery.bmp"), battery_rows(0.75), BMP_PALETTE)
    imagekit.write_bmp(os.path.join(OUT, "battery_none.bmp"), plug_rows(), BMP_PALETTE)
    write_picture_icon(os.path.join(OUT, "battery.ico"), sampled(lambda u, v, _: battery_colour(32 * u, 32 * v, 0.75)))
    write_picture_icon(os.path.join(OUT, "battery_none.ico"), sampled(lambda u, v, _: plug_colour(32 * u, 32 * v)))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws the tray host's pictures and writes them into resources/host/:

  belmor.ico           icon 128, the program and tray icon (every small and large icon
                       size of 100 to 250 %: 16 to 80 pixels)
  belmor_alt.ico       icon 179, the alternate icon
  browse.ico           icon 136, the browse button of the settings panel
  keyboard-SCALE.png   picture 202, the settings panel's keyboard picture (543x425 at
                       100 %, 16 colours)
  keys/keyNN-SCALE.png pictures 140 + NN, the picture of key slot NN (64x64 at 100 %,
                       16 colours, on white, which the panel draws transparent)

SCALE is 100, 150 and 200: each picture is drawn anew at each display scale (sizes
rounded as core::ScaleToDpi rounds them), so that it stays sharp; the panel picks the
nearest one. The build puts the PNG files into Belmor.exe as they are.

Every pixel is computed here; run it again after changing it and commit its output.
The special keys of the keyboard picture sit exactly under the panel's key spots: the
spot table below is the one of core/key_spots.cpp.
"""
import math
import multiprocessing
import os

import imagekit

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "host")


# ---------------------------------------------------------------------------------
# The program icons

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
    # The small-icon sizes of 100 to 250 % (the tray icon) and the large ones (the window
    # icon), as PNG; a 16-colour 32 x 32 image for old displays.
    sizes = sorted(set(imagekit.SMALL_SIZES) | set(imagekit.LARGE_SIZES))
    images = [(icon_pixels(32, ring, face), 4)] + [(icon_pixels(s, ring, face), "png") for s in sizes]
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(imagekit.ico_bytes(images))


def browse_pixels(size):
    """An open folder with a magnifier, for the browse button."""
    canvas = Canvas(size, size, None)
    s = size / 32.0
    canvas.fill(rounded_box(3 * s, 8 * s, 27 * s, 26 * s, 2 * s), (206, 152, 40))
    canvas.fill(rounded_box(3 * s, 6 * s, 13 * s, 11 * s, 1.5 * s), (206, 152, 40))
    canvas.fill(polygon([(6 * s, 13 * s), (30 * s, 13 * s), (26 * s, 26 * s), (2 * s, 26 * s)]), (248, 205, 90))
    canvas.fill(ring(20 * s, 17 * s, 6 * s, 2 * s), (40, 60, 110))
    canvas.fill(disc(20 * s, 17 * s, 4.2 * s), (200, 225, 250))
    canvas.fill(segment(24.5 * s, 21.5 * s, 29 * s, 26.5 * s, 1.8 * s), (40, 60, 110))
    return [[tuple(int(round(v)) for v in pixel) + (255,) if pixel is not None else (0, 0, 0, 0) for pixel in row]
            for row in canvas.rgba()]


# ---------------------------------------------------------------------------------
# A small canvas: shapes are inside-tests, drawn with 4 x 4 samples per pixel.

class Canvas:
    """Shapes are given in pixels of the 100 % picture; the canvas holds the picture
    drawn at `scale`, with about 16 samples per 100 % pixel whatever the scale."""
    def __init__(self, width, height, background, scale=1.0):
        self.s = scale
        self.w, self.h = int(width * scale + 0.5), int(height * scale + 0.5)
        self.px = [[background for _ in range(self.w)] for _ in range(self.h)]
        self.cover = [[0.0] * self.w for _ in range(self.h)]
        self.n = max(2, int(round(4 / scale)))

    def fill(self, shape, colour, shade=None):
        """Paints shape; shade(x, y) -> colour overrides colour per pixel."""
        inside, box = shape
        s, n = self.s, self.n
        x0, y0, x1, y1 = (v * s for v in box)
        samples = [(k + 0.5) / n for k in range(n)]
        for y in range(max(0, int(y0) - 1), min(self.h, int(math.ceil(y1)) + 1)):
            for x in range(max(0, int(x0) - 1), min(self.w, int(math.ceil(x1)) + 1)):
                hits = 0
                for sy in samples:
                    for sx in samples:
                        if inside((x + sx) / s, (y + sy) / s):
                            hits += 1
                if not hits:
                    continue
                c = shade((x + 0.5) / s, (y + 0.5) / s) if shade else colour
                a = hits / float(n * n)
                old = self.px[y][x]
                if old is None:
                    # On a transparent picture the edge blends into white, its background.
                    old = (255, 255, 255)
                    self.cover[y][x] = max(self.cover[y][x], a)
                    if a < 0.5:
                        continue
                    a = 1.0
                self.px[y][x] = tuple(old[i] * (1 - a) + c[i] * a for i in range(3))

    def rgba(self):
        return self.px


def disc(cx, cy, r):
    return (lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, (cx - r, cy - r, cx + r, cy + r))


def ellipse(x0, y0, x1, y1):
    cx, cy, rx, ry = (x0 + x1) / 2.0, (y0 + y1) / 2.0, (x1 - x0) / 2.0, (y1 - y0) / 2.0
    return (lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0, (x0, y0, x1, y1))


def ring(cx, cy, r, width):
    return (lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r, (cx - r, cy - r, cx + r, cy + r))


def box(x0, y0, x1, y1):
    return (lambda x, y: x0 <= x < x1 and y0 <= y < y1, (x0, y0, x1, y1))


def rounded_box(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return (inside, (x0, y0, x1, y1))


def polygon(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]

    def inside(x, y):
        c = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                c = not c
            j = i
        return c
    return (inside, (min(xs), min(ys), max(xs), max(ys)))


def segment(xa, ya, xb, yb, width):
    """A thick line with round ends."""
    dx, dy = xb - xa, yb - ya
    length2 = dx * dx + dy * dy or 1.0
    r = width / 2.0

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - xa) * dx + (y - ya) * dy) / length2))
        return (x - xa - t * dx) ** 2 + (y - ya - t * dy) ** 2 <= r * r
    return (inside, (min(xa, xb) - r, min(ya, yb) - r, max(xa, xb) + r, max(ya, yb) + r))


def minus(a, b):
    return (lambda x, y: a[0](x, y) and not b[0](x, y), a[1])


def both(a, b):
    return (lambda x, y: a[0](x, y) and b[0](x, y), a[1])


def either(*shapes):
    xs0 = min(s[1][0] for s in shapes)
    ys0 = min(s[1][1] for s in shapes)
    xs1 = max(s[1][2] for s in shapes)
    ys1 = max(s[1][3] for s in shapes)
    return (lambda x, y: any(s[0](x, y) for s in shapes), (xs0, ys0, xs1, ys1))


def grown(shape, d):
    """The shape grown by d pixels (sampled in eight directions)."""
    inside, (x0, y0, x1, y1) = shape
    steps = [(d * math.cos(a * math.pi / 4), d * math.sin(a * math.pi / 4)) for a in range(8)] + [(0, 0)]
    return (lambda x, y: any(inside(x + u, y + v) for u, v in steps), (x0 - d, y0 - d, x1 + d, y1 + d))


def moved(shape, dx, dy):
    inside, (x0, y0, x1, y1) = shape
    return (lambda x, y: inside(x - dx, y - dy), (x0 + dx, y0 + dy, x1 + dx, y1 + dy))


def vertical(top, bottom, y0, y1):
    """A shade running from top colour at y0 to bottom colour at y1."""
    def shade(x, y):
        t = max(0.0, min(1.0, (y - y0) / float(y1 - y0 or 1)))
        return tuple(top[i] + (bottom[i] - top[i]) * t for i in range(3))
    return shade


# A 5 x 7 font for legends and digits, rows top first.
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "11110", "10001", "10001", "10001", "11110"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "11110", "10000", "10000", "10000", "11111"],
    "F": ["11111", "10000", "11110", "10000", "10000", "10000", "10000"],
    "G": ["01111", "10000", "10000", "10111", "10001", "10001", "01111"],
    "H": ["10001", "10001", "11111", "10001", "10001", "10001", "10001"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "J": ["00111", "00001", "00001", "00001", "10001", "10001", "01110"],
    "K": ["10001", "10010", "11100", "10010", "10001", "10001", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10001", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "01110", "00001", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "01010", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    "X": ["10001", "01010", "00100", "00100", "00100", "01010", "10001"],
    "Y": ["10001", "01010", "00100", "00100", "00100", "00100", "00100"],
    "Z": ["11111", "00010", "00100", "00100", "01000", "10000", "11111"],
    "0": ["01110", "10011", "10101", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00110", "01000", "10000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    " ": ["00000"] * 7,
}


def text_shape(text, x, y, scale):
    """The letters of text as one shape, each font pixel a scale x scale square."""
    cells = set()
    for n, ch in enumerate(text):
        for row, bits in enumerate(FONT[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    cells.add((n * 6 + col, row))
    width = len(text) * 6 - 1

    def inside(px, py):
        return (int(math.floor((px - x) / scale)), int(math.floor((py - y) / scale))) in cells and px >= x and py >= y
    return (inside, (x, y, x + width * scale, y + 7 * scale))


# ---------------------------------------------------------------------------------
# The key spots, as core/key_spots.cpp has them: (x, y, parts), parts as
# (op, kind, points) with op "set", "and" or "diff" and kind "ellipse", "rect", "tri".

def _oval(x, y):
    return (x, y, [("set", "ellipse", (x, y, x + 20, y + 10))])


def _round(x, y):
    return (x, y, [("set", "ellipse", (x, y, x + 15, y + 15))])


def _ring(x, y, l, t):
    return (x, y, [("set", "ellipse", (190, 196, 240, 226)), ("and", "rect", (l, t, l + 50, t + 30)),
                   ("diff", "ellipse", (202, 198, 228, 224))])


def _wedge(x, y, tri):
    return (x, y, [("set", "ellipse", (202, 198, 226, 222)), ("and", "tri", tri)])


SPOTS = [
    _oval(340, 210), _oval(105, 213), _round(478, 210), _oval(320, 213), _oval(380, 210),
    _ring(190, 196, 165, 181), _oval(80, 195), _oval(120, 201), _oval(100, 198), _oval(290, 200),
    _oval(310, 197), _oval(360, 210), _oval(350, 190), _oval(330, 194),
    (51, 272, [("set", "ellipse", (50, 265, 60, 275))]),
    _ring(190, 211, 165, 211),
    _wedge(203, 203, (202, 198, 214, 210, 202, 222)),
    _wedge(216, 203, (226, 198, 214, 210, 226, 222)),
    _ring(215, 211, 215, 211), _ring(215, 196, 215, 181),
    _wedge(207, 198, (202, 198, 214, 210, 226, 198)),
    _wedge(207, 212, (202, 222, 214, 210, 226, 222)),
    _round(495, 210), _oval(125, 216), _oval(88, 212), _oval(68, 210),
    (47, 255, [("set", "ellipse", (46, 255, 64, 303)), ("diff", "ellipse", (46, 279, 64, 327)),
               ("diff", "ellipse", (50, 265, 60, 290))]),
    (47, 279, [("set", "ellipse", (46, 255, 64, 303)), ("diff", "ellipse", (46, 231, 64, 279)),
               ("diff", "ellipse", (50, 265, 60, 290))]),
    (38, 273, [("set", "tri", (23, 268, 33, 263, 33, 273))]),
    (63, 273, [("set", "tri", (55, 268, 45, 263, 45, 273))]),
    (48, 314, [("set", "ellipse", (47, 314, 62, 344)), ("diff", "ellipse", (47, 329, 62, 359))]),
    (48, 329, [("set", "ellipse", (47, 314, 62, 344)), ("diff", "ellipse", (47, 299, 62, 329))]),
    _oval(245, 190), _oval(250, 200), _oval(243, 210), _oval(172, 190), _oval(168, 200), _oval(172, 210),
    (51, 265, [("set", "ellipse", (51, 265, 61, 290)), ("diff", "ellipse", (51, 277, 61, 302)),
               ("diff", "ellipse", (51, 272, 61, 282))]),
    (51, 277, [("set", "ellipse", (51, 265, 61, 290)), ("diff", "ellipse", (51, 253, 61, 278)),
               ("diff", "ellipse", (51, 272, 61, 282))]),
]
assert len(SPOTS) == 40


def _part_inside(kind, p, x, y):
    """Pixel-centre rules of core::ShapeContains, for a point (x, y)."""
    if kind == "rect":
        return p[0] <= x < p[2] and p[1] <= y < p[3]
    if kind == "ellipse":
        cx, cy, rx, ry = (p[0] + p[2]) / 2.0, (p[1] + p[3]) / 2.0, (p[2] - p[0]) / 2.0, (p[3] - p[1]) / 2.0
        return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0
    x0, y0, x1, y1, x2, y2 = p

    def side(ax, ay, bx, by):
        return (bx - ax) * (y - ay) - (by - ay) * (x - ax)
    a, b, c = side(x0, y0, x1, y1), side(x1, y1, x2, y2), side(x2, y2, x0, y0)
    return (a >= 0 and b >= 0 and c >= 0) or (a <= 0 and b <= 0 and c <= 0)


def _shape_inside(parts, x, y):
    inside = False
    for op, kind, p in parts:
        hit = _part_inside(kind, p, x, y)
        inside = hit if op == "set" else (inside and hit) if op == "and" else (inside and not hit)
    return inside


def spot_shape(slot):
    """The spot's outline where its button window lies on the picture."""
    x, y, parts = SPOTS[slot]
    first = parts[0][2]
    xs = first[0::2]
    ys = first[1::2]
    pixels = [(px, py) for py in range(min(ys), max(ys) + 1) for px in range(min(xs), max(xs) + 1)
              if _shape_inside(parts, px + 0.5, py + 0.5)]
    left = min(p[0] for p in pixels)
    top = min(p[1] for p in pixels)
    right = max(p[0] for p in pixels) + 1
    bottom = max(p[1] for p in pixels) + 1
    dx, dy = x - left, y - top
    return (lambda px, py: _shape_inside(parts, px - dx, py - dy), (x, y, x + right - left, y + bottom - top))


# ---------------------------------------------------------------------------------
# The keyboard picture

KEYBOARD_PALETTE = [
    (255, 255, 255),  # 0 white
    (238, 240, 244),  # 1 panel, light
    (220, 224, 231),  # 2 panel, shaded
    (34, 36, 41),     # 3 body, darkest (wells, shadow)
    (55, 58, 66),     # 4 body
    (78, 82, 92),     # 5 body, lit
    (112, 117, 128),  # 6 body edge, key side
    (158, 163, 173),  # 7 key, shaded
    (196, 200, 208),  # 8 key face
    (226, 229, 235),  # 9 key face, lit
    (28, 92, 178),    # 10 accent blue
    (92, 152, 222),   # 11 accent blue, lit
    (178, 184, 196),  # 12 printed legend
    (140, 24, 24),    # 13 unused red (kept for the 16)
    (10, 10, 12),     # 14 near black
    (0, 0, 0),        # 15 black
]

BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def quantise(rows, palette, keep_white=False):
    """Nearest palette entry after a small ordered dither; transparent pixels (None)
    become the palette's first entry (white). With keep_white, no drawn pixel takes
    that entry, so that only the background is transparent."""
    choices = palette[1:] if keep_white else palette
    offset = 1 if keep_white else 0
    out = []
    for y, row in enumerate(rows):
        line = []
        for x, c in enumerate(row):
            if c is None:
                line.append(0)
                continue
            d = (BAYER[y % 4][x % 4] / 16.0 - 0.47) * 14
            cc = (c[0] + d, c[1] + d, c[2] + d)
            line.append(imagekit.nearest(cc, choices) + offset)
        out.append(line)
    return out


BODY = (12, 176, 531, 414)


def draw_keyboard(width, height, scale):
    cv = Canvas(width, height, (238, 240, 244), scale)
    # The panel above the keyboard: a soft shade towards the keyboard.
    cv.fill(box(0, 0, width, 176), None, vertical((244, 246, 249), (216, 221, 229), 0, 176))
    # Shadow, body and its lit rim.
    x0, y0, x1, y1 = BODY
    cv.fill(rounded_box(x0 + 3, y0 + 5, x1 + 3, y1 + 6, 22), (150, 154, 162))
    cv.fill(rounded_box(x0, y0, x1, y1, 22), (96, 100, 110))
    cv.fill(rounded_box(x0 + 2, y0 + 2, x1 - 2, y1 - 2, 20), None, vertical((84, 88, 98), (44, 46, 53), y0, y1))
    # The band of special keys, a little lighter, with a bright edge below it.
    cv.fill(rounded_box(x0 + 8, 184, x1 - 8, 238, 14), None, vertical((78, 82, 92), (58, 61, 69), 184, 238))
    cv.fill(box(x0 + 20, 238, x1 - 20, 239), (112, 117, 128))

    def pod(shape):
        cv.fill(moved(shape, 0, 1), (112, 117, 128))
        cv.fill(shape, None, vertical((70, 74, 83), (40, 42, 48), shape[1][1], shape[1][3]))

    def special(slot, lit=False):
        s = spot_shape(slot)
        # A recessed well around the key, the key face under the spot, a highlight above.
        cv.fill(grown(s, 2.2), (28, 30, 34))
        cv.fill(moved(grown(s, 1.2), 0, -1), (122, 127, 138))
        top = (120, 170, 230) if lit else (232, 234, 238)
        bottom = (30, 96, 180) if lit else (160, 165, 175)
        cv.fill(grown(s, 1.0), None, vertical(top, bottom, s[1][1] - 1, s[1][3] + 1))

    # Groups of special keys on rounded pods.
    pod(rounded_box(60, 187, 152, 232, 10))    # applications and folders
    pod(rounded_box(163, 185, 198, 226, 9))     # preset audio
    pod(ellipse(181, 177, 249, 245))            # media ring
    pod(rounded_box(238, 185, 278, 226, 9))     # messenger
    pod(rounded_box(283, 184, 407, 229, 11))    # Internet keys
    pod(rounded_box(470, 202, 517, 232, 12))    # calculator and sleep
    pod(rounded_box(18, 248, 72, 352, 14))      # scroll pad, wheel, zoom
    # The ring itself: a dark channel with a lit rim, then the keys in it.
    cv.fill(ellipse(186, 192, 244, 230), (26, 28, 32))
    for slot in range(40):
        special(slot, lit=slot in (5, 15, 18, 19))

    # Printed legends above the groups.
    legends = [("APPS", 90, 179), ("AUDIO", 166, 177), ("CHAT", 245, 177),
               ("INTERNET", 320, 177), ("CALC SLEEP", 466, 194), ("SCROLL", 26, 242), ("ZOOM", 42, 356)]
    for text, x, y in legends:
        cv.fill(text_shape(text, x, y, 1), (186, 192, 204))

    # The ordinary keys: five rows of shaded caps with small legends.
    rows = ["QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM", ""]
    top_row = "1234567890"
    layout = [
        (84, 250, [(28, c) for c in " " + top_row + "  "] + [(44, "")]),
        (84, 280, [(40, "")] + [(28, c) for c in rows[0]] + [(28, ""), (28, ""), (32, "")]),
        (84, 310, [(48, "")] + [(28, c) for c in rows[1]] + [(28, ""), (28, ""), (53, "")]),
        (84, 340, [(62, "")] + [(28, c) for c in rows[2]] + [(28, ""), (28, ""), (28, ""), (70, "")]),
        (84, 370, [(36, ""), (36, ""), (36, ""), (190, ""), (36, ""), (36, ""), (36, ""), (36, "")]),
    ]
    for x, y, keys in layout:
        for w, legend in keys:
            if x + w - 3 > x1 - 10:
                break
            draw_key(cv, x, y, w - 3, 26, legend)
            x += w
    return cv


def draw_key(cv, x, y, w, h, legend):
    cv.fill(rounded_box(x - 1, y - 1, x + w + 1, y + h + 2, 4), (22, 23, 27))
    cv.fill(rounded_box(x, y, x + w, y + h, 4), None, vertical((176, 181, 191), (104, 109, 120), y, y + h))
    cv.fill(rounded_box(x + 2, y + 1, x + w - 2, y + h - 5, 3), None,
            vertical((236, 238, 242), (186, 190, 199), y + 1, y + h - 5))
    if legend:
        cv.fill(text_shape(legend, x + 4, y + 4, 1), (56, 60, 70))


# ---------------------------------------------------------------------------------
# The key pictures

KEY_PALETTE = [
    (255, 255, 255),  # 0 white: transparent
    (236, 238, 242),  # 1 cap, lit
    (200, 204, 212),  # 2 cap
    (150, 155, 165),  # 3 cap side
    (96, 100, 110),   # 4 cap edge
    (44, 46, 52),     # 5 symbol dark
    (20, 86, 170),    # 6 blue
    (96, 156, 226),   # 7 blue, lit
    (30, 140, 60),    # 8 green
    (200, 40, 36),    # 9 red
    (236, 150, 30),   # 10 orange
    (250, 214, 60),   # 11 yellow
    (118, 196, 120),  # 12 green, lit
    (232, 110, 100),  # 13 red, lit
    (176, 120, 30),   # 14 brown (folders)
    (0, 0, 0),        # 15 black
]

DARK = (44, 46, 52)
BLUE = (20, 86, 170)
LBLUE = (96, 156, 226)
GREEN = (30, 140, 60)
RED = (200, 40, 36)
ORANGE = (236, 150, 30)
YELLOW = (250, 214, 60)
BROWN = (176, 120, 30)


def arrow(cv, cx, cy, direction, size, colour):
    """A filled arrow (head and shaft) pointing left, right, up or down."""
    s = size
    if direction in ("left", "right"):
        d = -1 if direction == "left" else 1
        cv.fill(polygon([(cx + d * s, cy), (cx, cy - s * 0.8), (cx, cy + s * 0.8)]), colour)
        cv.fill(box(min(cx, cx - d * s), cy - s * 0.3, max(cx, cx - d * s) + 0.01, cy + s * 0.3), colour)
    else:
        d = -1 if direction == "up" else 1
        cv.fill(polygon([(cx, cy + d * s), (cx - s * 0.8, cy), (cx + s * 0.8, cy)]), colour)
        cv.fill(box(cx - s * 0.3, min(cy, cy - d * s), cx + s * 0.3, max(cy, cy - d * s) + 0.01), colour)


def triangle(cv, cx, cy, direction, size, colour):
    s = size
    points = {
        "right": [(cx + s, cy), (cx - s * 0.7, cy - s), (cx - s * 0.7, cy + s)],
        "left": [(cx - s, cy), (cx + s * 0.7, cy - s), (cx + s * 0.7, cy + s)],
        "up": [(cx, cy - s), (cx - s, cy + s * 0.7), (cx + s, cy + s * 0.7)],
        "down": [(cx, cy + s), (cx - s, cy - s * 0.7), (cx + s, cy - s * 0.7)],
    }[direction]
    cv.fill(polygon(points), colour)


def magnifier(cv, cx, cy, colour, sign=None):
    cv.fill(disc(cx, cy, 9), (214, 232, 250))
    cv.fill(ring(cx, cy, 11, 3.2), colour)
    cv.fill(segment(cx + 8, cy + 8, cx + 15, cy + 15, 5), colour)
    if sign:
        cv.fill(box(cx - 5, cy - 1.3, cx + 5, cy + 1.3), colour)
        if sign == "+":
            cv.fill(box(cx - 1.3, cy - 5, cx + 1.3, cy + 5), colour)


def speaker(cv, cx, cy, colour):
    cv.fill(box(cx - 12, cy - 4, cx - 6, cy + 4), colour)
    cv.fill(polygon([(cx - 7, cy - 4), (cx + 1, cy - 11), (cx + 1, cy + 11), (cx - 7, cy + 4)]), colour)


def folder(cv, cx, cy, inner):
    cv.fill(rounded_box(cx - 16, cy - 11, cx - 3, cy - 6, 1.5), BROWN)
    cv.fill(rounded_box(cx - 16, cy - 8, cx + 16, cy + 13, 2), BROWN)
    cv.fill(rounded_box(cx - 14, cy - 5, cx + 14, cy + 11, 1.5), (248, 206, 96))
    inner(cv, cx, cy + 3)


def note(cv, cx, cy, colour, scale=1.0):
    s = scale
    cv.fill(ellipse(cx - 9 * s, cy + 4 * s, cx + 1 * s, cy + 11 * s), colour)
    cv.fill(box(cx - 1.5 * s, cy - 12 * s, cx + 1 * s, cy + 8 * s), colour)
    cv.fill(polygon([(cx + 1 * s, cy - 12 * s), (cx + 9 * s, cy - 7 * s), (cx + 9 * s, cy - 3 * s),
                     (cx + 1 * s, cy - 7 * s)]), colour)


def person(cv, cx, cy, colour):
    cv.fill(disc(cx, cy - 7, 6), colour)
    cv.fill(both(ellipse(cx - 12, cy + 1, cx + 12, cy + 23), box(cx - 12, cy + 1, cx + 12, cy + 13)), colour)


def letter_tile(cv, cx, cy, colour, letter):
    cv.fill(rounded_box(cx - 13, cy - 13, cx + 13, cy + 13, 4), colour)
    cv.fill(text_shape(letter, cx - 7.5, cy - 10.5, 3), (255, 255, 254))


def symbol(cv, slot, cx, cy):
    if slot == 0:
        magnifier(cv, cx - 3, cy - 3, BLUE)
    elif slot == 1:
        cv.fill(rounded_box(cx - 15, cy - 13, cx + 15, cy + 8, 2), DARK)
        cv.fill(box(cx - 12, cy - 10, cx + 12, cy + 5), None, vertical(LBLUE, BLUE, cy - 10, cy + 5))
        cv.fill(box(cx - 3, cy + 8, cx + 3, cy + 12), DARK)
        cv.fill(rounded_box(cx - 10, cy + 12, cx + 10, cy + 15, 1), DARK)
    elif slot == 2:
        cv.fill(rounded_box(cx - 11, cy - 15, cx + 11, cy + 15, 3), DARK)
        cv.fill(box(cx - 8, cy - 12, cx + 8, cy - 5), (190, 220, 190))
        for r in range(3):
            for c in range(3):
                cv.fill(box(cx - 8 + c * 6, cy - 2 + r * 5.5, cx - 4 + c * 6, cy + 2 + r * 5.5),
                        ORANGE if c == 2 else (230, 232, 236))
    elif slot == 3:
        cv.fill(polygon([(cx, cy - 15), (cx + 16, cy - 1), (cx - 16, cy - 1)]), RED)
        cv.fill(box(cx - 11, cy - 2, cx + 11, cy + 14), (246, 240, 226))
        cv.fill(box(cx - 3, cy + 4, cx + 3, cy + 14), BROWN)
    elif slot == 4:
        cv.fill(rounded_box(cx - 16, cy - 11, cx + 16, cy + 11, 2), BLUE)
        cv.fill(box(cx - 14, cy - 9, cx + 14, cy + 9), (246, 246, 250))
        cv.fill(segment(cx - 13, cy - 8, cx, cy + 2, 2.4), BLUE)
        cv.fill(segment(cx + 13, cy - 8, cx, cy + 2, 2.4), BLUE)
    elif slot == 5:
        cv.fill(disc(cx, cy, 15), None, vertical(LBLUE, BLUE, cy - 15, cy + 15))
        triangle(cv, cx + 2, cy, "right", 8, (255, 255, 254))
    elif slot in (6, 7, 8):
        letter_tile(cv, cx, cy, {6: ORANGE, 7: BLUE, 8: GREEN}[slot], "PWX"[slot - 6])
    elif slot == 9:
        arrow(cv, cx, cy, "left", 13, BLUE)
    elif slot == 10:
        arrow(cv, cx, cy, "right", 13, BLUE)
    elif slot == 11:
        pts = []
        for i in range(10):
            r = 16 if i % 2 == 0 else 7
            a = -math.pi / 2 + i * math.pi / 5
            pts.append((cx + r * math.cos(a), cy + 1 + r * math.sin(a)))
        cv.fill(polygon(pts), YELLOW)
        cv.fill(minus(grown(polygon(pts), 1.2), polygon(pts)), ORANGE)
    elif slot == 12:
        pts = [(cx + 15 * math.cos(math.pi / 8 + i * math.pi / 4), cy + 15 * math.sin(math.pi / 8 + i * math.pi / 4))
               for i in range(8)]
        cv.fill(polygon(pts), RED)
        cv.fill(segment(cx - 6, cy - 6, cx + 6, cy + 6, 4), (255, 255, 254))
        cv.fill(segment(cx - 6, cy + 6, cx + 6, cy - 6, 4), (255, 255, 254))
    elif slot == 13:
        arc = both(ring(cx, cy, 14, 4.5), either(box(cx - 20, cy - 20, cx + 20, cy + 1), box(cx - 20, cy, cx + 1, cy + 20)))
        cv.fill(arc, GREEN)
        cv.fill(polygon([(cx + 6, cy - 4), (cx + 18, cy - 4), (cx + 12, cy + 6)]), GREEN)
    elif slot == 14:
        cv.fill(rounded_box(cx - 15, cy - 13, cx + 7, cy + 3, 2), DARK)
        cv.fill(box(cx - 13, cy - 9, cx + 5, cy + 1), (230, 232, 236))
        cv.fill(rounded_box(cx - 6, cy - 3, cx + 16, cy + 14, 2), BLUE)
        cv.fill(box(cx - 4, cy + 1, cx + 14, cy + 12), (230, 240, 252))
    elif slot == 15:
        triangle(cv, cx - 6, cy, "right", 10, DARK)
        cv.fill(box(cx + 7, cy - 10, cx + 10.5, cy + 10), DARK)
        cv.fill(box(cx + 13, cy - 10, cx + 16.5, cy + 10), DARK)
    elif slot == 16:
        cv.fill(box(cx - 15, cy - 9, cx - 12, cy + 9), DARK)
        triangle(cv, cx - 3, cy, "left", 9, DARK)
        triangle(cv, cx + 9, cy, "left", 9, DARK)
    elif slot == 17:
        triangle(cv, cx - 9, cy, "right", 9, DARK)
        triangle(cv, cx + 3, cy, "right", 9, DARK)
        cv.fill(box(cx + 12, cy - 9, cx + 15, cy + 9), DARK)
    elif slot == 18:
        cv.fill(rounded_box(cx - 10, cy - 10, cx + 10, cy + 10, 2), DARK)
    elif slot in (19, 20, 21):
        speaker(cv, cx - 2, cy, DARK)
        if slot == 19:
            cv.fill(segment(cx + 5, cy - 6, cx + 15, cy + 6, 3), RED)
            cv.fill(segment(cx + 5, cy + 6, cx + 15, cy - 6, 3), RED)
        else:
            cv.fill(box(cx + 4, cy - 1.6, cx + 16, cy + 1.6), DARK)
            if slot == 20:
                cv.fill(box(cx + 8.4, cy - 6, cx + 11.6, cy + 6), DARK)
    elif slot == 22:
        cv.fill(minus(disc(cx - 2, cy, 14), disc(cx + 6, cy - 5, 12)), (90, 110, 190))
        cv.fill(disc(cx + 10, cy + 6, 2), YELLOW)
        cv.fill(disc(cx + 4, cy - 12, 1.5), YELLOW)
    elif slot == 23:
        folder(cv, cx, cy, lambda c, x, y: (c.fill(box(x - 5, y - 12, x + 7, y + 5), (255, 255, 254)),
                                            c.fill(box(x - 3, y - 8, x + 5, y - 6.5), DARK),
                                            c.fill(box(x - 3, y - 4, x + 5, y - 2.5), DARK)))
    elif slot == 24:
        folder(cv, cx, cy, lambda c, x, y: (c.fill(polygon([(x - 10, y + 6), (x - 3, y - 4), (x + 3, y + 6)]), GREEN),
                                            c.fill(polygon([(x - 2, y + 6), (x + 5, y - 1), (x + 11, y + 6)]), GREEN),
                                            c.fill(disc(x + 7, y - 7, 2.8), RED)))
    elif slot == 25:
        folder(cv, cx, cy, lambda c, x, y: note(c, x + 1, y - 1, BLUE, 0.6))
    elif slot == 26:
        cv.fill(box(cx - 12, cy - 15, cx + 12, cy - 12), DARK)
        arrow(cv, cx, cy + 3, "up", 12, BLUE)
    elif slot == 27:
        cv.fill(box(cx - 12, cy + 12, cx + 12, cy + 15), DARK)
        arrow(cv, cx, cy - 3, "down", 12, BLUE)
    elif slot == 28:
        triangle(cv, cx, cy, "left", 12, DARK)
    elif slot == 29:
        triangle(cv, cx, cy, "right", 12, DARK)
    elif slot == 30:
        magnifier(cv, cx - 3, cy - 3, DARK, "+")
    elif slot == 31:
        magnifier(cv, cx - 3, cy - 3, DARK, "-")
    elif slot in (32, 33):
        person(cv, cx - 2, cy - 2, GREEN)
        if slot == 33:
            cv.fill(disc(cx + 11, cy + 10, 6), (255, 255, 254))
            cv.fill(disc(cx + 11, cy + 10, 4.5), ORANGE)
    elif slot == 34:
        cv.fill(rounded_box(cx - 13, cy - 12, cx + 13, cy + 10, 6), DARK)
        cv.fill(disc(cx, cy - 1, 8), (220, 226, 236))
        cv.fill(disc(cx, cy - 1, 5), BLUE)
        cv.fill(disc(cx - 2, cy - 3, 1.5), (255, 255, 254))
        cv.fill(rounded_box(cx - 8, cy + 11, cx + 8, cy + 15, 1.5), DARK)
    elif slot in (35, 36, 37):
        note(cv, cx - 6, cy, BLUE, 1.0)
        cv.fill(text_shape(str(slot - 34), cx + 4, cy - 1, 2), DARK)
    elif slot == 38:
        triangle(cv, cx, cy, "up", 12, DARK)
    elif slot == 39:
        triangle(cv, cx, cy, "down", 12, DARK)


KEY_SIZE = 64


def draw_key_picture(slot, scale):
    cv = Canvas(KEY_SIZE, KEY_SIZE, None, scale)
    # A key cap seen slightly from above: a darker side, a shaded top, a lit edge.
    cv.fill(rounded_box(5, 8, 60, 62, 10), (126, 130, 140))
    cv.fill(rounded_box(4, 4, 60, 58, 10), (96, 100, 110))
    cv.fill(rounded_box(5, 5, 59, 57, 9), None, vertical((170, 175, 185), (120, 125, 136), 5, 57))
    cv.fill(rounded_box(8, 6, 56, 50, 8), None, vertical((246, 247, 250), (200, 204, 212), 6, 50))
    symbol(cv, slot, 32, 28)
    return cv


SCALES = (100, 150, 200)


def write_picture(job):
    kind, slot, scale = job
    if kind == "keyboard":
        rows = quantise(draw_keyboard(543, 425, scale / 100.0).rgba(), KEYBOARD_PALETTE)
        imagekit.write_png(os.path.join(OUT, "keyboard-%d.png" % scale), rows, KEYBOARD_PALETTE)
    else:
        rows = quantise(draw_key_picture(slot, scale / 100.0).rgba(), KEY_PALETTE, True)
        imagekit.write_png(os.path.join(OUT, "keys", "key%02d-%d.png" % (slot, scale)), rows, KEY_PALETTE)


def write_pictures():
    os.makedirs(os.path.join(OUT, "keys"), exist_ok=True)
    jobs = [("keyboard", 0, scale) for scale in SCALES]
    jobs += [("key", slot, scale) for scale in SCALES for slot in range(40)]
    with multiprocessing.Pool() as pool:
        pool.map(write_picture, jobs, chunksize=1)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write_ico("belmor.ico", ring=(20, 60, 130), face=(40, 110, 210))
    write_ico("belmor_alt.ico", ring=(150, 70, 10), face=(235, 130, 30))
    with open(os.path.join(OUT, "browse.ico"), "wb") as f:
        # 32 pixels at 100 % and the large-icon size of every scale to 250 % (as PNG): the
        # panel scales it; 16 for a small-icon request.
        f.write(imagekit.ico_bytes([(browse_pixels(32), 4), (browse_pixels(32), 32), (browse_pixels(16), 32)] +
                                   [(browse_pixels(s), "png") for s in imagekit.LARGE_SIZES if s != 32]))
    write_pictures()

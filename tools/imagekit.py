"""Writers for the icons and bitmaps that the asset scripts draw.

Pictures are given as rows of pixels, top row first: (r, g, b, a) for icons (a is 0 for
transparent, 255 for opaque), (r, g, b) for bitmaps. Everything is computed, nothing is
read from elsewhere, so the scripts' output is the same on every run.

PNG files (and the PNG images inside icons) are packed by zopflipng (Debian: apt-get
install zopfli), which finds the same smaller bytes for the same picture on every run;
the shipped binaries must stay under their size guard.
"""
import os
import struct
import subprocess
import tempfile
import zlib

# The sizes Windows asks of an icon at 100, 125, 150, 175, 200 and 250 %: the small-icon
# size (tray, captions, tabs, lists) and the large one (window icons, icon statics).
SMALL_SIZES = (16, 20, 24, 28, 32, 40)
LARGE_SIZES = (32, 40, 48, 56, 64, 80)


def packed_png(data):
    """The PNG file packed as small as zopflipng packs it, pixels unchanged."""
    with tempfile.TemporaryDirectory() as folder:
        source, packed = os.path.join(folder, "in.png"), os.path.join(folder, "out.png")
        with open(source, "wb") as f:
            f.write(data)
        subprocess.run(["zopflipng", "-y", source, packed], check=True, stdout=subprocess.DEVNULL)
        with open(packed, "rb") as f:
            smaller = f.read()
    return smaller if len(smaller) < len(data) else data

# The 16 colours every display of the old Windows versions has.
VGA16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def nearest(colour, palette):
    r, g, b = colour[:3]
    return min(range(len(palette)),
               key=lambda i: (palette[i][0] - r) ** 2 + (palette[i][1] - g) ** 2 + (palette[i][2] - b) ** 2)


def _mask(rows):
    size_x = len(rows[0])
    stride = ((size_x + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(stride)
        for x, pixel in enumerate(row):
            if pixel[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return bytes(mask)


def ico_image_32bit(rows):
    """One 32-bit image of an icon: header, bottom-up BGRA pixels, AND mask."""
    w, h = len(rows[0]), len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    return header + pixels + _mask(rows)


def ico_image_4bit(rows, palette=VGA16):
    """One 16-colour image of an icon; transparent pixels are black under the mask."""
    w, h = len(rows[0]), len(rows)
    stride = ((w * 4 + 31) // 32) * 4
    data = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for x, pixel in enumerate(row):
            index = 0 if pixel[3] == 0 else nearest(pixel, palette)
            line[x // 2] |= index << (4 if x % 2 == 0 else 0)
        data += line
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    colours = b"".join(bytes((b, g, r, 0)) for (r, g, b) in palette)
    return header + colours + bytes(data) + _mask(rows)


def ico_image_png(rows):
    """One 32-bit image of an icon as a PNG file (Windows Vista and later read such
    images; they take a fraction of the room of a bitmap at large sizes)."""
    w, h = len(rows[0]), len(rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(v for pixel in row for v in pixel) for row in rows)
    return packed_png(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
                      chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def ico_bytes(images):
    """An .ico file from (rows, bits) pairs, bits 4 or 32, or "png" for a 32-bit image
    stored as PNG (Windows Vista and later read those, at any size)."""
    encoded = []
    for rows, bits in images:
        if bits == "png":
            data, bits = ico_image_png(rows), 32
        else:
            data = ico_image_4bit(rows) if bits == 4 else ico_image_32bit(rows)
        encoded.append((len(rows[0]), len(rows), bits, data))
    out = struct.pack("<HHH", 0, 1, len(encoded))
    offset = 6 + 16 * len(encoded)
    for w, h, bits, data in encoded:
        colours = 16 if bits == 4 else 0
        out += struct.pack("<BBBBHHII", w % 256, h % 256, colours, 0, 1, bits, len(data), offset)
        offset += len(data)
    return out + b"".join(data for (_, _, _, data) in encoded)


def write_icon(path, draw, sizes=(32, 16)):
    """Writes an icon drawn by draw(size) -> rows: a 16-colour 32 x 32 image for the old
    displays, then a 32-bit image of every size in sizes."""
    images = [(draw(32), 4)] + [(draw(s), 32) for s in sizes]
    with open(path, "wb") as f:
        f.write(ico_bytes(images))


def bmp_bytes(rows, palette=None):
    """A .bmp file: 24-bit from (r, g, b) rows, or 4-bit when a 16-colour palette is
    given and the rows hold palette indexes."""
    w, h = len(rows[0]), len(rows)
    if palette is None:
        stride = ((w * 3 + 3) // 4) * 4
        data = bytearray()
        for row in reversed(rows):
            line = bytearray(b"".join(bytes((b, g, r)) for (r, g, b) in row))
            line += bytes(stride - len(line))
            data += line
        colours = b""
        bits = 24
    else:
        stride = ((w * 4 + 31) // 32) * 4
        data = bytearray()
        for row in reversed(rows):
            line = bytearray(stride)
            for x, v in enumerate(row):
                line[x // 2] |= v << (4 if x % 2 == 0 else 0)
            data += line
        colours = b"".join(bytes((b, g, r, 0)) for (r, g, b) in palette)
        bits = 4
    offset = 14 + 40 + len(colours)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bits, 0, len(data), 2835, 2835,
                       len(colours) // 4, 0)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    return header + info + colours + bytes(data)


def write_bmp(path, rows, palette=None):
    with open(path, "wb") as f:
        f.write(bmp_bytes(rows, palette))


def png_bytes(rows, palette):
    """A .png file of 16 colours: rows of palette indexes, top row first. Only the
    chunks every decoder reads (header, palette, data, end), so the same rows always
    give the same bytes."""
    import zlib
    w, h = len(rows[0]), len(rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = bytearray()
    for row in rows:
        raw.append(0)  # no filter: indexed pictures pack best unfiltered
        line = bytearray((w + 1) // 2)
        for x, v in enumerate(row):
            line[x // 2] |= v << (4 if x % 2 == 0 else 0)
        raw += line
    header = struct.pack(">IIBBBBB", w, h, 4, 3, 0, 0, 0)
    colours = b"".join(bytes(c) for c in palette)
    return packed_png(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", colours) +
                      chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def write_png(path, rows, palette):
    with open(path, "wb") as f:
        f.write(png_bytes(rows, palette))

#!/usr/bin/env python3
"""Packs pictures into a program: each BMP file as its size (4 bytes, little-endian)
followed by the file as a zlib stream, and a resource script that carries them as
RCDATA under their ids. The program unpacks them with core::UnpackPicture.

  pack_pictures.py OUT_DIR RC_FILE ID=BMP_FILE...

The same input gives the same bytes (fixed compression level, no dates).
"""
import os
import struct
import sys
import zlib


def main():
    out_dir, rc_file, pairs = sys.argv[1], sys.argv[2], sys.argv[3:]
    os.makedirs(out_dir, exist_ok=True)
    lines = ["// Made by tools/pack_pictures.py; the build makes it anew.", "LANGUAGE 0, 0", ""]
    for pair in pairs:
        number, source = pair.split("=", 1)
        with open(source, "rb") as f:
            data = f.read()
        if data[:2] != b"BM":
            sys.exit(f"{source} is not a BMP file")
        packed = os.path.join(out_dir, f"picture{int(number)}.bin")
        with open(packed, "wb") as f:
            f.write(struct.pack("<I", len(data)) + zlib.compress(data, 9))
        lines.append(f'{int(number)} RCDATA "{os.path.abspath(packed)}"')
    with open(rc_file, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()

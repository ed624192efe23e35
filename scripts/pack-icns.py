#!/usr/bin/env python3
"""Packs PNG images into a macOS icon file (.icns).

Usage: pack-icns.py OUTPUT TYPE=PNG...

An icon file is the magic "icns" and the file's length, then one element per image: its
four-letter type, its own length with this eight-byte header, and the PNG as it is. Every
length is a big-endian 32-bit count of bytes. The types name the image's size and scale
(icp4 16 px, ic11 16 pt at 2x, ..., ic10 512 pt at 2x); macOS reads PNG in all of them from
OS X 10.8 on.
"""
import struct
import sys

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def element(icon_type, png):
    if len(icon_type) != 4 or not png.startswith(PNG_SIGNATURE):
        sys.exit(f"pack-icns: {icon_type!r} needs a four-letter type and a PNG image")
    return icon_type.encode("ascii") + struct.pack(">I", 8 + len(png)) + png


def main(output, pairs):
    elements = []
    for pair in pairs:
        icon_type, _, path = pair.partition("=")
        with open(path, "rb") as image:
            elements.append(element(icon_type, image.read()))
    body = b"".join(elements)
    with open(output, "wb") as icns:
        icns.write(b"icns" + struct.pack(">I", 8 + len(body)) + body)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2:])

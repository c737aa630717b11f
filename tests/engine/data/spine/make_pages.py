#!/usr/bin/env python3
"""Writes the atlas pages of the skeleton test fixture (tiny.png, tiny2.png).

Each region of tiny.atlas is a block of one flat colour, so a test can tell regions apart by the
pixels under their texture coordinates. Run from this folder; needs only the standard library.
"""
import struct
import zlib


def png(path, width, height, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        f.write(chunk(b"IEND", b""))


def tiny(x, y):
    if y < 4 and x < 8:
        return (255, 0, 0, 255)  # "body": bounds 0,0,8,4
    if y < 4 and x < 12:
        return (0, 255, 0, 255)  # "head": bounds 8,0,4,4
    if y < 2:
        return (0, 0, 255, 255)  # "head-closed": 2 x 4, stored turned in 12,0 .. 16,2
    return (0, 0, 0, 0)


png("tiny.png", 16, 16, tiny)
png("tiny2.png", 8, 8, lambda x, y: (255, 255, 0, 255))  # "spark" on the second page

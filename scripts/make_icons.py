#!/usr/bin/env python3
"""Draws Tobrin's icons (a light cross on a projector-blue rounded square).

Standard library only: writes icons/Tobrin_128r.png and icons/Tobrin32.ico
(the .ico holds a 32x32 PNG, which every current Windows reads).
"""
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def pixel(x, y, n):
    """RGBA of one pixel of an n x n icon, sampled 4x4 for smooth edges."""
    acc = [0.0, 0.0, 0.0, 0.0]
    for sy in range(4):
        for sx in range(4):
            u = (x + (sx + 0.5) / 4) / n
            v = (y + (sy + 0.5) / 4) / n
            r, g, b, a = sample(u, v)
            acc[0] += r * a
            acc[1] += g * a
            acc[2] += b * a
            acc[3] += a
    a = acc[3] / 16
    if a == 0:
        return (0, 0, 0, 0)
    return tuple(int(round(c / acc[3])) for c in acc[:3]) + (int(round(a * 255)),)


def sample(u, v):
    # Rounded square background.
    radius = 0.18
    dx = max(abs(u - 0.5) - (0.5 - radius), 0)
    dy = max(abs(v - 0.5) - (0.5 - radius), 0)
    if dx * dx + dy * dy > radius * radius:
        return (0, 0, 0, 0)
    # Cross: vertical beam and a crossbar above the middle.
    in_vertical = abs(u - 0.5) < 0.075 and 0.14 < v < 0.86
    in_bar = abs(v - 0.36) < 0.07 and 0.26 < u < 0.74
    if in_vertical or in_bar:
        return (255, 236, 170, 1.0)
    # Projected light: a soft lighter band at the bottom.
    shade = 40 + int(50 * v)
    return (30, 60 + shade // 2, 110 + shade, 1.0)


def png(n):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y, n)) for x in range(n)) for y in range(n))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", n, n, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def ico(png_data, n):
    entry = struct.pack("<BBBBHHII", n % 256, n % 256, 0, 0, 1, 32, len(png_data), 6 + 16)
    return struct.pack("<HHH", 0, 1, 1) + entry + png_data


def main():
    out = os.path.join(ROOT, "icons")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "Tobrin_128r.png"), "wb") as f:
        f.write(png(128))
    with open(os.path.join(out, "Tobrin32.ico"), "wb") as f:
        f.write(ico(png(32), 32))


if __name__ == "__main__":
    main()

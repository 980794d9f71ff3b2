#!/usr/bin/env python3
"""Draws the application mark into resources/icons/: app.svg (64 x 64) and
app-256.png (256 x 256, RGBA, for a desktop entry or an installer; the
console draws its own window icon from app.svg). Standard library only.

The mark: a rounded square (corner radius 19.2 of 64) filled with a diagonal
gradient from #f97316 (top left) to #ff9d54 (bottom right), and on it a
smaller rounded square of 23.4 at (20.3, 20.3), corner radius 6.4, in #0a0d16.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "resources", "icons")

BRAND, BRAND_LIGHT, INK = (0xF9, 0x73, 0x16), (0xFF, 0x9D, 0x54), (0x0A, 0x0D, 0x16)
OUTER = (0.0, 0.0, 64.0, 19.2)   # x = y, size, radius
INNER = (20.3, 20.3, 23.4, 6.4)  # x, y, size, radius

SVG = """<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64" role="img" aria-label="Velmora">
  <defs>
    <linearGradient id="velmMark" x1="0" y1="0" x2="1" y2="1">
      <stop offset="0" stop-color="#f97316"/>
      <stop offset="1" stop-color="#ff9d54"/>
    </linearGradient>
  </defs>
  <rect width="64" height="64" rx="19.2" ry="19.2" fill="url(#velmMark)"/>
  <rect x="20.3" y="20.3" width="23.4" height="23.4" rx="6.4" ry="6.4" fill="#0a0d16"/>
</svg>
"""


def inside(px, py, x, y, size, r):
    """Whether the point lies in the rounded square."""
    if px < x or py < y or px > x + size or py > y + size:
        return False
    cx = min(max(px, x + r), x + size - r)
    cy = min(max(py, y + r), y + size - r)
    return (px - cx) ** 2 + (py - cy) ** 2 <= r * r


def render(pixels, samples=4):
    scale = 64.0 / pixels
    rows = []
    for j in range(pixels):
        row = bytearray([0])  # filter type: none
        for i in range(pixels):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sj in range(samples):
                for si in range(samples):
                    px = (i + (si + 0.5) / samples) * scale
                    py = (j + (sj + 0.5) / samples) * scale
                    if not inside(px, py, 0.0, 0.0, OUTER[2], OUTER[3]):
                        continue
                    if inside(px, py, *INNER):
                        colour = INK
                    else:
                        t = (px + py) / 128.0
                        colour = tuple(a + (b - a) * t for a, b in zip(BRAND, BRAND_LIGHT))
                    for k in range(3):
                        acc[k] += colour[k]
                    acc[3] += 1
            n = samples * samples
            if acc[3]:
                row += bytes([round(acc[0] / acc[3]), round(acc[1] / acc[3]),
                              round(acc[2] / acc[3]), round(255 * acc[3] / n)])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def png(pixels, data):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    header = struct.pack(">IIBBBBB", pixels, pixels, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(data, 9)) + chunk(b"IEND", b""))


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "app.svg"), "w") as f:
        f.write(SVG)
    with open(os.path.join(OUT, "app-256.png"), "wb") as f:
        f.write(png(256, render(256)))


if __name__ == "__main__":
    main()

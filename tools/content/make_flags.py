#!/usr/bin/env python3
"""Writes the players' flags, round badges of 96 x 96 pixels, to assets/Sprites/Flags/.

The home screen, the profile and the ranking draw them by the menu's flag list
(`list_County` in Scenes/Menu.json, in the order of FLAGS below: a save's
`Country` is an index into it, so new flags go at the end). Python standard
library only; run from the repository root and commit what it writes.
"""

import math
import os
import struct
import zlib

SIZE = 96
SAMPLES = 3  # per pixel and axis, for smooth edges
OUT = os.path.join("assets", "Sprites", "Flags")


def rgb(h):
    return (int(h[1:3], 16), int(h[3:5], 16), int(h[5:7], 16))


def stripes(colours, vertical=False, weights=None):
    weights = weights or [1] * len(colours)
    total = float(sum(weights))
    bounds = []
    acc = 0
    for w in weights:
        acc += w
        bounds.append(acc / total)

    def paint(x, y):
        t = x if vertical else y
        for bound, colour in zip(bounds, colours):
            if t < bound:
                return rgb(colour)
        return rgb(colours[-1])
    return paint


def star_inside(x, y, cx, cy, r, points=5, inner=0.382, turn=0.0):
    """Whether (x, y) is inside a star of `points` points, one pointing `turn` radians from straight up."""
    dx, dy = x - cx, cy - y  # y up
    dist = math.hypot(dx, dy)
    if dist > r:
        return False
    sector = 2 * math.pi / points
    theta = (math.atan2(dx, dy) - turn) % sector
    if theta > sector / 2:
        theta = sector - theta  # 0 towards a point, sector / 2 towards a notch
    tip = (r, 0.0)
    notch = (r * inner * math.cos(sector / 2), r * inner * math.sin(sector / 2))
    q = (dist * math.cos(theta), dist * math.sin(theta))
    ex, ey = notch[0] - tip[0], notch[1] - tip[1]

    def side(px, py):
        return ex * (py - tip[1]) - ey * (px - tip[0])
    return side(*q) * side(0.0, 0.0) >= 0


def layered(base, *overlays):
    def paint(x, y):
        colour = base(x, y)
        for test, over in overlays:
            if test(x, y):
                colour = rgb(over)
        return colour
    return paint


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def band(x0, x1, y0, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def star(cx, cy, r, turn=0.0):
    return lambda x, y: star_inside(x, y, cx, cy, r, turn=turn)


def diagonal(width):
    return lambda x, y: abs(x - y) < width or abs(x + y - 1) < width


def union_jack():
    blue = stripes(["#012169"])
    return layered(blue,
                   (diagonal(0.12), "#FFFFFF"), (diagonal(0.045), "#C8102E"),
                   (band(0.40, 0.60, 0, 1), "#FFFFFF"), (band(0, 1, 0.40, 0.60), "#FFFFFF"),
                   (band(0.44, 0.56, 0, 1), "#C8102E"), (band(0, 1, 0.44, 0.56), "#C8102E"))


def stars_and_stripes():
    base = stripes(["#B22234", "#FFFFFF"] * 6 + ["#B22234"])
    dots = []
    for row in range(5):
        for col in range(6 - row % 2):
            dots.append((0.06 + col * 0.075 + (row % 2) * 0.037, 0.06 + row * 0.1))
    return layered(base, (band(0, 0.48, 0, 0.54), "#3C3B6E"),
                   (lambda x, y: any((x - dx) ** 2 + (y - dy) ** 2 < 0.018 ** 2 for dx, dy in dots), "#FFFFFF"))


def nordic(back, cross, inner=None):
    overlays = [(band(0.30, 0.46, 0, 1), cross), (band(0, 1, 0.42, 0.58), cross)]
    if inner:
        overlays += [(band(0.34, 0.42, 0, 1), inner), (band(0, 1, 0.46, 0.54), inner)]
    return layered(stripes([back]), *overlays)


# The flag list, in the order the saves index it.
FLAGS = [
    ("cn", layered(stripes(["#DE2910"]), (star(0.27, 0.30, 0.15), "#FFDE00"),
                   (star(0.50, 0.13, 0.05, 0.4), "#FFDE00"), (star(0.58, 0.24, 0.05, 0.9), "#FFDE00"),
                   (star(0.58, 0.40, 0.05, 0.1), "#FFDE00"), (star(0.50, 0.51, 0.05, 0.5), "#FFDE00"))),
    ("us", stars_and_stripes()),
    ("gb", union_jack()),
    ("jp", layered(stripes(["#FFFFFF"]), (disc(0.5, 0.5, 0.24), "#BC002D"))),
    ("fr", stripes(["#0055A4", "#FFFFFF", "#EF4135"], vertical=True)),
    ("de", stripes(["#000000", "#DD0000", "#FFCE00"])),
    ("it", stripes(["#009246", "#FFFFFF", "#CE2B37"], vertical=True)),
    ("ru", stripes(["#FFFFFF", "#0039A6", "#D52B1E"])),
    ("br", layered(stripes(["#009C3B"]),
                   (lambda x, y: abs(x - 0.5) / 0.44 + abs(y - 0.5) / 0.30 <= 1, "#FFDF00"),
                   (disc(0.5, 0.5, 0.17), "#002776"))),
    ("in", layered(stripes(["#FF9933", "#FFFFFF", "#138808"]),
                   (lambda x, y: 0.07 ** 2 <= (x - 0.5) ** 2 + (y - 0.5) ** 2 <= 0.10 ** 2, "#000080"),
                   (disc(0.5, 0.5, 0.025), "#000080"))),
    ("es", stripes(["#AA151B", "#F1BF00", "#AA151B"], weights=[1, 2, 1])),
    ("se", nordic("#006AA7", "#FECC00")),
    ("ca", layered(stripes(["#FF0000", "#FFFFFF", "#FF0000"], vertical=True, weights=[1, 2, 1]),
                   (star(0.5, 0.52, 0.2, 0.0), "#FF0000"))),
    ("kr", layered(stripes(["#FFFFFF"]),
                   (lambda x, y: (x - 0.5) ** 2 + (y - 0.5) ** 2 <= 0.2 ** 2 and y < 0.5, "#CD2E3A"),
                   (lambda x, y: (x - 0.5) ** 2 + (y - 0.5) ** 2 <= 0.2 ** 2 and y >= 0.5, "#0047A0"))),
    ("no", nordic("#BA0C2F", "#FFFFFF", "#00205B")),
    ("au", layered(stripes(["#012169"]), (star(0.30, 0.72, 0.13, 0.0), "#FFFFFF"),
                   (star(0.72, 0.30, 0.07), "#FFFFFF"), (star(0.80, 0.62, 0.07), "#FFFFFF"),
                   (star(0.62, 0.80, 0.07), "#FFFFFF"))),
]


def render(paint):
    """RGBA rows of a round badge: the flag inside a circle with a thin dark rim."""
    rows = []
    step = 1.0 / (SIZE * SAMPLES)
    for py in range(SIZE):
        row = bytearray()
        for px in range(SIZE):
            r = g = b = a = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px * SAMPLES + sx + 0.5) * step
                    y = (py * SAMPLES + sy + 0.5) * step
                    d = math.hypot(x - 0.5, y - 0.5)
                    if d > 0.5:
                        continue
                    colour = (20, 40, 60) if d > 0.47 else paint(x, y)
                    r += colour[0]
                    g += colour[1]
                    b += colour[2]
                    a += 1
            n = SAMPLES * SAMPLES
            if a > 0:
                row += bytes((int(r / a), int(g / a), int(b / a), int(255 * a / n)))
            else:
                row += b"\x00\x00\x00\x00"
        rows.append(bytes(row))
    return rows


def write_png(path, rows):
    raw = b"".join(b"\x00" + row for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)


def main():
    os.makedirs(OUT, exist_ok=True)
    for code, paint in FLAGS:
        write_png(os.path.join(OUT, code + ".png"), render(paint))
    print("list_County:", [f"Sprites/Flags/{code}" for code, _ in FLAGS])


if __name__ == "__main__":
    main()

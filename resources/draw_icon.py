#!/usr/bin/env python3
"""Draws the program's cog-wheel and writes it as Windows icon files.

draw_icon.py MAIN.ico LOWCOLOUR.ico [PREVIEW.png]
  MAIN.ico: 16, 20, 24, 32, 40, 48 and 64 pixels in 32-bit colour with alpha, 256 pixels as PNG, and
  16-colour forms at 16 and 32 pixels for screens of fewer colours.
  LOWCOLOUR.ico: the 16-colour forms alone, the icon the host form shows on such screens.
  PREVIEW.png: the 32-pixel cog, for looking at.
"""
import math
import struct
import sys
import zlib

TEETH = 8
# Radii as fractions of half the icon's side.
OUTER = 0.96      # tips of the teeth
ROOT = 0.74       # between the teeth
HOLE = 0.30       # the axle hole
RIM = 0.09        # the dark rim drawn along every edge

BODY_LIGHT = (150, 178, 214)
BODY_DARK = (52, 88, 140)
RIM_COLOUR = (24, 40, 70)

# The 16 colours of the standard VGA palette.
VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
       (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255), (255, 0, 255),
       (0, 255, 255), (255, 255, 255)]


def tooth_radius(angle):
    """The cog's outline: flat-topped teeth with sloped flanks, half of every pitch a tooth."""
    pitch = 2 * math.pi / TEETH
    phase = (angle % pitch) / pitch  # 0..1 across one tooth and one gap
    flank = 0.10
    if phase < 0.40:
        return OUTER
    if phase < 0.40 + flank:
        return OUTER - (OUTER - ROOT) * (phase - 0.40) / flank
    if phase < 0.90:
        return ROOT
    return ROOT + (OUTER - ROOT) * (phase - 0.90) / flank


def sample(x, y):
    """Colour and coverage (0 or 1) of one point, x and y in -1..1."""
    r = math.hypot(x, y)
    if r < HOLE or r > 1.0:
        return None
    edge = tooth_radius(math.atan2(y, x) + math.pi / TEETH * 0.25)
    if r > edge:
        return None
    rim = max(RIM, 1.6 / 32)  # no thinner than about a pixel and a half at 16 pixels
    if r > edge - rim or r < HOLE + rim:
        return RIM_COLOUR
    # Light from the top left.
    t = min(max((x + y) * 0.5 + 0.5, 0.0), 1.0)
    return tuple(int(BODY_LIGHT[i] + (BODY_DARK[i] - BODY_LIGHT[i]) * t) for i in range(3))


def render(size):
    """Rows of (r, g, b, a), top row first, anti-aliased by sampling each pixel on a grid."""
    grid = 4 if size <= 64 else 3
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            total = [0, 0, 0]
            hits = 0
            for sy in range(grid):
                for sx in range(grid):
                    x = ((px + (sx + 0.5) / grid) / size) * 2 - 1
                    y = ((py + (sy + 0.5) / grid) / size) * 2 - 1
                    colour = sample(x, y)
                    if colour:
                        hits += 1
                        for i in range(3):
                            total[i] += colour[i]
            if hits:
                row.append(tuple(total[i] // hits for i in range(3)) + (255 * hits // (grid * grid),))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def and_mask(rows, opaque):
    """The 1-bit mask of an icon image, bottom row first, rows padded to 32 bits: 1 where transparent."""
    size = len(rows)
    stride = (size + 31) // 32 * 4
    out = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for x, pixel in enumerate(row):
            if not opaque(pixel):
                line[x // 8] |= 0x80 >> (x % 8)
        out += line
    return bytes(out)


def bitmap_header(size, bits, colours):
    return struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0, 0, 0, 0, colours, 0)


def dib_32(rows):
    size = len(rows)
    pixels = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            pixels += bytes((b, g, r, a))
    return bitmap_header(size, 32, 0) + bytes(pixels) + and_mask(rows, lambda p: p[3] > 0)


def nearest_vga(pixel):
    return min(range(16), key=lambda i: sum((VGA[i][c] - pixel[c]) ** 2 for c in range(3)))


def dib_4(rows):
    size = len(rows)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in VGA)
    stride = (size * 4 + 31) // 32 * 4
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for x, pixel in enumerate(row):
            index = nearest_vga(pixel) if pixel[3] >= 128 else 0
            line[x // 2] |= index << (4 if x % 2 == 0 else 0)
        pixels += line
    return bitmap_header(size, 4, 16) + palette + bytes(pixels) + and_mask(rows, lambda p: p[3] >= 128)


def png(rows):
    size = len(rows)
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def icon_file(images):
    """images: (size, bits, colour count, bytes) each."""
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, bits, colours, data in images:
        side = 0 if size >= 256 else size
        out += struct.pack("<BBBBHHII", side, side, colours, 0, 1, bits, len(data), offset)
        offset += len(data)
    return out + b"".join(image[3] for image in images)


def main(argv):
    if len(argv) not in (3, 4):
        sys.stderr.write(__doc__)
        return 2
    drawn = {size: render(size) for size in (16, 20, 24, 32, 40, 48, 64, 256)}
    low = [(size, 4, 16, dib_4(drawn[size])) for size in (16, 32)]
    full = [(size, 32, 0, dib_32(drawn[size])) for size in (16, 20, 24, 32, 40, 48, 64)]
    full.append((256, 32, 0, png(drawn[256])))
    with open(argv[1], "wb") as f:
        f.write(icon_file(full + low))
    with open(argv[2], "wb") as f:
        f.write(icon_file(low))
    if len(argv) == 4:
        with open(argv[3], "wb") as f:
            f.write(png(drawn[32]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

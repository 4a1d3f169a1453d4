#!/usr/bin/env python3
"""Writes tessil.ico: one 32x32 image in 16 colours (4 bits a pixel), a page copied onto a smaller page."""
import struct
import sys

# The 16 colours of the standard VGA palette, as (red, green, blue).
PALETTE = [(0, 0, 0), (0, 0, 128), (0, 128, 0), (0, 128, 128), (128, 0, 0), (128, 0, 128), (128, 128, 0),
           (192, 192, 192), (128, 128, 128), (0, 0, 255), (0, 255, 0), (0, 255, 255), (255, 0, 0),
           (255, 0, 255), (255, 255, 0), (255, 255, 255)]
BLACK, MAROON, GREY, CYAN, RED, WHITE = 0, 4, 8, 11, 12, 15
SIZE = 32


def picture():
    """Rows top to bottom; None is transparent."""
    px = [[None] * SIZE for _ in range(SIZE)]

    def page(left, top, width, height, fill):
        for y in range(top, top + height):
            for x in range(left, left + width):
                edge = y in (top, top + height - 1) or x in (left, left + width - 1)
                px[y][x] = BLACK if edge else fill
        for y in range(top + 3, top + height - 3, 3):  # lines of text
            for x in range(left + 3, left + width - 3):
                px[y][x] = GREY if fill == WHITE else MAROON

    page(2, 2, 18, 24, WHITE)
    page(14, 12, 14, 18, CYAN)
    for i in range(5):  # an arrow from the big page to the small one
        px[8 + i][22 + i] = RED
        px[8 + i][23 + i] = RED
    px[12][25] = px[12][26] = px[11][26] = RED
    return px


def ico(px):
    xor = b""
    and_mask = b""
    for row in reversed(px):  # bitmaps are stored bottom-up
        nibbles = [0 if c is None else c for c in row]
        xor += bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, SIZE, 2))
        bits = 0
        for x, c in enumerate(row):
            if c is None:
                bits |= 1 << (SIZE - 1 - x)
        and_mask += struct.pack(">I", bits)
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0, len(xor) + len(and_mask), 0, 0, 16, 0)
    image = header + palette + xor + and_mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 22)
    return directory + image


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "tessil.ico"
    with open(out, "wb") as f:
        f.write(ico(picture()))

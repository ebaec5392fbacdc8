"""The app's icon, drawn here rather than kept as an image: the task of the program in a picture.
A line g, a point R above it, and the perpendicular from R down to its foot F on g, with the mark
of the right angle, light on the page's dark grey. Everything lies within the middle 80 % of the
square, so that the same picture serves where a system cuts it to a circle ("maskable").

    icon_png(size) -> the bytes of a size x size PNG
"""
import math
import struct
import zlib

BACKGROUND = (0x1E, 0x1E, 0x1E)
LINE = (0xE6, 0xE6, 0xE6)    # the line g
ACCENT = (0xFF, 0xB7, 0x4D)  # the perpendicular, its right angle, R and F


def _shapes():
    """The picture in coordinates from 0 to 1, as (kind, points, half width, colour), drawn in
    turn: "segment" from one point to the other, "disc" around one point."""
    a, b = (0.14, 0.74), (0.86, 0.52)  # g, across the square, rising a little
    r = (0.40, 0.24)
    dx, dy = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    t = (r[0] - a[0]) * ux + (r[1] - a[1]) * uy
    f = (a[0] + t * ux, a[1] + t * uy)
    nx, ny = r[0] - f[0], r[1] - f[1]
    nl = math.hypot(nx, ny)
    nx, ny = nx / nl, ny / nl
    mark = 0.10  # the side of the right angle's square
    corner_u = (f[0] + mark * ux, f[1] + mark * uy)
    corner_n = (f[0] + mark * nx, f[1] + mark * ny)
    corner = (corner_u[0] + mark * nx, corner_u[1] + mark * ny)
    return [
        ("segment", (a, b), 0.022, LINE),
        ("segment", (corner_u, corner), 0.014, ACCENT),
        ("segment", (corner_n, corner), 0.014, ACCENT),
        ("segment", (r, f), 0.022, ACCENT),
        ("disc", (r,), 0.050, ACCENT),
        ("disc", (f,), 0.032, ACCENT),
    ]


def _distance(kind, points, x, y):
    if kind == "disc":
        return math.hypot(x - points[0][0], y - points[0][1])
    (x0, y0), (x1, y1) = points
    dx, dy = x1 - x0, y1 - y0
    t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - x0 - t * dx, y - y0 - t * dy)


def _pixels(size):
    """Rows of RGB triples. Each shape covers a pixel by how far the pixel's middle lies inside
    its edge (half a pixel either way), which smooths the edges."""
    rows = [[BACKGROUND] * size for _ in range(size)]
    for kind, points, half, colour in _shapes():
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        # Only the pixels near the shape.
        left, right = max(int((min(xs) - half) * size) - 1, 0), min(int((max(xs) + half) * size) + 2, size)
        top, bottom = max(int((min(ys) - half) * size) - 1, 0), min(int((max(ys) + half) * size) + 2, size)
        for row in range(top, bottom):
            for column in range(left, right):
                inside = half * size + 0.5 - _distance(kind, points, (column + 0.5) / size, (row + 0.5) / size) * size
                cover = max(0.0, min(1.0, inside))
                if cover > 0:
                    old = rows[row][column]
                    rows[row][column] = tuple(round(o + (c - o) * cover) for o, c in zip(old, colour))
    return rows


def _chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def icon_png(size):
    """The icon as a PNG of size x size pixels: 8-bit RGB, each row unfiltered."""
    raw = b"".join(b"\0" + bytes(channel for pixel in row for channel in pixel) for row in _pixels(size))
    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(raw, 9))
            + _chunk(b"IEND", b""))

#!/usr/bin/env python3
"""Contrast of the run's counters and keys against what lies behind them, read from screenshots.

    tools/screens/contrast.py SHOT.png UI.json [PATH ...]

UI.json is the `dump-ui` of the same frame. For each UI path (by default the score, the pause key,
the boomerang counts and the health number) it takes the pixels of the element's rect, sorts them by
relative luminance (WCAG 2) and reports (L95 + 0.05) / (L5 + 0.05): the ink against its ground.
Only the standard library: the PNG is decoded here (8-bit RGB or RGBA, as the game writes them)."""
import json
import struct
import sys
import zlib

DEFAULT = ["PlayCanvas/Score", "PlayCanvas/Pause", "PlayCanvas/boomerang_right/count",
           "PlayCanvas/boomerang_left/count", "PlayCanvas/Health/HealthBar/HP"]


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "8-bit RGB or RGBA only"
            bpp = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, bpp, rows


def luminance(r, g, b):
    def lin(c):
        c /= 255.0
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b)


def contrast(shot, rect):
    w, h, bpp, rows = shot
    x0, y0 = max(0, int(rect["x"])), max(0, int(rect["y"]))
    x1, y1 = min(w, int(rect["x"] + rect["w"])), min(h, int(rect["y"] + rect["h"]))
    lums = sorted(luminance(*rows[y][x * bpp:x * bpp + 3]) for y in range(y0, y1) for x in range(x0, x1))
    if not lums:
        return None
    lo, hi = lums[len(lums) * 5 // 100], lums[len(lums) * 95 // 100]
    return (hi + 0.05) / (lo + 0.05)


def main():
    shot = read_png(sys.argv[1])
    ui = {e["path"]: e for e in json.load(open(sys.argv[2]))["ui"]}
    for path in sys.argv[3:] or DEFAULT:
        if path in ui:
            c = contrast(shot, ui[path])
            print("%-40s %s" % (path, "%.1f:1" % c if c else "empty"))


if __name__ == "__main__":
    main()

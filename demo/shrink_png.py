#!/usr/bin/env python3
"""Writes a smaller copy of a screenshot for the README: each FACTOR x FACTOR
block of pixels averaged into one, RGB, 8 bits a channel.

Only the PNGs the game writes are read (8-bit RGB or RGBA, not interlaced);
python3's own zlib does the work, so the README's pictures need no image tool.

Usage: shrink_png.py IN.png OUT.png [FACTOR]
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s is not a PNG" % path)
    pos, idat, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("%s: only 8-bit RGB or RGBA PNGs without interlacing are read" % path)
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(idat))
    stride = width * bpp
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(bpp, stride):
                row[i] = (row[i] + row[i - bpp]) & 255
        elif kind == 2:
            row = bytearray((a + b) & 255 for a, b in zip(row, previous))
        elif kind == 3:
            for i in range(stride):
                left = row[i - bpp] if i >= bpp else 0
                row[i] = (row[i] + ((left + previous[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = row[i - bpp] if i >= bpp else 0
                b = previous[i]
                c = previous[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(row)
        previous = row
    return width, height, bpp, rows


def shrink(width, height, bpp, rows, factor):
    out_w, out_h = width // factor, height // factor
    area = factor * factor
    out = []
    for oy in range(out_h):
        sums = [0] * (out_w * 3)
        for row in rows[oy * factor:(oy + 1) * factor]:
            for ox in range(out_w):
                base = ox * factor * bpp
                for c in range(3):
                    sums[ox * 3 + c] += sum(row[base + c:base + factor * bpp:bpp])
        out.append(bytes((s + area // 2) // area for s in sums))
    return out_w, out_h, out


def write_png(path, width, height, rows):
    # Each row filtered by "up", which suits the screens' smooth gradients.
    body, previous = bytearray(), bytes(width * 3)
    for row in rows:
        body.append(2)
        body.extend((a - b) & 255 for a, b in zip(row, previous))
        previous = row

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(body), 9)))
        f.write(chunk(b"IEND", b""))


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__.strip().split("\n")[-1], file=sys.stderr)
        return 2
    factor = int(sys.argv[3]) if len(sys.argv) == 4 else 4
    width, height, bpp, rows = read_png(sys.argv[1])
    write_png(sys.argv[2], *shrink(width, height, bpp, rows, factor))
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Rasterises each metafile named on the command line with LibreOffice (an independent reader)
into <name>-<ext>.png: the picture as LibreOffice draws it on an A4 page of 1588 x 2246 pixels,
cut to the picture (the part of the page that is not white; every picture here fills its frame
with a colour)."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib


def read_png(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n'
    pos, idat, w, h, ctype = 8, b'', 0, 0, 0
    while pos < len(data):
        n, t = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if t == b'IHDR':
            w, h, depth, ctype, _, _, interlace = struct.unpack('>IIBBBBB', body)
            assert depth == 8 and interlace == 0 and ctype in (2, 6)
        elif t == b'IDAT':
            idat += body
        pos += 12 + n
    bpp = 4 if ctype == 6 else 3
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


def write_png(path, w, h, rows):
    raw = b''.join(b'\0' + r for r in rows)

    def chunk(t, d):
        return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(png)


def reference(metafile):
    tmp = tempfile.mkdtemp()
    shutil.copy(metafile, tmp)
    options = 'png:draw_png_Export:{"PixelWidth":{"type":"long","value":"1588"},' \
              '"PixelHeight":{"type":"long","value":"2246"}}'
    subprocess.run(['soffice', '--headless', '--convert-to', options, '--outdir', tmp,
                    os.path.join(tmp, os.path.basename(metafile))], check=True, capture_output=True)
    w, h, bpp, rows = read_png(os.path.join(tmp, os.path.splitext(os.path.basename(metafile))[0] + '.png'))
    shutil.rmtree(tmp)
    # The page around the picture is pure white.
    xs, ys = [], []
    for y, r in enumerate(rows):
        rgb = b''.join(r[i:i + 3] for i in range(0, len(r), bpp)) if bpp == 4 else r
        left = len(rgb) - len(rgb.lstrip(b'\xff'))
        if left == len(rgb):
            continue
        right = len(rgb.rstrip(b'\xff'))
        xs += [left // 3, (right - 1) // 3]
        ys.append(y)
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    out = [b''.join(r[x * bpp:x * bpp + 3] for x in range(x0, x1 + 1)) for r in rows[y0:y1 + 1]]
    name, ext = os.path.splitext(metafile)
    write_png('%s-%s.png' % (name, ext[1:]), x1 - x0 + 1, y1 - y0 + 1, out)


for f in sys.argv[1:]:
    reference(f)

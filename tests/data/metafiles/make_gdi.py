#!/usr/bin/env python3
"""Writes gdi.wmf, gdi.emf and plus.emf: metafiles that use the records drawing programs write
by hand (shapes, arcs, hatches, dashes, aligned and turned text, saved states, clipping, a
palette bitmap, paths, a world transform, EMF+ drawing). Run in this folder; the reference
pictures come from LibreOffice (README)."""
import math
import struct


def colorref(r, g, b):
    return r | (g << 8) | (b << 16)


# --- WMF: records of 16-bit words, parameters in reverse order
def wrec(fn, *words, raw=b''):
    body = struct.pack('<%dh' % len(words), *words) + raw
    if len(body) % 2:
        body += b'\0'
    return struct.pack('<IH', 3 + len(body) // 2, fn) + body


def wcolor(fn, c):
    return wrec(fn, raw=struct.pack('<I', c))


def wpen(style, width, c):
    return wrec(0x2FA, style, width, 0, raw=struct.pack('<I', c))


def wbrush(style, c, hatch=0):
    return wrec(0x2FC, style, raw=struct.pack('<IH', c, hatch))


def wfont(height, esc=0, weight=400, italic=0, face=b'Liberation Sans'):
    raw = struct.pack('<hhhhhBBBBBBBB', height, 0, esc, esc, weight, italic, 0, 0, 0, 0, 0, 0, 0) + face + b'\0'
    return wrec(0x2FB, raw=raw)


def wtext(x, y, s):
    raw = struct.pack('<h', len(s)) + s + (b'\0' if len(s) % 2 else b'') + struct.pack('<hh', y, x)
    return wrec(0x521, raw=raw)


def wpoly(fn, pts):
    return wrec(fn, len(pts), *[v for p in pts for v in p])


def dib8(w, h, palette, pixels):
    """A bottom-up 8-bit DIB: header, colour table, rows padded to 4 bytes."""
    head = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 8, 0, 0, 0, 0, len(palette), 0)
    table = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in palette)
    stride = (w + 3) // 4 * 4
    rows = b''
    for y in reversed(range(h)):
        row = bytes(pixels[y * w:(y + 1) * w])
        rows += row + b'\0' * (stride - w)
    return head + table + rows


def wmf_file(records, bbox, inch, nobj):
    body = b''.join(records) + wrec(0)
    maxrec = max(struct.unpack('<I', r[:4])[0] for r in records)
    hdr = struct.pack('<HHHIHIH', 1, 9, 0x300, (18 + len(body)) // 2, nobj, maxrec, 0)
    p = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, *bbox, inch, 0)
    cs = 0
    for i in range(10):
        cs ^= struct.unpack('<H', p[2 * i:2 * i + 2])[0]
    return p + struct.pack('<H', cs) + hdr + body


PALETTE = [(200, 30, 30), (30, 160, 40), (30, 60, 200), (240, 200, 20)]
CHECKER = [((x // 32) + 2 * (y // 32)) for y in range(64) for x in range(64)]


def make_wmf():
    r = []
    o = 0
    r += [wrec(0x103, 8), wrec(0x20B, 0, 0), wrec(0x20C, 2000, 4000), wrec(0x102, 1)]
    # Object slots: 0 background brush, 1 null pen
    r += [wbrush(0, colorref(0xDD, 0xEE, 0xFF)), wpen(5, 0, 0), wrec(0x12D, 0), wrec(0x12D, 1)]
    r += [wrec(0x41B, 2000, 4000, 0, 0)]
    # 2 thick black pen, 3 yellow brush: a rectangle
    r += [wpen(0, 30, colorref(0, 0, 0)), wbrush(0, colorref(250, 220, 40)), wrec(0x12D, 2), wrec(0x12D, 3)]
    r += [wrec(0x41B, 700, 900, 100, 100)]
    # 4 blue pen, 5 green brush: a rounded rectangle
    r += [wpen(0, 12, colorref(20, 40, 200)), wbrush(0, colorref(40, 170, 60)), wrec(0x12D, 4), wrec(0x12D, 5)]
    r += [wrec(0x61C, 250, 250, 700, 1800, 100, 1000)]
    # 6 red brush: an ellipse (blue pen)
    r += [wbrush(0, colorref(210, 30, 30)), wrec(0x12D, 6)]
    r += [wrec(0x418, 700, 2700, 100, 1900)]
    # 7 orange brush: a pie from 3 o'clock to 12 o'clock, counter-clockwise
    r += [wbrush(0, colorref(250, 140, 20)), wrec(0x12D, 7)]
    r += [wrec(0x81A, 100, 3350, 400, 3900, 700, 3900, 100, 2800)]
    # A chord and an arc below it
    r += [wrec(0x830, 1000, 2800, 1000, 3900, 1300, 3900, 800, 2800)]
    r += [wrec(0x12D, 2), wrec(0x817, 1450, 3900, 1450, 2800, 1900, 3900, 1000, 2800)]
    # 8 purple brush painted by a pattern block transfer
    r += [wbrush(0, colorref(120, 0, 120)), wrec(0x12D, 8), wrec(0x12D, 1)]
    r += [wrec(0x61D, 0x0021, 0x00F0, 500, 800, 800, 100)]
    # 9 dashed cosmetic pen: a zigzag
    r += [wpen(1, 0, colorref(0, 0, 0)), wrec(0x12D, 9)]
    r += [wpoly(0x325, [(100, 1400), (300, 1900), (500, 1400), (700, 1900), (900, 1400)])]
    # A square with a square hole (alternate filling), green brush, black pen
    r += [wrec(0x12D, 5), wrec(0x12D, 2)]
    pts = [(1000, 800), (1800, 800), (1800, 1400), (1000, 1400), (1200, 950), (1600, 950), (1600, 1250), (1200, 1250)]
    r += [wrec(0x538, 2, 4, 4, *[v for p in pts for v in p])]
    # Clipping: an ellipse cut by a rectangle, inside a saved state
    r += [wrec(0x1E), wrec(0x416, 1400, 2700, 800, 1900), wrec(0x12D, 6), wrec(0x418, 1600, 2900, 700, 1700), wrec(0x127, -1)]
    # Texts: 10 font, right-aligned at the top, centred on the baseline after nested saves
    r += [wfont(-150, weight=700), wrec(0x12D, 10), wcolor(0x209, colorref(20, 20, 120))]
    r += [wrec(0x12E, 2), wtext(3900, 1500, b'Right')]
    r += [wrec(0x12E, 6 | 24), wrec(0x1E), wrec(0x1E), wrec(0x127, -1), wcolor(0x209, colorref(0, 100, 100)),
          wtext(2300, 1850, b'Centre')]
    r += [wrec(0x127, -1)]
    # 11 font turned a quarter: text going up, opaque background
    r += [wfont(-120, esc=900), wrec(0x12D, 11), wrec(0x12E, 24), wrec(0x102, 2), wcolor(0x209, colorref(110, 60, 0)),
          wcolor(0x201, colorref(255, 255, 255)), wtext(2000, 1900, b'Up')]
    r += [wrec(0x102, 1)]
    # A palette bitmap stretched from 4 x 4 pixels
    bits = dib8(64, 64, PALETTE, CHECKER)
    r += [wrec(0xF43, 0x0020, 0x00CC, 0, 64, 64, 0, 0, 300, 300, 1600, 3500, raw=bits)]
    return wmf_file(r, (0, 0, 4000, 2000), 1000, 12)


# --- EMF: records of 32-bit sizes
def erec(t, data=b''):
    if len(data) % 4:
        data += b'\0' * (4 - len(data) % 4)
    return struct.pack('<II', t, 8 + len(data)) + data


def rectl(l, t, r, b):
    return struct.pack('<iiii', l, t, r, b)


def epen(ih, style, width, c):
    return erec(38, struct.pack('<IIiiI', ih, style, width, 0, c))


def ebrush(ih, style, c, hatch=0):
    return erec(39, struct.pack('<IIII', ih, style, c, hatch))


def eselect(ih):
    return erec(37, struct.pack('<I', ih))


def efont(ih, height, esc=0, weight=400, face='Liberation Sans'):
    name = face.encode('utf-16-le').ljust(64, b'\0')
    lf = struct.pack('<iiiiiBBBBBBBB', height, 0, esc, esc, weight, 0, 0, 0, 0, 0, 0, 0, 0) + name
    # The full-name, style and the rest of a LOGFONT_PANOSE, left empty
    return erec(82, struct.pack('<I', ih) + lf + b'\0' * (128 + 64 + 4 * 4 + 4 + 4 + 10 + 2))


def etext(x, y, s, dx=None, options=0x100):
    """ExtTextOutW with the string and advances after the fixed part."""
    n = len(s)
    fixed = 8 + 16 + 4 + 4 + 4 + (8 + 4 + 4 + 4 + 4)
    off_string = fixed
    string = s.encode('utf-16-le')
    string += b'\0' * (-len(string) % 4)
    off_dx = off_string + len(string)
    dxs = struct.pack('<%di' % n, *(dx or [0] * n)) if dx else b''
    data = rectl(0, 0, -1, -1) + struct.pack('<Iff', 1, 0, 0)
    data += struct.pack('<iiIII', x, y, n, off_string, options) + struct.pack('<I', off_dx if dx else 0)
    return erec(84, data + string + dxs)


def emf_file(records, frame_01mm, device_px, device_mm, nhandles):
    body = b''.join(records) + erec(14, struct.pack('<III', 0, 16, 20))
    nbytes = 108 + len(body)
    header = struct.pack('<II', 1, 108) + rectl(0, 0, device_px[0] - 1, device_px[1] - 1)
    header += rectl(0, 0, frame_01mm[0] - 1, frame_01mm[1] - 1)
    header += struct.pack('<IIIIHHIIIiiiiIIIii', 0x464D4520, 0x10000, nbytes, len(records) + 2, nhandles, 0, 0, 0, 0,
                          device_px[0], device_px[1], device_mm[0], device_mm[1], 0, 0, 0,
                          device_mm[0] * 1000, device_mm[1] * 1000)
    return header + body


def make_emf():
    # A reference device of 1000 x 500 pixels on 100 x 50 mm; the picture fills it.
    r = []
    r += [erec(17, struct.pack('<I', 8)), erec(9, struct.pack('<ii', 4000, 2000)), erec(11, struct.pack('<ii', 1000, 500)),
          erec(18, struct.pack('<I', 1))]
    r += [ebrush(1, 0, colorref(0xFF, 0xF0, 0xD0)), eselect(1), eselect(0x80000008), erec(43, rectl(0, 0, 4000, 2000))]
    # A closed path of a line and two curves, filled and stroked
    r += [epen(2, 0, 25, colorref(90, 20, 20)), ebrush(3, 0, colorref(230, 120, 60)), eselect(2), eselect(3)]
    r += [erec(59), erec(27, struct.pack('<ii', 200, 900)), erec(54, struct.pack('<ii', 200, 300)),
          erec(5, rectl(0, 0, 0, 0) + struct.pack('<I', 6) +
               struct.pack('<12i', 500, 0, 900, 200, 900, 500, 900, 800, 600, 900, 400, 900)),
          erec(61), erec(60), erec(63, rectl(0, 0, 0, 0))]
    # A rotated rectangle through the world transform, around (2000, 500)
    a = math.radians(30)
    xf = struct.pack('<6f', math.cos(a), math.sin(a), -math.sin(a), math.cos(a), 2000, 500)
    r += [erec(33), erec(35, xf), ebrush(4, 0, colorref(60, 120, 220)), eselect(4),
          erec(43, rectl(-400, -200, 400, 200)), erec(34, struct.pack('<i', -1))]
    # A dash-dot geometric pen with flat caps (extended pen)
    elp = struct.pack('<IIIII', 5, 0, 0, 0, 0) + struct.pack('<IIIIII', 0x10000 | 0x200 | 3, 30, 0, colorref(0, 90, 0), 0, 0)
    r += [erec(95, elp), eselect(5), erec(27, struct.pack('<ii', 3000, 150)), erec(54, struct.pack('<ii', 3900, 950))]
    # Text with advances, centred at the bottom, then a turned one
    r += [efont(6, -160, weight=700), eselect(6), erec(24, struct.pack('<I', colorref(30, 30, 140))),
          erec(22, struct.pack('<I', 6 | 8))]
    r += [etext(2000, 1900, 'Metafile', dx=[95, 85, 55, 85, 60, 45, 40, 85])]
    r += [efont(7, -120, esc=450), eselect(7), erec(22, struct.pack('<I', 24)),
          erec(24, struct.pack('<I', colorref(128, 0, 128))), etext(300, 1800, 'Tilted', dx=[73, 27, 27, 33, 67, 67])]
    # An ellipse clipped to a rectangle
    r += [erec(33), erec(30, rectl(3000, 1200, 3500, 1700)), eselect(3), eselect(0x80000008),
          erec(42, rectl(2900, 1100, 3800, 1800)), erec(34, struct.pack('<i', -1))]
    # StretchDIBits of the palette bitmap
    bits = dib8(64, 64, PALETTE, CHECKER)
    info_len = 40 + 4 * len(PALETTE)
    fixed = 80
    data = rectl(0, 0, 0, 0) + struct.pack('<iiiiiiIIIIIIii', 3500, 1100, 0, 0, 64, 64, fixed, info_len, fixed + info_len,
                                           len(bits) - info_len, 0, 0x00CC0020, 400, 400)
    r += [erec(81, data + bits)]
    return emf_file(r, (10000, 5000), (1000, 500), (100, 50), 8)


# --- EMF+ only: GDI+ records inside comments
def prec(t, flags, data=b''):
    if len(data) % 4:
        data += b'\0' * (4 - len(data) % 4)
    return struct.pack('<HHII', t, flags, 12 + len(data), len(data)) + data


def plus_comment(*records):
    data = b'EMF+' + b''.join(records)
    return erec(70, struct.pack('<I', len(data)) + data)


def argb(a, r, g, b):
    return (a << 24) | (r << 16) | (g << 8) | b


VERSION = 0xDBC01002


def make_plus():
    objects = []
    # 0 solid brush, 1 pen 8 units wide (its own solid brush), 2 path, 3 font, 4 string format
    objects.append(prec(0x4008, (1 << 8) | 0, struct.pack('<III', VERSION, 0, argb(255, 40, 120, 200))))
    pen = struct.pack('<IIIIf', VERSION, 0, 0, 0, 8.0) + struct.pack('<III', VERSION, 0, argb(255, 160, 20, 20))
    objects.append(prec(0x4008, (2 << 8) | 1, pen))
    pts = [(50, 250), (50, 150), (150, 50), (250, 150), (250, 250)]
    types = bytes([0, 1, 3, 3, 3 | 0x80])
    path = struct.pack('<III', VERSION, len(pts), 0) + b''.join(struct.pack('<ff', *p) for p in pts) + types
    objects.append(prec(0x4008, (3 << 8) | 2, path))
    name = 'Liberation Sans'
    font = struct.pack('<IfIiII', VERSION, 36.0, 2, 1, 0, len(name)) + name.encode('utf-16-le')
    objects.append(prec(0x4008, (6 << 8) | 3, font))
    fmt = struct.pack('<IIIIIIIfIIfffiI', VERSION, 0, 0, 1, 0, 0, 0, 0.0, 0, 0, 0.0, 0.0, 0.0, 0, 0)
    objects.append(prec(0x4008, (7 << 8) | 4, fmt))
    draw = []
    draw.append(prec(0x400A, 0x8000, struct.pack('<II', argb(255, 240, 250, 230), 1) + struct.pack('<4f', 0, 0, 600, 300)))
    draw.append(prec(0x400A, 0x8000, struct.pack('<II', argb(255, 250, 210, 40), 1) + struct.pack('<4f', 260, 40, 140, 120)))
    draw.append(prec(0x4014, 0x8000 | 2, struct.pack('<I', argb(255, 60, 180, 90))))
    draw.append(prec(0x4015, 2, struct.pack('<I', 1)))
    draw.append(prec(0x400F, 1, struct.pack('<4f', 430, 40, 150, 120)))
    draw.append(prec(0x4010, 0, struct.pack('<Iff', 0, 0.0, 270.0) + struct.pack('<4f', 280, 180, 100, 100)))
    draw.append(prec(0x401C, 0x8000 | 3, struct.pack('<III', argb(255, 20, 20, 90), 4, len('EMF+ only')) +
                     struct.pack('<4f', 400, 190, 180, 80) + 'EMF+ only'.encode('utf-16-le')))
    header = prec(0x4001, 0, struct.pack('<IIII', VERSION, 0, 96, 96))
    recs = [plus_comment(header, *objects), plus_comment(*draw), plus_comment(prec(0x4002, 0))]
    # 600 x 300 pixels at 96 dpi
    mm = (round(600 / 96 * 25.4), round(300 / 96 * 25.4))
    return emf_file(recs, (mm[0] * 100, mm[1] * 100), (600, 300), mm, 1)


if __name__ == '__main__':
    open('gdi.wmf', 'wb').write(make_wmf())
    open('gdi.emf', 'wb').write(make_emf())
    open('plus.emf', 'wb').write(make_plus())

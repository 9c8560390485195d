#!/usr/bin/env python3
"""Writes the text fixtures: chart.wmf and chart.emf (a chart drawn with its y axis turned up,
its titles turned by escapement; the chart-device-font files have the y title in a device
font), glyphs.emf and plus-glyphs.emf (text given by glyph numbers of Liberation Sans, in plain
and in EMF+ records), emf-logo-em-width.emf (from LibreOffice's emf-logo.emf, its font as wide
as its em) and the hostile glyph files of hostile/. Run in this folder after emf-logo.emf is
made; the glyph numbers and advances are read from the font fc-match gives (Debian's
fonts-liberation2). With --references it also makes glyphs-emf.png and plus-glyphs-emf.png."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

from make_gdi import VERSION, argb, colorref, emf_file, erec, plus_comment, prec, rectl, wcolor, wmf_file, wrec

CLIP_LH_ANGLES = 0x10
OUT_DEVICE_PRECIS = 5

# The chart's colours: each text has one of its own, so a test finds it by its ink.
TICKS = (0, 100, 0)
TITLE = (128, 0, 128)
HEADING = (0, 0, 160)
LABEL = (160, 60, 0)
GLYPHS = (150, 20, 20)


def wfont(height, esc=0, weight=400, face=b'Liberation Sans', clip=0, out=0):
    raw = struct.pack('<hhhhhBBBBBBBB', height, 0, esc, esc, weight, 0, 0, 0, 0, out, clip, 0, 0) + face + b'\0'
    return wrec(0x2FB, raw=raw)


def wtext(x, y, s):
    raw = struct.pack('<h', len(s)) + s + (b'\0' if len(s) % 2 else b'') + struct.pack('<hh', y, x)
    return wrec(0x521, raw=raw)


def efont(ih, height, esc=0, weight=400, face='Liberation Sans', clip=0, out=0):
    name = face.encode('utf-16-le').ljust(64, b'\0')
    lf = struct.pack('<iiiiiBBBBBBBB', height, 0, esc, esc, weight, 0, 0, 0, 0, out, clip, 0, 0) + name
    return erec(82, struct.pack('<I', ih) + lf + b'\0' * (128 + 64 + 4 * 4 + 4 + 4 + 10 + 2))


def etext(x, y, units, dx, glyphs=False):
    """ExtTextOutW of characters or, with glyphs, of glyph numbers, with their advances."""
    options = 0x100 | (0x10 if glyphs else 0)
    string = struct.pack('<%dH' % len(units), *units)
    string += b'\0' * (-len(string) % 4)
    data = rectl(0, 0, -1, -1) + struct.pack('<Iff', 1, 0, 0)
    data += struct.pack('<iiIII', x, y, len(units), 60, options) + struct.pack('<I', 60 + len(string))
    return erec(84, data + string + struct.pack('<%di' % len(dx), *dx))


def chars(s):
    return [ord(c) for c in s]


# --- the chart: a window of 9360 x -7020 units from (0, 7020), y going up

# (text, x, y, escapement, alignment, colour, height)
CHART_TEXTS = [
    ('0', 1650, 1200, 0, 2 | 24, TICKS, -300),
    ('50', 1650, 3750, 0, 2 | 24, TICKS, -300),
    ('100', 1650, 6300, 0, 2 | 24, TICKS, -300),
    ('Amount', 700, 3750, 2700, 6 | 24, TITLE, -400),
    ('Sales', 5400, 6600, 0, 6 | 24, HEADING, -400),
    ('East', 2600, 900, 450, 2 | 24, LABEL, -300),
]


def title_font(text, out, clip):
    """The output and clip precision of the y axis title, ordinary for the other texts."""
    return {'out': out, 'clip': clip} if text == 'Amount' else {}


BARS = [(2600, 1200, 3800, 4200), (4800, 1200, 6000, 5600), (7000, 1200, 8200, 2600)]


def make_chart_wmf(out=0, clip=0):
    r = [wrec(0x103, 8), wrec(0x20B, 7020, 0), wrec(0x20C, -7020, 9360)]
    # 0 pale background brush, 1 null pen, 2 grey pen, 3 bar brush
    r += [wrec(0x2FC, 0, raw=struct.pack('<IH', colorref(250, 248, 235), 0)), wrec(0x2FA, 5, 0, 0, 0, 0)]
    r += [wrec(0x12D, 0), wrec(0x12D, 1), wrec(0x41B, 0, 9360, 7020, 0)]
    r += [wrec(0x2FA, 0, 20, 0, raw=struct.pack('<I', colorref(90, 90, 90))), wrec(0x12D, 2)]
    r += [wrec(0x2FC, 0, raw=struct.pack('<IH', colorref(120, 160, 220), 0)), wrec(0x12D, 3)]
    for (left, bottom, right, top) in BARS:
        r += [wrec(0x41B, bottom, right, top, left)]
    r += [wrec(0x214, 6300, 1800), wrec(0x213, 1200, 1800), wrec(0x213, 1200, 9000)]
    r += [wrec(0x102, 1)]
    for i, (s, x, y, esc, align, colour, height) in enumerate(CHART_TEXTS):
        r += [wfont(height, esc, **title_font(s, out, clip)), wrec(0x12D, 4 + i), wrec(0x12E, align), wcolor(0x209, colorref(*colour)),
              wtext(x, y, s.encode('ascii'))]
    return wmf_file(r, (0, 0, 9360, 7020), 2400, 4 + len(CHART_TEXTS))


def make_chart_emf(font, out=0, clip=0):
    r = [erec(17, struct.pack('<I', 8)), erec(10, struct.pack('<ii', 0, 7020)), erec(9, struct.pack('<ii', 9360, -7020)),
         erec(12, struct.pack('<ii', 0, 0)), erec(11, struct.pack('<ii', 1000, 750)), erec(18, struct.pack('<I', 1))]
    r += [erec(39, struct.pack('<IIII', 1, 0, colorref(250, 248, 235), 0)), erec(37, struct.pack('<I', 1)),
          erec(37, struct.pack('<I', 0x80000008)), erec(43, rectl(0, 7020, 9360, 0))]
    r += [erec(38, struct.pack('<IIiiI', 2, 0, 20, 0, colorref(90, 90, 90))), erec(37, struct.pack('<I', 2))]
    r += [erec(39, struct.pack('<IIII', 3, 0, colorref(120, 160, 220), 0)), erec(37, struct.pack('<I', 3))]
    for (left, bottom, right, top) in BARS:
        r += [erec(43, rectl(left, top, right, bottom))]
    r += [erec(27, struct.pack('<ii', 1800, 6300)), erec(54, struct.pack('<ii', 1800, 1200)),
          erec(54, struct.pack('<ii', 9000, 1200))]
    for i, (s, x, y, esc, align, colour, height) in enumerate(CHART_TEXTS):
        r += [efont(4 + i, height, esc, **title_font(s, out, clip)), erec(37, struct.pack('<I', 4 + i)), erec(22, struct.pack('<I', align)),
              erec(24, struct.pack('<I', colorref(*colour))), etext(x, y, chars(s), font.advances(s, -height))]
    return emf_file(r, (10000, 7500), (1000, 750), (100, 75), 4 + len(CHART_TEXTS))


# --- glyph numbers


class Font:
    """The character map (format 4) and advances of a font as fc-match finds it."""

    def __init__(self, family='Liberation Sans'):
        path = subprocess.run(['fc-match', '-f', '%{file}', family], check=True, capture_output=True, text=True).stdout
        self.data = open(path, 'rb').read()
        self.tables = {}
        for i in range(struct.unpack('>H', self.data[4:6])[0]):
            tag, _, offset, _ = struct.unpack('>4sIII', self.data[12 + 16 * i:28 + 16 * i])
            self.tables[tag] = offset
        self.units_per_em = struct.unpack('>H', self.data[self.tables[b'head'] + 18:self.tables[b'head'] + 20])[0]
        self.metrics = struct.unpack('>H', self.data[self.tables[b'hhea'] + 34:self.tables[b'hhea'] + 36])[0]

    def glyph(self, c):
        d, cmap = self.data, self.tables[b'cmap']
        for i in range(struct.unpack('>H', d[cmap + 2:cmap + 4])[0]):
            platform, encoding, offset = struct.unpack('>HHI', d[cmap + 4 + 8 * i:cmap + 12 + 8 * i])
            if platform == 3 and encoding == 1:
                sub = cmap + offset
                break
        segs = struct.unpack('>H', d[sub + 6:sub + 8])[0] // 2
        ends = struct.unpack('>%dH' % segs, d[sub + 14:sub + 14 + 2 * segs])
        at = sub + 16 + 2 * segs
        starts = struct.unpack('>%dH' % segs, d[at:at + 2 * segs])
        deltas = struct.unpack('>%dh' % segs, d[at + 2 * segs:at + 4 * segs])
        ranges_at = at + 4 * segs
        ranges = struct.unpack('>%dH' % segs, d[ranges_at:ranges_at + 2 * segs])
        k = next(k for k in range(segs) if ends[k] >= c)
        assert starts[k] <= c
        if ranges[k] == 0:
            return (c + deltas[k]) & 0xFFFF
        at = ranges_at + 2 * k + ranges[k] + 2 * (c - starts[k])
        return (struct.unpack('>H', d[at:at + 2])[0] + deltas[k]) & 0xFFFF

    def advances(self, text, em):
        """The advance of each character of text in logical units, for a font of em units."""
        hmtx = self.tables[b'hmtx']
        out = []
        for c in map(ord, text):
            g = min(self.glyph(c), self.metrics - 1)
            width = struct.unpack('>H', self.data[hmtx + 4 * g:hmtx + 4 * g + 2])[0]
            out.append(round(width * em / self.units_per_em))
        return out


def glyph_file(face, units, dx, glyphs=True):
    """An EMF of 600 x 200 pixels (60 x 20 mm): a pale ground, then text in face given by glyph
    numbers (or, not glyphs, by characters)."""
    r = [erec(39, struct.pack('<IIII', 1, 0, colorref(240, 245, 250), 0)), erec(37, struct.pack('<I', 1)),
         erec(37, struct.pack('<I', 0x80000008)), erec(43, rectl(0, 0, 600, 200)), erec(18, struct.pack('<I', 1))]
    r += [efont(2, -80, face=face), erec(37, struct.pack('<I', 2)), erec(22, struct.pack('<I', 24)),
          erec(24, struct.pack('<I', colorref(*GLYPHS))), etext(40, 130, units, dx, glyphs)]
    return emf_file(r, (6000, 2000), (600, 200), (60, 20), 3)


def plus_driver_file(font, glyphs=True):
    """EMF+ records alone, 600 x 200 pixels: two driver strings, the first by glyph numbers (or,
    not glyphs, characters) each at its place, the second by characters from one place on (or,
    not glyphs, each at its place: LibreOffice places them only so)."""
    name = 'Liberation Sans'
    objects = [prec(0x4008, (6 << 8) | 0, struct.pack('<IfIiII', VERSION, 36.0, 2, 0, 0, len(name)) + name.encode('utf-16-le'))]
    first, second = 'Driver glyphs', 'Characters'

    def places(text, y):
        out, x = [], 40.0
        for a in font.advances(text, 36 * 16):
            out.append((x, y))
            x += a / 16
        return out
    units = [font.glyph(ord(c)) for c in first] if glyphs else chars(first)

    def driver(values, options, points):
        data = struct.pack('<IIII', argb(255, *GLYPHS), options, 0, len(values)) + struct.pack('<%dH' % len(values), *values)
        return prec(0x4036, 0x8000, data + b''.join(struct.pack('<ff', *p) for p in points))
    draw = [prec(0x400A, 0x8000, struct.pack('<II', argb(255, 240, 245, 250), 1) + struct.pack('<4f', 0, 0, 600, 200)),
            driver(units, 0 if glyphs else 1, places(first, 80.0)),
            driver(chars(second), 1 | 4, [(40.0, 160.0)] + [(0.0, 0.0)] * (len(second) - 1)) if glyphs else
            driver(chars(second), 1, places(second, 160.0))]
    header = prec(0x4001, 0, struct.pack('<IIII', VERSION, 0, 96, 96))
    recs = [plus_comment(header, *objects), plus_comment(*draw), plus_comment(prec(0x4002, 0))]
    mm = (round(600 / 96 * 25.4), round(200 / 96 * 25.4))
    return emf_file(recs, (mm[0] * 100, mm[1] * 100), (600, 200), mm, 1)


def reference_of(name, data):
    """name's reference made by LibreOffice from data, a file drawing the same by other means."""
    folder = tempfile.mkdtemp()
    open(os.path.join(folder, name), 'wb').write(data)
    subprocess.run([sys.executable, 'make_references.py', os.path.join(folder, name)], check=True)
    png = os.path.splitext(name)[0] + '-' + os.path.splitext(name)[1][1:] + '.png'
    shutil.move(os.path.join(folder, png), png)
    shutil.rmtree(folder)


if __name__ == '__main__':
    font = Font()
    open('chart.wmf', 'wb').write(make_chart_wmf())
    open('chart.emf', 'wb').write(make_chart_emf(font))
    # The title in a device font, keeping to the device's axes, then asking for the logical ones.
    for name, clip in (('chart-device-font', 0), ('chart-device-font-lh', CLIP_LH_ANGLES)):
        open(name + '.wmf', 'wb').write(make_chart_wmf(OUT_DEVICE_PRECIS, clip))
        open(name + '.emf', 'wb').write(make_chart_emf(font, OUT_DEVICE_PRECIS, clip))
    # Glyph text, plain and EMF+. No other reader here draws glyph numbers: their references
    # are LibreOffice's rasterisations of the same texts given by characters.
    text = 'Glyphs 123'
    numbers, dx = [font.glyph(ord(c)) for c in text], font.advances(text, 80)
    open('glyphs.emf', 'wb').write(glyph_file('Liberation Sans', numbers, dx))
    open('plus-glyphs.emf', 'wb').write(plus_driver_file(font))
    if '--references' in sys.argv:
        reference_of('glyphs.emf', glyph_file('Liberation Sans', chars(text), dx, glyphs=False))
        reference_of('plus-glyphs.emf', plus_driver_file(font, glyphs=False))
    # LibreOffice's EMF of the 4:3 logo with the font's width set to its em, the mark its WMF
    # export gives a font scaled evenly: the advances give the letters' places.
    logo = bytearray(open('emf-logo.emf', 'rb').read())
    at = 0
    while at < len(logo):
        kind, size = struct.unpack_from('<II', logo, at)
        if kind == 82:
            struct.pack_into('<i', logo, at + 16, -struct.unpack_from('<i', logo, at + 12)[0])
        at += size
    open('emf-logo-em-width.emf', 'wb').write(bytes(logo))
    # Numbers past the font's last glyph among good ones, and good numbers of a font no one has.
    beyond = numbers[:3] + [60000, 65535] + numbers[3:]
    open('hostile/glyphs-beyond.emf', 'wb').write(glyph_file('Liberation Sans', beyond, dx[:3] + [40, 40] + dx[3:]))
    open('hostile/glyphs-absent-font.emf', 'wb').write(glyph_file('No Such Font Sans', numbers, dx))

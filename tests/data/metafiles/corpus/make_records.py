#!/usr/bin/env python3
"""Writes the corpus files made record by record (helpers of ../make_gdi.py): pictures that
paint with raster operations (bitmaps shown through their masks, patterns inverted around a
shape, pens that mix with what lies below, bars drawn by block transfers), a header whose
description lies over its optional fields, and a dual EMF+ file without plain drawing records.
Run in this folder."""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from make_gdi import (colorref, dib8, ebrush, emf_file, epen, erec, eselect, efont, etext, make_plus, rectl, wbrush,
                      wmf_file, wpen, wrec, VERSION, prec, plus_comment)

SRCCOPY, SRCAND, SRCPAINT, SRCINVERT = 0x00CC0020, 0x008800C6, 0x00EE0086, 0x00660046
PATINVERT, DSTINVERT, MERGECOPY = 0x005A0049, 0x00550009, 0x00C000CA
PATCOPY, BLACKNESS, WHITENESS, DSTCOPY = 0x00F00021, 0x00000042, 0x00FF0062, 0x00AA0029
NULL_PEN = 0x80000008


def stretch(x, y, w, h, bits, palette_len, rop, sw, sh):
    """StretchDIBits of an 8-bit bitmap of sw x sh pixels over (x, y, w, h)."""
    info = 40 + 4 * palette_len
    data = rectl(0, 0, 0, 0) + struct.pack('<iiiiiiIIIIIIii', x, y, 0, 0, sw, sh, 80, info, 80 + info, len(bits) - info,
                                           0, rop, w, h)
    return erec(81, data + bits)


def patblt(x, y, w, h, rop):
    """A block transfer without a bitmap: the brush over (x, y, w, h) by rop."""
    return erec(76, rectl(0, 0, 0, 0) + struct.pack('<iiiiIii', x, y, w, h, rop, 0, 0) +
                struct.pack('<6f', 1, 0, 0, 1, 0, 0) + struct.pack('<6I', 0, 0, 0, 0, 0, 0))


def blt(x, y, w, h, rop, bits, palette_len):
    """A block transfer of an 8-bit bitmap, unscaled, from its top left corner."""
    info = 40 + 4 * palette_len
    data = rectl(0, 0, 0, 0) + struct.pack('<iiiiIii', x, y, w, h, rop, 0, 0) + struct.pack('<6f', 1, 0, 0, 1, 0, 0)
    return erec(76, data + struct.pack('<IIIIII', 0, 0, 100, info, 100 + info, len(bits) - info) + bits)


def clip_region(mode, *rects):
    """ExtSelectClipRgn: rectangles in device units combined with the clip by mode (5 copies)."""
    data = b''.join(rectl(*r) for r in rects)
    left, top = min(r[0] for r in rects), min(r[1] for r in rects)
    right, bottom = max(r[2] for r in rects), max(r[3] for r in rects)
    header = struct.pack('<IIII', 32, 1, len(rects), len(data)) + rectl(left, top, right, bottom)
    return erec(75, struct.pack('<II', 32 + len(data), mode) + header + data)


def clipped_chart():
    """A line chart as charting programs draw it into EMF: its labels placed first and cut out of
    the clip of the plot; then point by point the line to the point under a clip of its own
    column, and the point's marker shown through its mask (AND then OR) under the plot's clip;
    every fiftieth column highlighted by inverting a pattern over it. Thousands of clip changes
    and raster operations, the raster operations under a clip of hundreds of holes."""
    w, h = 1600, 1000
    plot = (150, 80, 1550, 880)
    legend = (1250, 100, 1530, 220)
    r = [erec(17, struct.pack('<I', 1))] + background(colorref(255, 252, 240), w, h)
    r += [ebrush(2, 0, colorref(236, 240, 248)), eselect(2), erec(43, rectl(*plot))]
    r += [epen(3, 0, 1, colorref(200, 200, 210)), eselect(3)]
    for i in range(9):
        y = plot[1] + 100 * i
        r += [erec(27, struct.pack('<ii', plot[0], y)), erec(54, struct.pack('<ii', plot[2], y))]
    n = 8
    palette = [(0, 0, 0), (255, 255, 255), (0, 69, 134), (255, 66, 14), (87, 157, 28), (126, 0, 33)]

    def disc(colour):
        picture = [colour if (x - 3.5) ** 2 + (y - 3.5) ** 2 < 12 else 0 for y in range(n) for x in range(n)]
        return dib8(n, n, palette, picture), dib8(n, n, palette, [0 if p else 1 for p in picture])
    markers = [disc(2 + s) for s in range(4)]
    r += [epen(4 + s, 0, 3, colorref(*palette[2 + s])) for s in range(4)]
    r += [ebrush(8, 0, colorref(90, 90, 90)), efont(9, -14), eselect(9), erec(22, struct.pack('<I', 6 | 8)),
          erec(18, struct.pack('<I', 1))]
    points = 300
    step = (plot[2] - plot[0]) / points
    series = [[(plot[0] + int(step * (i + 0.5)),
                plot[1] + 400 + int(300 * math.sin(i / 23 + s) * math.cos(i / 71 - s)) + 40 * s - 60)
               for i in range(points)] for s in range(4)]
    r += [ebrush(10, 0, colorref(255, 255, 255)), eselect(10), eselect(3), erec(43, rectl(*legend))]
    for s in range(4):
        r += [eselect(4 + s), erec(27, struct.pack('<ii', legend[0] + 20, legend[1] + 25 + 25 * s)),
              erec(54, struct.pack('<ii', legend[0] + 100, legend[1] + 25 + 25 * s))]
    # The labels, then the plot less the legend and the labels clips what follows.
    r += [erec(30, rectl(*plot)), erec(29, rectl(*legend))]
    for s in range(4):
        for i in range(4 + s, points, 8):
            x, y = series[s][i]
            r += [etext(x, y - 8, str(880 - y)), erec(29, rectl(x - 12, y - 22, x + 12, y - 8))]
    for s in range(4):
        for i, (x, y) in enumerate(series[s]):
            if i:
                r += [erec(33), clip_region(5, (x - int(step) - 6, plot[1], x + 6, plot[3])), eselect(4 + s),
                      erec(27, struct.pack('<ii', *series[s][i - 1])), erec(54, struct.pack('<ii', x, y)),
                      erec(34, struct.pack('<i', -1))]
            picture, mask = markers[s]
            r += [blt(x - 4, y - 4, n, n, SRCAND, mask, len(palette)), blt(x - 4, y - 4, n, n, SRCPAINT, picture, len(palette))]
            if s == 0 and i % 50 == 25:
                r += [eselect(8), patblt(x - 10, plot[1], 20, plot[3] - plot[1], PATINVERT)]
    return emf_file(r, (16000, 10000), (w, h), (160, 100), 11)


def background(colour, w, h):
    return [ebrush(90, 0, colour), eselect(90), eselect(NULL_PEN), erec(43, rectl(0, 0, w, h)), eselect(0x80000000 | 5)]


def masked_logo():
    """Two pictures shown through masks over striped paper: one by AND then OR, one by XOR,
    AND, XOR. The pictures are black where the paper shows, the masks white there."""
    r = [erec(17, struct.pack('<I', 1))] + background(colorref(250, 246, 230), 1200, 600)
    for i in range(6):
        r += [ebrush(1, 0, colorref(60 + 30 * i, 140, 220 - 25 * i)), eselect(1), erec(43, rectl(0, 100 * i, 1200, 100 * i + 50))]
    n = 32
    palette = [(0, 0, 0), (255, 255, 255), (200, 30, 30), (30, 60, 200), (250, 200, 20)]

    def ring(x, y):
        d = ((x - 15.5) ** 2 + (y - 15.5) ** 2) ** 0.5
        return 2 if d < 9 else 4 if d < 15 else 0
    picture = [ring(x, y) for y in range(n) for x in range(n)]
    mask = [0 if p else 1 for p in picture]
    pic = dib8(n, n, palette, picture)
    msk = dib8(n, n, palette, mask)
    r += [stretch(80, 80, 440, 440, msk, len(palette), SRCAND, n, n),
          stretch(80, 80, 440, 440, pic, len(palette), SRCPAINT, n, n)]
    square = [3 if 4 <= x < 28 and 4 <= y < 28 and (x // 4 + y // 4) % 2 else 0 for y in range(n) for x in range(n)]
    smask = [0 if p else 1 for p in square]
    sq = dib8(n, n, palette, square)
    sm = dib8(n, n, palette, smask)
    r += [stretch(680, 80, 440, 440, sq, len(palette), SRCINVERT, n, n),
          stretch(680, 80, 440, 440, sm, len(palette), SRCAND, n, n),
          stretch(680, 80, 440, 440, sq, len(palette), SRCINVERT, n, n)]
    return emf_file(r, (12000, 6000), (1200, 600), (120, 60), 100)


def inverted_bars():
    """A bar chart whose bars are patterns inverted over white paper, a selection shown by
    inverting the screen's pixels, and a pattern mixed with a bitmap (MERGECOPY)."""
    r = [erec(17, struct.pack('<I', 1))] + background(colorref(255, 255, 255), 1000, 700)
    r += [epen(2, 0, 3, colorref(0, 0, 0)), eselect(2)]
    r += [erec(27, struct.pack('<ii', 80, 40)), erec(54, struct.pack('<ii', 80, 620)), erec(54, struct.pack('<ii', 960, 620))]
    heights = [300, 450, 200, 520, 380]
    for i, h in enumerate(heights):
        # The inverse of the wanted colour: inverted over white paper it gives that colour.
        want = [(0, 70, 134), (255, 66, 14), (255, 211, 32), (87, 157, 28), (126, 0, 33)][i]
        r += [ebrush(3, 0, colorref(*(255 - c for c in want))), eselect(3), patblt(120 + 170 * i, 620 - h, 110, h, PATINVERT)]
    r += [patblt(100, 60, 300, 80, DSTINVERT)]
    stripes = dib8(8, 8, [(255, 255, 255), (0, 0, 0)], [(x // 2) % 2 for y in range(8) for x in range(8)])
    r += [ebrush(4, 0, colorref(40, 160, 220)), eselect(4), stretch(600, 60, 340, 80, stripes, 2, MERGECOPY, 8, 8)]
    return emf_file(r, (10000, 7000), (1000, 700), (100, 70), 100)


def mixing_pens():
    """Shapes drawn with mixing pens and brushes: exclusive-or rectangles over each other and a
    line drawn twice (it vanishes), AND (a filter) and OR (a light) over coloured bands."""
    r = [erec(17, struct.pack('<I', 1))] + background(colorref(240, 240, 240), 1000, 600)
    for i, c in enumerate([(220, 60, 60), (60, 180, 60), (60, 60, 220)]):
        r += [ebrush(1, 0, colorref(*c)), eselect(1), erec(43, rectl(0, 200 * i, 1000, 200 * i + 120))]
    r += [erec(20, struct.pack('<I', 7)), ebrush(2, 0, colorref(255, 255, 0)), eselect(2), eselect(NULL_PEN)]
    r += [erec(43, rectl(60, 60, 360, 540)), erec(43, rectl(200, 160, 460, 440))]
    r += [epen(3, 0, 12, colorref(255, 255, 255)), eselect(3)]
    for _ in range(2):
        r += [erec(27, struct.pack('<ii', 60, 580)), erec(54, struct.pack('<ii', 460, 20))]
    r += [erec(27, struct.pack('<ii', 60, 20)), erec(54, struct.pack('<ii', 460, 580))]
    r += [eselect(NULL_PEN), erec(20, struct.pack('<I', 9)), ebrush(4, 0, colorref(255, 200, 80)), eselect(4),
          erec(42, rectl(520, 40, 760, 560))]
    r += [erec(20, struct.pack('<I', 15)), ebrush(5, 0, colorref(0, 0, 160)), eselect(5), erec(42, rectl(740, 40, 980, 560))]
    return emf_file(r, (10000, 6000), (1000, 600), (100, 60), 100)


def pattern_xor_wmf():
    """A half-transparent shape as older office suites wrote it into WMF: the pattern inverted
    over the shape's box, the shape filled black through a checker pattern, the pattern inverted
    again: the shape shows its colour on every other pixel, the rest keeps what lay below."""
    r = [wrec(0x103, 8), wrec(0x20B, 0, 0), wrec(0x20C, 600, 1000)]
    r += [wbrush(0, colorref(250, 240, 200)), wpen(5, 0, 0), wrec(0x12D, 0), wrec(0x12D, 1), wrec(0x41B, 600, 1000, 0, 0)]
    r += [wbrush(0, colorref(30, 90, 180)), wrec(0x12D, 2), wrec(0x41B, 420, 900, 180, 100)]
    checker = dib8(8, 8, [(0, 0, 0), (255, 255, 255)], [(x + y) % 2 for y in range(8) for x in range(8)])
    r += [wbrush(0, colorref(230, 40, 40)), wrec(0x12D, 3)]
    r += [wrec(0x61D, PATINVERT & 0xFFFF, PATINVERT >> 16, 400, 600, 100, 200)]
    r += [wrec(0x142, 0, 0, raw=checker), wrec(0x12D, 4), wrec(0x104, 9),
          wrec(0x418, 500, 800, 100, 200), wrec(0x104, 13), wrec(0x12D, 3)]
    r += [wrec(0x61D, PATINVERT & 0xFFFF, PATINVERT >> 16, 400, 600, 100, 200)]
    return wmf_file(r, (0, 0, 1000, 600), 1000, 5)


def described_header():
    """A chart-like picture whose header has its description at offset 88, over the optional
    fields (the size in micrometres): what some charting programs write."""
    r = [erec(17, struct.pack('<I', 1))] + background(colorref(255, 250, 235), 1200, 800)
    r += [epen(2, 0, 4, colorref(0, 0, 0)), eselect(2)]
    r += [erec(27, struct.pack('<ii', 100, 60)), erec(54, struct.pack('<ii', 100, 700)), erec(54, struct.pack('<ii', 1140, 700))]
    for i, h in enumerate([220, 480, 350, 600, 410]):
        r += [ebrush(3 + i, 0, colorref(40 + 40 * i, 90, 200 - 30 * i)), eselect(3 + i), erec(43, rectl(160 + 190 * i, 700 - h, 280 + 190 * i, 700))]
    r += [efont(10, -48, weight=700), eselect(10), erec(24, struct.pack('<I', colorref(20, 20, 60))),
          erec(22, struct.pack('<I', 6 | 24)), etext(620, 40, 'Units in stock')]
    data = emf_file(r, (12000, 8000), (1200, 800), (120, 80), 20)
    head, body = data[:108], data[108:]
    text = 'Metafile Companion Chart\0Stock\0\0'.encode('utf-16-le')
    text += b'\0' * (-len(text) % 4)
    head = bytearray(head[:88])
    struct.pack_into('<I', head, 4, 88 + len(text))
    struct.pack_into('<I', head, 48, 88 + len(text) + len(body))
    struct.pack_into('<II', head, 60, len(text) // 2, 88)
    return bytes(head) + text + body


def sourceless_blits():
    """A bar chart whose bars, axis, gap and selection are block transfers whose raster
    operations use no source, written the ways writers write them: without a bitmap, with the
    header of an empty bitmap or of one whose pixels are left out in the source fields, with
    source fields that point nowhere; plain, stretched and as bits stretched to the device."""
    r = [erec(17, struct.pack('<I', 1))] + background(colorref(250, 246, 230), 1000, 700)
    empty = struct.pack('<IiiHHIIiiII', 40, 0, 0, 1, 32, 0, 0, 0, 0, 0, 0)
    nothing = struct.pack('<IiiHHIIiiII', 40, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0)
    pixel = struct.pack('<IiiHHIIiiII', 40, 1, 1, 1, 32, 0, 0, 0, 0, 0, 0)
    xform = struct.pack('<6f', 1, 0, 0, 1, 0, 0)

    def block(x, y, w, h, rop, header=b'', stretched=False, offsets=None):
        fixed = 108 if stretched else 100
        fields = offsets or ((0, fixed, len(header), 0, 0) if header else (0, 0, 0, 0, 0))
        data = rectl(0, 0, 0, 0) + struct.pack('<iiiiIii', x, y, w, h, rop, 0, 0) + xform
        data += struct.pack('<IIIIII', 0, *fields) + (struct.pack('<ii', 1, 1) if stretched else b'')
        return erec(77 if stretched else 76, data + header)

    def bits(x, y, w, h, rop, header):
        data = rectl(0, 0, 0, 0) + struct.pack('<iiiiiiIIIIIIii', x, y, 0, 0, 1, 1, 80, len(header), 0, 0, 0, rop, w, h)
        return erec(81, data + header)
    bars = [(0, 70, 134), (255, 66, 14), (255, 211, 32), (87, 157, 28), (126, 0, 33)]
    forms = [lambda *a: block(*a), lambda *a: block(*a, header=empty), lambda *a: block(*a, header=nothing, stretched=True),
             lambda *a: block(*a, header=pixel), lambda *a: bits(*a, header=empty)]
    for i, (colour, form) in enumerate(zip(bars, forms)):
        h = [300, 450, 200, 520, 380][i]
        r += [ebrush(2 + i, 0, colorref(*colour)), eselect(2 + i), form(120 + 170 * i, 620 - h, 110, h, PATCOPY)]
    r += [block(80, 620, 880, 6, BLACKNESS, header=empty), block(100, 400, 840, 20, WHITENESS, header=pixel, stretched=True),
          bits(100, 60, 300, 80, DSTINVERT, nothing), block(600, 60, 300, 80, DSTCOPY, offsets=(0, 0x7777, 40, 0x8888, 64))]
    return emf_file(r, (10000, 7000), (1000, 700), (100, 70), 10)


def sourceless_blits_wmf():
    """The same chart in WMF: block transfers without a bitmap with their reserved word and
    without it, of a device-independent bitmap and of one of the device, plain and stretched."""
    r = [wrec(0x103, 8), wrec(0x20B, 0, 0), wrec(0x20C, 700, 1000)]
    r += [wbrush(0, colorref(250, 246, 230)), wpen(5, 0, 0), wrec(0x12D, 0), wrec(0x12D, 1), wrec(0x41B, 700, 1000, 0, 0)]

    def rop(code):
        return code & 0xFFFF, code >> 16
    forms = [lambda x, y, w, h, c: wrec(0x940, *rop(c), 0, 0, 0, h, w, y, x),
             lambda x, y, w, h, c: wrec(0x940, *rop(c), 0, 0, h, w, y, x),
             lambda x, y, w, h, c: wrec(0xB41, *rop(c), 1, 1, 0, 0, h, w, y, x),
             lambda x, y, w, h, c: wrec(0x922, *rop(c), 0, 0, 0, h, w, y, x),
             lambda x, y, w, h, c: wrec(0xB23, *rop(c), 1, 1, 0, 0, 0, h, w, y, x)]
    bars = [(0, 70, 134), (255, 66, 14), (255, 211, 32), (87, 157, 28), (126, 0, 33)]
    for i, (colour, form) in enumerate(zip(bars, forms)):
        h = [300, 450, 200, 520, 380][i]
        r += [wbrush(0, colorref(*colour)), wrec(0x12D, 2 + i), form(120 + 170 * i, 620 - h, 110, h, PATCOPY)]
    r += [wrec(0xF43, *rop(BLACKNESS), 0, 1, 1, 0, 0, 6, 880, 620, 80),
          wrec(0x940, *rop(WHITENESS), 0, 0, 20, 840, 400, 100),
          wrec(0xB41, *rop(DSTINVERT), 1, 1, 0, 0, 80, 300, 60, 100),
          wrec(0x940, *rop(DSTCOPY), 0, 0, 80, 300, 60, 600, raw=b'\x28' + b'\0' * 19)]
    return wmf_file(r, (0, 0, 1000, 700), 1000, 7)


def dual_plus():
    """The EMF+ drawing of plus.emf under a header that says the plain records draw the same,
    with no plain drawing records at all."""
    data = bytearray(make_plus())
    at = data.index(struct.pack('<HH', 0x4001, 0))
    struct.pack_into('<H', data, at + 2, 1)
    return bytes(data)


for name, make in [('rop-masks-rec.emf', masked_logo), ('rop-bars-rec.emf', inverted_bars),
                   ('rop-pens-rec.emf', mixing_pens), ('rop-chart-rec.emf', clipped_chart),
                   ('rop-pattern-rec.wmf', pattern_xor_wmf), ('header-description-rec.emf', described_header),
                   ('plus-dual-rec.emf', dual_plus), ('rop-blits-rec.emf', sourceless_blits),
                   ('rop-blits-rec.wmf', sourceless_blits_wmf)]:
    open(name, 'wb').write(make())

#!/usr/bin/env python3
"""Writes the damaged metafiles of hostile/ from the good ones in this folder: cut short, empty,
random bytes, records of size zero or of a size far past the end, a header declaring huge
sizes, and records whose offsets point back into themselves. Run in this folder."""
import random
import struct

import make_gdi

rng = random.Random(56)
wmf = open('logo.wmf', 'rb').read()
emf = open('logo.emf', 'rb').read()


def out(name, data):
    open('hostile/' + name, 'wb').write(data)


out('empty.wmf', b'')
out('cut.wmf', wmf[:len(wmf) // 2])
out('cut.emf', emf[:len(emf) // 2])
out('noise.wmf', bytes(rng.randrange(256) for _ in range(3000)))
# Valid headers followed by random bytes.
out('random.wmf', wmf[:40] + bytes(rng.randrange(256) for _ in range(3000)))
out('random.emf', emf[:struct.unpack('<I', emf[4:8])[0]] + bytes(rng.randrange(256) for _ in range(3000)))
# A record of size zero would be read again and again.
out('zero-record.wmf', wmf[:40] + struct.pack('<IH', 0, 0x0213) + make_gdi.wrec(0))
out('zero-record.emf', emf[:108] + struct.pack('<II', 27, 0) + make_gdi.erec(14, struct.pack('<III', 0, 16, 20)))
# A record claiming two thousand million words.
out('huge-record.wmf', wmf[:40] + struct.pack('<IH', 0x7FFFFFFF, 0x0324) + b'\0' * 64)

# A header declaring a file of 4 GB with 65535 handles and a frame of kilometres, then a
# bitmap claiming 30000 x 30000 pixels with a few bytes of them, and a polygon claiming a
# thousand million points.
header = bytearray(make_gdi.emf_file([], (10000, 5000), (1000, 500), (100, 50), 1)[:108])
struct.pack_into('<iiii', header, 24, 0, 0, 2000000000, 2000000000)
struct.pack_into('<IIH', header, 48, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFF)
head = struct.pack('<IiiHHIIiiII', 40, 30000, 30000, 1, 32, 0, 0, 0, 0, 0, 0)
bits = b'\x80' * 16
data = make_gdi.rectl(0, 0, 0, 0) + struct.pack('<iiiiiiIIIIIIii', 0, 0, 0, 0, 30000, 30000, 80, 40, 120, len(bits),
                                                 0, 0x00CC0020, 1000, 500)
records = make_gdi.erec(81, data + head + bits)
records += make_gdi.erec(3, make_gdi.rectl(0, 0, 0, 0) + struct.pack('<I', 1000000000) + b'\0' * 16)
records += make_gdi.erec(14, struct.pack('<III', 0, 16, 20))
out('huge-declared.emf', bytes(header) + records)

# Offsets that point back into the record itself: a bitmap header at the record's start.
selfref = make_gdi.rectl(0, 0, 0, 0) + struct.pack('<iiiiiiIIIIIIii', 0, 0, 0, 0, 8, 8, 0, 40, 0, 64, 0, 0x00CC0020,
                                                   100, 100)
records = make_gdi.erec(81, selfref) + make_gdi.erec(14, struct.pack('<III', 0, 16, 20))
out('bitmap-offsets.emf', make_gdi.emf_file([], (10000, 5000), (1000, 500), (100, 50), 2)[:108] + records)

# EMF+ alone: an object continued in pieces that overrun the total they declare, then a path
# drawn with that object as its own pen.
plus = make_gdi.plus_comment(make_gdi.prec(0x4001, 0, struct.pack('<IIII', make_gdi.VERSION, 0, 96, 96)),
                             make_gdi.prec(0x4008, 0x8000 | (3 << 8) | 1, struct.pack('<I', 40) + b'\0' * 24),
                             make_gdi.prec(0x4008, 0x8000 | (3 << 8) | 1, struct.pack('<I', 40) + b'\0' * 24),
                             make_gdi.prec(0x4015, 1, struct.pack('<I', 1)))
records = plus + make_gdi.erec(14, struct.pack('<III', 0, 16, 20))
out('self-reference.emf', make_gdi.emf_file([], (10000, 5000), (1000, 500), (100, 50), 2)[:108] + records)

# A rectangle and a flood fill, which only a screen's pixels can do: drawn in part.
records = [make_gdi.wbrush(0, make_gdi.colorref(40, 170, 60)), make_gdi.wrec(0x12D, 0), make_gdi.wrec(0x41B, 900, 900, 100, 100),
           make_gdi.wrec(0x419, 0, 0, 0, 500, 500)]
out('flood.wmf', make_gdi.wmf_file(records, (0, 0, 1000, 1000), 1000, 1))

# Header fields lying over each other: a description said to start inside the fixed header, a
# pixel format over the size in micrometres (which holds nonsense); the frame and the reference
# device give the size.
records = [make_gdi.ebrush(1, 0, make_gdi.colorref(200, 30, 30)), make_gdi.eselect(1), make_gdi.eselect(0x80000008),
           make_gdi.erec(43, make_gdi.rectl(500, 0, 1000, 500))]
header = bytearray(make_gdi.emf_file(records, (10000, 5000), (1000, 500), (100, 50), 2))
struct.pack_into('<II', header, 60, 40, 40)
struct.pack_into('<III', header, 88, 16, 96, 0)
struct.pack_into('<ii', header, 100, 0x6D006F, 0x610043)
out('overlapping-header.emf', bytes(header))

# A dual file whose plain part draws nothing and whose EMF+ part draws nothing either: a fill
# with a brush that was never made.
plus = make_gdi.plus_comment(make_gdi.prec(0x4001, 1, struct.pack('<IIII', make_gdi.VERSION, 0, 96, 96)),
                             make_gdi.prec(0x400A, 7, struct.pack('<II', 7, 1) + struct.pack('<4f', 0, 0, 100, 100)),
                             make_gdi.prec(0x4002, 0))
out('dual-nothing.emf', make_gdi.emf_file([plus], (10000, 5000), (1000, 500), (100, 50), 1))

# Raster operations over areas far larger than the picture, again and again: a pattern inverted
# over a rectangle of two thousand million units, and a bitmap stretched over one by AND.
huge = [make_gdi.ebrush(1, 0, make_gdi.colorref(0, 255, 255)), make_gdi.eselect(1)]
blt = make_gdi.rectl(0, 0, 0, 0) + struct.pack('<iiiiIii', -1000000000, -1000000000, 2000000000, 2000000000, 0x005A0049,
                                               0, 0) + struct.pack('<6f', 1, 0, 0, 1, 0, 0) + struct.pack('<6I', 0, 0, 0, 0, 0, 0)
bits = make_gdi.dib8(4, 4, make_gdi.PALETTE, [1] * 16)
stretch = make_gdi.rectl(0, 0, 0, 0) + struct.pack('<iiiiiiIIIIIIii', -1000000000, -1000000000, 0, 0, 4, 4, 80,
                                                   40 + 4 * len(make_gdi.PALETTE), 80 + 40 + 4 * len(make_gdi.PALETTE),
                                                   len(bits) - 40 - 4 * len(make_gdi.PALETTE), 0, 0x008800C6,
                                                   2000000000, 2000000000)
for i in range(150):
    huge.append(make_gdi.erec(76, blt) if i % 2 else make_gdi.erec(81, stretch + bits))
out('huge-raster.emf', make_gdi.emf_file(huge, (10000, 5000), (1000, 500), (100, 50), 2))

# Block transfers that use no source cut inside their fixed part (a bar drawn before each): the
# EMF is refused, the WMF's record left out.
PATCOPY = 0x00F00021
bar = [make_gdi.ebrush(1, 0, make_gdi.colorref(0, 70, 134)), make_gdi.eselect(1), make_gdi.erec(43, make_gdi.rectl(100, 100, 300, 400))]
blt = make_gdi.rectl(0, 0, 0, 0) + struct.pack('<iiiiIii', 400, 100, 200, 300, PATCOPY, 0, 0)
out('blits-cut.emf', make_gdi.emf_file(bar + [make_gdi.erec(76, blt)], (10000, 5000), (1000, 500), (100, 50), 2))
bar = [make_gdi.wbrush(0, make_gdi.colorref(0, 70, 134)), make_gdi.wrec(0x12D, 0), make_gdi.wrec(0x41B, 400, 300, 100, 100)]
out('blits-cut.wmf', make_gdi.wmf_file(bar + [make_gdi.wrec(0x940, PATCOPY & 0xFFFF, PATCOPY >> 16, 0, 0, 300)],
                                       (0, 0, 1000, 500), 1000, 1))

# Painting past its limits, after a bar drawn whole: a path of thousands of edges each crossing
# the picture; long paths of a dotted pen; hundreds of thousands of characters of small text; a
# pattern inverted thousands of times under a clip of hundreds of holes.
bar = [make_gdi.ebrush(1, 0, make_gdi.colorref(0, 70, 134)), make_gdi.eselect(1), make_gdi.eselect(0x80000008),
       make_gdi.erec(43, make_gdi.rectl(50, 50, 250, 450))]


def polyline16(points):
    return make_gdi.erec(87, make_gdi.rectl(0, 0, 0, 0) + struct.pack('<I', len(points)) +
                         b''.join(struct.pack('<hh', *p) for p in points))


zigzag = [((i * 7) % 1000, 0 if i % 2 else 500) for i in range(3000)]
out('paint-edges.emf', make_gdi.emf_file(bar + [make_gdi.epen(2, 0, 0, 0), make_gdi.eselect(2), polyline16(zigzag)],
                                         (10000, 5000), (1000, 500), (100, 50), 3))
dotted = [make_gdi.epen(2, 2, 0, 0), make_gdi.eselect(2), make_gdi.erec(18, struct.pack('<I', 1))]
for y in range(260, 500, 20):
    dotted.append(polyline16([(0 if i % 2 else 1000, y) for i in range(400)]))
out('paint-dashes.emf', make_gdi.emf_file(bar + dotted, (10000, 5000), (1000, 500), (100, 50), 3))
bar = [make_gdi.wbrush(0, make_gdi.colorref(0, 70, 134)), make_gdi.wpen(5, 0, 0), make_gdi.wrec(0x12D, 0),
       make_gdi.wrec(0x12D, 1), make_gdi.wrec(0x41B, 450, 250, 50, 50)]
text = [make_gdi.wfont(-2), make_gdi.wrec(0x12D, 2)] + [make_gdi.wtext(300, 50 * i, b'small text ' * 2636)
                                                        for i in range(9)]
out('paint-glyphs.wmf', make_gdi.wmf_file(bar + text, (0, 0, 1000, 500), 1000, 3))
holes = [make_gdi.wrec(0x415, y + 8, x + 8, y, x) for y in range(0, 500, 25) for x in range(300, 1000, 37)]
inverted = [make_gdi.wrec(0x61D, 0x0049, 0x005A, 4, 4, (i * 53) % 490, 300 + (i * 37) % 690) for i in range(5400)]
out('paint-raster.wmf', make_gdi.wmf_file(bar + holes + inverted, (0, 0, 1000, 500), 1000, 3))

# Indexed bitmaps whose colour table is shorter than their pixels reach: 1, 4 and 8 bits a pixel
# with tables of 1, 2 and 16 colours, each 2 x 1 pixels, the first of a colour in its table, the
# second past the table's end. In an EMF and a WMF side by side, and each as a bitmap file.


def dib(bits, w, h, palette, pixels):
    """A bottom-up DIB of 1, 4 or 8 bits a pixel whose colour count is the palette's length."""
    head = struct.pack('<IiiHHIIiiII', 40, w, h, 1, bits, 0, 0, 0, 0, len(palette), 0)
    table = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in palette)
    stride = (w * bits + 31) // 32 * 4
    rows = b''
    for y in reversed(range(h)):
        row = ''.join(format(p, '0%db' % bits) for p in pixels[y * w:(y + 1) * w]).ljust(stride * 8, '0')
        rows += int(row, 2).to_bytes(stride, 'big')
    return head + table + rows


short_tables = [dib(1, 2, 1, [(200, 30, 30)], [0, 1]),
                dib(4, 2, 1, [(30, 160, 40), (30, 60, 200)], [1, 9]),
                dib(8, 2, 1, [(240, 200, 20)] * 16, [3, 22])]
stretched = []
for i, bits in enumerate(short_tables):
    info_len = len(bits) - 4
    data = make_gdi.rectl(0, 0, 0, 0) + struct.pack('<iiiiiiIIIIIIii', 200 * i, 0, 0, 0, 2, 1, 80, info_len, 80 + info_len,
                                                    4, 0, 0x00CC0020, 200, 100)
    stretched.append(make_gdi.erec(81, data + bits))
out('short-tables.emf', make_gdi.emf_file(stretched, (6000, 1000), (600, 100), (60, 10), 1))
out('short-tables.wmf', make_gdi.wmf_file([make_gdi.wrec(0xF43, 0x0020, 0x00CC, 0, 1, 2, 0, 0, 100, 200, 0, 200 * i, raw=bits)
                                          for i, bits in enumerate(short_tables)], (0, 0, 600, 100), 1000, 1))
for depth, bits in zip((1, 4, 8), short_tables):
    out('short-table-%d.bmp' % depth, b'BM' + struct.pack('<IHHI', 14 + len(bits), 0, 0, 14 + len(bits) - 4) + bits)

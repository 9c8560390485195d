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

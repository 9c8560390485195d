#!/usr/bin/env python3
"""Writes the archives of this folder: hostile and damaged ones that the restore must refuse,
and a plain one written by Info-ZIP's zip whose listing the tests know. Run it from anywhere;
it needs Info-ZIP's zip (encrypted.zip, infozip.zip). The files are kept in the repository,
so the tests never depend on this script."""
import hashlib
import os
import shutil
import struct
import subprocess
import tempfile
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DOS_TIME = (2024 - 1980) << 25 | 3 << 21 | 14 << 16 | 9 << 11 | 30 << 5  # 2024-03-14 09:30


def deflate(data):
    c = zlib.compressobj(6, zlib.DEFLATED, -15)
    return c.compress(data) + c.flush()


def entry(name, data, declared=None, crc=None, unix_mode=0o100644, flags=0, zip64=False, method=8):
    """One entry; declared overrides the uncompressed size written in the headers, crc the CRC."""
    packed = deflate(data) if method == 8 else data
    return dict(name=name.encode(), packed=packed, size=len(data) if declared is None else declared,
                crc=zlib.crc32(data) if crc is None else crc, mode=unix_mode, flags=flags, zip64=zip64,
                method=method)


def write(path, entries):
    out = bytearray()
    central = bytearray()
    for e in entries:
        offset = len(out)
        if e['zip64']:
            extra = struct.pack('<HHQQ', 1, 16, e['size'], len(e['packed']))
            size32 = csize32 = 0xFFFFFFFF
            version = 45
        else:
            extra = b''
            size32, csize32 = e['size'], len(e['packed'])
            version = 20
        out += struct.pack('<IHHHIIIIHH', 0x04034B50, version, e['flags'], e['method'], DOS_TIME, e['crc'],
                           csize32, size32, len(e['name']), len(extra))
        out += e['name'] + extra + e['packed']
        central += struct.pack('<IHHHHIIIIHHHHHII', 0x02014B50, 3 << 8 | version, version, e['flags'], e['method'],
                               DOS_TIME, e['crc'], csize32, size32, len(e['name']), len(extra), 0, 0, 0,
                               e['mode'] << 16, offset)
        central += e['name'] + extra
    start = len(out)
    out += central
    out += struct.pack('<IHHHHIIH', 0x06054B50, 0, 0, len(entries), len(entries), len(central), start, 0)
    with open(os.path.join(HERE, path), 'wb') as f:
        f.write(out)


def random_bytes(count):
    """The same bytes at every run."""
    out = bytearray()
    block = b'stocklane'
    while len(out) < count:
        block = hashlib.sha256(block).digest()
        out += block
    return bytes(out[:count])


PLAIN_SQL_DUMP = b'''--
-- PostgreSQL database dump
--

SET statement_timeout = 0;
SET client_encoding = 'UTF8';
SET standard_conforming_strings = on;

CREATE TABLE public.company (
    companykey integer NOT NULL,
    companynomer character varying(50)
);

COPY public.company (companykey, companynomer) FROM stdin;
1\t01
\\.

--
-- PostgreSQL database dump complete
--
'''


def main():
    sqlite_header = b'SQLite format 3\x00' + b'\x00' * 84
    write('dotdot.zip', [entry('Invent.idb', sqlite_header), entry('nested/../../evil.txt', b'escaped')])
    write('absolute.zip', [entry('/tmp/stocklane-evil.idb', sqlite_header)])
    write('backslash.zip', [entry('..\\stocklane-evil.idb', sqlite_header)])
    write('symlink.zip', [entry('Invent.idb', b'/etc/passwd', unix_mode=0o120777)])
    write('duplicate.zip', [entry('Invent.idb', sqlite_header), entry('old/INVENT.IDB', sqlite_header)])
    # A petabyte declared: refused for want of space before anything is read.
    write('declared-huge.zip', [entry('Invent.idb', b'\x00' * 4096, declared=1 << 50, zip64=True)])
    # Sizes that lie, with the CRC of what the data really gives.
    write('lying-more.zip', [entry('Invent.idb', b'\x00' * (1 << 20), declared=100)])
    write('lying-less.zip', [entry('Invent.idb', b'\x00' * 100, declared=1 << 20)])
    write('crc-mismatch.zip', [entry('Invent.idb', b'company data' * 100, crc=0x12345678)])
    write('not-a-database.zip', [entry('Invent.idb', b'this is no database at all\n' * 50)])
    write('not-a-dump.zip', [entry('Torvadb.dat', b'this is no dump at all\n' * 50)])
    # Named as a server backup's dump, but bytes of no kind, and a dump as plain SQL text.
    write('random-bytes.zip', [entry('Torvadb.dat', random_bytes(4096))])
    write('plain-sql-dump.zip', [entry('Torvadb.dat', PLAIN_SQL_DUMP)])
    # Begins as pg_dump's archives do, and then no more: only pg_restore can tell.
    write('damaged-dump.zip', [entry('Torvadb.dat', b'PGDMP' + random_bytes(2048))])
    write('first-not-idb.zip', [entry('readme.txt', b'read me'), entry('Invent.idb', sqlite_header)])
    write('empty.zip', [])
    with open(os.path.join(HERE, 'notazip.zip'), 'wb') as f:
        f.write(b'PK but not really a zip archive\n' * 10)
    # A dump of pg_dump's custom format chosen as it is, not zipped.
    with open(os.path.join(HERE, 'otherapp.dump'), 'wb') as f:
        f.write(b'PGDMP' + random_bytes(2048))
    whole = open(os.path.join(HERE, 'dotdot.zip'), 'rb').read()
    with open(os.path.join(HERE, 'truncated.zip'), 'wb') as f:
        f.write(whole[:len(whole) * 2 // 3])

    # Written by Info-ZIP: known names, sizes, contents and dates (local time of the machine
    # that runs the tests does not matter: zip stores the local time it reads).
    work = tempfile.mkdtemp()
    try:
        files = {'alpha.txt': b'alpha\n' * 200, 'docs/beta.txt': b'beta', 'docs/deep/gamma.bin': bytes(range(256)) * 4,
                 'empty.txt': b''}
        stamp = time.mktime((2023, 11, 5, 17, 42, 20, 0, 0, -1))
        for name, data in files.items():
            p = os.path.join(work, name)
            os.makedirs(os.path.dirname(p), exist_ok=True)
            with open(p, 'wb') as f:
                f.write(data)
            os.utime(p, (stamp, stamp))
        for name in ('infozip.zip', 'encrypted.zip'):
            if os.path.exists(os.path.join(HERE, name)):
                os.remove(os.path.join(HERE, name))
        subprocess.run(['zip', '-q', '-X', '-D', os.path.join(HERE, 'infozip.zip'), 'alpha.txt', 'docs/beta.txt',
                        'docs/deep/gamma.bin', 'empty.txt'], cwd=work, check=True)
        subprocess.run(['zip', '-q', '-X', '-P', 'secret', os.path.join(HERE, 'encrypted.zip'), 'alpha.txt'], cwd=work,
                       check=True)
    finally:
        shutil.rmtree(work)


if __name__ == '__main__':
    main()

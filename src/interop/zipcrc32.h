#pragma once
// The CRC-32 zip archives keep of each entry (zlib's crc32), computed with carry-less
// multiplication where the processor has it, several times faster than zlib's tables: the
// ".xlsx" reader checks it over every byte of a sheet it inflates.
#include <QtGlobal>

// crc32(crc, data, n) of zlib: the running value of the bytes before, updated with these.
quint32 ZipCrc32(quint32 crc, const char* data, qsizetype n);

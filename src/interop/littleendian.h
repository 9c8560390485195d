#pragma once
// The little-endian fields of the binary formats the readers take apart (compound files, BIFF
// records, encryption headers), read from and made as bytes.
#include <QByteArray>
#include <QtEndian>

namespace LittleEndian {

inline quint16 u16(const char* p) { return qFromLittleEndian<quint16>(p); }
inline quint32 u32(const char* p) { return qFromLittleEndian<quint32>(p); }
inline quint64 u64(const char* p) { return qFromLittleEndian<quint64>(p); }

inline QByteArray le32(quint32 v)
{
    QByteArray b(4, Qt::Uninitialized);
    qToLittleEndian(v, b.data());
    return b;
}

} // namespace LittleEndian

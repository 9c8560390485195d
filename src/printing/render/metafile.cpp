/*
 * Tells a metafile by its leading bytes and passes the whole data to the reader of that kind. Data
 * over the size limit is turned away before its bytes are looked at, and a refusal here comes back
 * as a null drawing with its reason in the error text.
 */
#include "metafile.h"

#include <QtEndian>

MetafileKind DetectMetafile(QByteArrayView head)
{
    if (head.size() >= 4 && qFromLittleEndian<quint32>(head.data()) == 0x9AC6CDD7)
        return MetafileKind::Wmf;
    if (head.size() >= 44 && qFromLittleEndian<quint32>(head.data()) == 1 &&
        qFromLittleEndian<quint32>(head.data() + 40) == 0x464D4520)
        return MetafileKind::Emf;
    // A plain file has no signature, so type, header length and version must all fit.
    if (head.size() >= 6) {
        const quint16 type = qFromLittleEndian<quint16>(head.data());
        const quint16 words = qFromLittleEndian<quint16>(head.data() + 2);
        const quint16 version = qFromLittleEndian<quint16>(head.data() + 4);
        if ((type == 1 || type == 2) && words == 9 && (version == 0x100 || version == 0x300))
            return MetafileKind::Wmf;
    }
    return MetafileKind::None;
}

MetafileReading ReadMetafile(QByteArrayView data, const MetafileClock& clock)
{
    if (data.size() > kMaxMetafileBytes)
        return {nullptr, QStringLiteral("the file is larger than %1 MB").arg(kMaxMetafileBytes / (1024 * 1024)), {}};
    switch (DetectMetafile(data)) {
    case MetafileKind::Wmf: return ReadWmf(data, clock);
    case MetafileKind::Emf: return ReadEmf(data, clock);
    case MetafileKind::None: break;
    }
    return {nullptr, QStringLiteral("it is no Windows metafile"), {}};
}

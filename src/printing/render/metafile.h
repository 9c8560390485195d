#pragma once
// Windows metafiles as pictures: telling a metafile by its first bytes, and reading one (WMF,
// placeable or plain, and EMF) into a vector drawing. Files are read as hostile: every size and
// count is checked against the bytes there are before anything is allocated, and the time, the
// memory, the number of operations and the work of painting them are bounded.
#include "vectordrawing.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The largest metafile read.
constexpr qint64 kMaxMetafileBytes = 64LL * 1024 * 1024;

struct MetafileReading {
    // Null when nothing can be drawn; error then says why.
    std::shared_ptr<const VectorDrawing> drawing;
    QString error;
    // What a drawn metafile leaves out (records not drawn, limits reached), for the user.
    QStringList notDrawn;
};

enum class MetafileKind { None, Wmf, Emf };

// The kind of metafile data begins like.
MetafileKind DetectMetafile(QByteArrayView head);
MetafileReading ReadMetafile(QByteArrayView data, const MetafileClock& clock = {});

// The kinds' own readers.
MetafileReading ReadWmf(QByteArrayView data, const MetafileClock& clock = {});
MetafileReading ReadEmf(QByteArrayView data, const MetafileClock& clock = {});

#include "compoundfile.h"

#include "littleendian.h"

#include <QBitArray>
#include <QIODevice>
#include <limits>
#include <vector>

using namespace LittleEndian;

namespace {

constexpr quint32 MaxSector = 0xFFFFFFFA; // the numbers above are markers
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 NoStream = 0xFFFFFFFF;
constexpr int HeaderBytes = 512;
constexpr int EntryBytes = 128;
constexpr int MiniSectorBytes = 64;
constexpr qint64 MiniStreamCutoff = 4096;
constexpr int HeaderFatSectors = 109;
// The most bytes the directory, the small-stream table and the small-stream container may take.
constexpr qint64 MaxTableBytes = 64LL * 1024 * 1024;

} // namespace

bool CompoundFile::open(QIODevice* device, QString* detail)
{
    device_ = device;
    fileSize_ = device->size();
    char header[HeaderBytes];
    if (fileSize_ < HeaderBytes || !device->seek(0) || device->read(header, HeaderBytes) != HeaderBytes) {
        *detail = QStringLiteral("it ends inside its compound-file header");
        return false;
    }
    const quint16 major = u16(header + 0x1A);
    sectorShift_ = u16(header + 0x1E);
    if (QByteArray(header, 8) != QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") || u16(header + 0x1C) != 0xFFFE
        || !((major == 3 && sectorShift_ == 9) || (major == 4 && sectorShift_ == 12)) || u16(header + 0x20) != 6
        || u32(header + 0x38) != MiniStreamCutoff) {
        *detail = QStringLiteral("its compound-file header is broken");
        return false;
    }
    const qint64 sectorBytes = qint64(1) << sectorShift_;
    fileSectors_ = quint32(std::max<qint64>(0, (fileSize_ + sectorBytes - 1) / sectorBytes - 1));
    const quint32 fatSectors = u32(header + 0x2C);
    const qint64 perSector = sectorBytes / 4;
    // Writers may give the table more sectors than its chains need (spare ones, all free): any
    // number is sound as long as each is a sector of the file of its own, which also keeps the
    // table within the file's size.
    if (fatSectors > fileSectors_) {
        *detail = QStringLiteral("its allocation table is larger than the file");
        return false;
    }

    // Where the allocation table lies: the first 109 sectors in the header, the others in a
    // chain of sectors each ending with the number of the next.
    std::vector<quint32> fatAt;
    for (int i = 0; i < HeaderFatSectors && fatAt.size() < fatSectors; ++i)
        fatAt.push_back(u32(header + 0x4C + 4 * i));
    QByteArray sector(sectorBytes, Qt::Uninitialized);
    QBitArray seen(static_cast<qsizetype>(fileSectors_));
    for (quint32 next = u32(header + 0x44); fatAt.size() < fatSectors;) {
        if (next >= fileSectors_ || seen.testBit(int(next))) {
            *detail = next >= fileSectors_ ? QStringLiteral("the list of its allocation table is cut short")
                                           : QStringLiteral("the list of its allocation table loops");
            return false;
        }
        seen.setBit(int(next));
        if (!readSector(next, sector.data(), detail))
            return false;
        for (int i = 0; i < perSector - 1 && fatAt.size() < fatSectors; ++i)
            fatAt.push_back(u32(sector.constData() + 4 * i));
        next = u32(sector.constData() + 4 * (perSector - 1));
    }
    fat_.resize(qsizetype(fatSectors) * perSector);
    QBitArray isFat(static_cast<qsizetype>(fileSectors_));
    for (quint32 i = 0; i < fatSectors; ++i) {
        if (fatAt[i] > MaxSector) { // a marker (the header's own place, -1, among them) in place of a sector
            *detail = QStringLiteral("the list of its allocation table names fewer sectors than its header counts");
            return false;
        }
        if (fatAt[i] >= fileSectors_) {
            *detail = QStringLiteral("its allocation table lies beyond the end of the file");
            return false;
        }
        if (isFat.testBit(int(fatAt[i]))) {
            *detail = QStringLiteral("the list of its allocation table names a sector twice");
            return false;
        }
        isFat.setBit(int(fatAt[i]));
        if (!readSector(fatAt[i], sector.data(), detail))
            return false;
        for (int k = 0; k < perSector; ++k)
            fat_[qsizetype(i) * perSector + k] = u32(sector.constData() + 4 * k);
    }

    QByteArray directory;
    if (!readChain(fat_, u32(header + 0x30), -1, false, &directory, detail))
        return false;
    const int entries = int(directory.size() / EntryBytes);
    auto entryAt = [&](int i) { return directory.constData() + qsizetype(i) * EntryBytes; };
    if (entries == 0 || entryAt(0)[0x42] != 5) {
        *detail = QStringLiteral("its directory has no root");
        return false;
    }
    // The root's children form a tree through their left and right siblings.
    QBitArray visited(entries);
    std::vector<quint32> pending{u32(entryAt(0) + 0x4C)};
    while (!pending.empty()) {
        const quint32 id = pending.back();
        pending.pop_back();
        if (id == NoStream)
            continue;
        if (id >= quint32(entries) || visited.testBit(int(id))) {
            *detail = id >= quint32(entries) ? QStringLiteral("its directory names an entry it does not have")
                                             : QStringLiteral("its directory loops");
            return false;
        }
        visited.setBit(int(id));
        const char* e = entryAt(int(id));
        pending.push_back(u32(e + 0x44));
        pending.push_back(u32(e + 0x48));
        const int nameBytes = u16(e + 0x40);
        if (e[0x42] != 2 || nameBytes < 2 || nameBytes > 64 || nameBytes % 2 != 0)
            continue;
        Entry s;
        for (int i = 0; i < nameBytes / 2 - 1; ++i)
            s.name += QChar(u16(e + 2 * i));
        s.start = u32(e + 0x74);
        // Version 3 files may leave anything in the high half of the size.
        s.size = major == 3 ? u32(e + 0x78) : u64(e + 0x78);
        streams_.append(s);
    }

    Entry rootEntry;
    rootEntry.start = u32(entryAt(0) + 0x74);
    rootEntry.size = major == 3 ? u32(entryAt(0) + 0x78) : u64(entryAt(0) + 0x78);
    bool small = false;
    for (const Entry& s : std::as_const(streams_))
        small = small || s.size < quint64(MiniStreamCutoff);
    // The small streams live in the root's stream, in 64-byte sectors of their own table.
    if (small && rootEntry.size > 0) {
        QByteArray table;
        if (!readChain(fat_, u32(header + 0x3C), -1, false, &table, detail))
            return false;
        miniFat_.resize(table.size() / 4);
        for (qsizetype i = 0; i < miniFat_.size(); ++i)
            miniFat_[i] = u32(table.constData() + 4 * i);
        if (rootEntry.size > quint64(std::min(fileSize_, MaxTableBytes))) {
            *detail = QStringLiteral("its stream of small streams is too large");
            return false;
        }
        // Its size counts whole small sectors: a file may end in the padding of the last one,
        // after the last byte of the last small stream, and is read as far as it goes.
        miniStreamSize_ = qint64(rootEntry.size);
        if (!readChain(fat_, rootEntry.start, miniStreamSize_, false, &miniStream_, detail, true))
            return false;
    }
    return true;
}

bool CompoundFile::readSector(quint32 sector, char* into, QString* detail) const
{
    const qint64 bytes = qint64(1) << sectorShift_;
    if (!device_->seek((qint64(sector) + 1) << sectorShift_) || device_->read(into, bytes) != bytes) {
        *detail = QStringLiteral("it ends before the data it names");
        return false;
    }
    return true;
}

bool CompoundFile::readChain(const QVector<quint32>& table, quint32 start, qint64 bytes, bool mini, QByteArray* out,
                             QString* detail, bool toFileEnd) const
{
    const qint64 unit = mini ? MiniSectorBytes : qint64(1) << sectorShift_;
    // The sectors first, each at most once: a chain can be no longer than its table.
    std::vector<quint32> chain;
    QBitArray seen(table.size());
    for (quint32 s = start; bytes < 0 || qint64(chain.size()) * unit < bytes; s = table[s]) {
        if (s == EndOfChain && bytes < 0)
            break;
        if (bytes < 0 && qint64(chain.size()) * unit >= MaxTableBytes) {
            *detail = QStringLiteral("its directory or a table of it is too large");
            return false;
        }
        if (s == EndOfChain) {
            *detail = QStringLiteral("a stream ends before its stated size");
            return false;
        }
        if (s >= quint32(table.size())) {
            *detail = QStringLiteral("a sector chain is broken");
            return false;
        }
        if (seen.testBit(int(s))) {
            *detail = QStringLiteral("a sector chain loops");
            return false;
        }
        // Checked here, so that what is allocated below stays within the file (of a small sector,
        // the bytes the stream takes of it).
        if (mini) {
            const qint64 end = qint64(s) * MiniSectorBytes + std::min(unit, bytes - qint64(chain.size()) * unit);
            if (end > miniStream_.size()) {
                *detail = end > miniStreamSize_ ? QStringLiteral("a small stream lies beyond the stream that holds it")
                                                : QStringLiteral("it ends before the data it names");
                return false;
            }
        } else if (s >= fileSectors_) {
            *detail = QStringLiteral("it ends before the data it names");
            return false;
        }
        seen.setBit(int(s));
        chain.push_back(s);
    }
    const qint64 total = bytes < 0 ? qint64(chain.size()) * unit : bytes;
    out->resize(total);
    qint64 at = 0;
    for (size_t i = 0; i < chain.size() && at < total; ++i) {
        if (mini) {
            const qint64 n = std::min(unit, total - at);
            memcpy(out->data() + at, miniStream_.constData() + qint64(chain[i]) * MiniSectorBytes, size_t(n));
            at += n;
            continue;
        }
        // Runs of sectors that follow each other in the file are read at once.
        size_t run = 1;
        while (i + run < chain.size() && chain[i + run] == chain[i] + run)
            ++run;
        const qint64 n = std::min(qint64(run) * unit, total - at);
        const qint64 got = device_->seek((qint64(chain[i]) + 1) << sectorShift_) ? device_->read(out->data() + at, n) : -1;
        if (got != n) {
            if (toFileEnd && got >= 0 && i + run == chain.size()) { // the file ends in the last run
                out->resize(at + got);
                return true;
            }
            *detail = QStringLiteral("it ends before the data it names");
            return false;
        }
        at += n;
        i += run - 1;
    }
    return true;
}

const CompoundFile::Entry* CompoundFile::find(const QString& name) const
{
    for (const Entry& s : streams_) {
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

bool CompoundFile::hasStream(const QString& name) const { return find(name) != nullptr; }

qint64 CompoundFile::streamSize(const QString& name) const
{
    const Entry* s = find(name);
    return s ? qint64(std::min<quint64>(s->size, quint64(std::numeric_limits<qint64>::max()))) : -1;
}

std::optional<QByteArray> CompoundFile::stream(const QString& name, qint64 maxBytes, QString* detail) const
{
    const Entry* s = find(name);
    if (!s) {
        *detail = QStringLiteral("it has no stream \"%1\"").arg(name);
        return std::nullopt;
    }
    if (s->size > quint64(maxBytes) || s->size > quint64(fileSize_)) {
        *detail = s->size > quint64(fileSize_) ? QStringLiteral("its stream \"%1\" is larger than the file").arg(name)
                                              : QStringLiteral("its stream \"%1\" is larger than %2 bytes").arg(name).arg(maxBytes);
        return std::nullopt;
    }
    QByteArray bytes;
    const bool mini = s->size < quint64(MiniStreamCutoff);
    if (!readChain(mini ? miniFat_ : fat_, s->start, qint64(s->size), mini, &bytes, detail))
        return std::nullopt;
    return bytes;
}

#pragma once
// A compound file (the container of ".xls" workbooks, and of Office files encrypted with a
// password), read through a device: the streams of its root storage by name.
// Every size and sector number the file states is checked against the file: a sector chain
// that loops or leaves the file, an allocation table that names one sector twice, a directory
// that names itself, or a stream longer than its chain is reported as damage. A file may end in
// the padding of its last sector: a stream whose bytes are all there is read. Nothing is read
// ahead: memory stays within the allocation table (no larger than the file), the directory and
// the stream asked for.
// Does not: open streams inside sub-storages, check the red-black balance of the directory,
// or write anything.
#include <QByteArray>
#include <QString>
#include <QVector>
#include <optional>

class QIODevice;

class CompoundFile {
public:
    // Reads the header, the allocation tables and the directory of the file on device (open for
    // reading, seekable). False with *detail set to the damage found, said so that it can follow
    // "is damaged: ".
    bool open(QIODevice* device, QString* detail);

    // Whether the root storage holds a stream of that name (names compare without case, as the
    // format has them).
    bool hasStream(const QString& name) const;
    // The size its directory entry states for that stream; -1 when there is none.
    qint64 streamSize(const QString& name) const;
    // The bytes of that stream; nullopt with *detail set when it is missing, longer than
    // maxBytes, or its sectors are damaged.
    std::optional<QByteArray> stream(const QString& name, qint64 maxBytes, QString* detail) const;

private:
    struct Entry {
        QString name;
        quint32 start = 0;
        quint64 size = 0;
    };
    bool readSector(quint32 sector, char* into, QString* detail) const;
    // The bytes of a chain (all its sectors when bytes is -1); toFileEnd: what the file holds of
    // its last run of sectors when it ends there.
    bool readChain(const QVector<quint32>& table, quint32 start, qint64 bytes, bool mini, QByteArray* out,
                   QString* detail, bool toFileEnd = false) const;
    bool readTable(quint32 start, QVector<quint32>* table, QString* detail) const;
    const Entry* find(const QString& name) const;

    QIODevice* device_ = nullptr;
    qint64 fileSize_ = 0;
    int sectorShift_ = 9;
    quint32 fileSectors_ = 0; // sectors that start inside the file
    QVector<quint32> fat_, miniFat_;
    QByteArray miniStream_;      // as far as the file holds it
    qint64 miniStreamSize_ = 0;  // as its directory entry states it
    QVector<Entry> streams_; // the streams of the root storage
};

// The ".xlsx" reader alone: a sheet of 100,000 rows of 11 cells (inline strings and numbers, the
// list import's bench sheet) opened and read whole (Workbook::open + readTable(0)), against
// inflating every part of the same file with zlib alone (the file read, its central directory
// walked, each entry inflated into memory and its CRC checked). The two take turns five times; target at most 2.5x.
// Both start with memory given back to the system, as a single import does; the same in memory
// the other side just freed is printed for information.
// The same read without the sheet scanner (QXmlStreamReader alone) is printed for information.
// Usage: bench_xlsxread_bench [scale]
#include "benchsupport.h"
#include "itemsheet.h"
#include "interop/workbook.h"
#include "interop/xlsxworkbook.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cstring>
#include <malloc.h>
#include <zlib.h>

namespace {

constexpr double Target = 2.5;

quint32 le32(const char* p)
{
    quint32 v;
    std::memcpy(&v, p, 4);
    return qFromLittleEndian(v);
}

quint16 le16(const char* p)
{
    quint16 v;
    std::memcpy(&v, p, 2);
    return qFromLittleEndian(v);
}

// Every entry of a zip file inflated with zlib; the bytes unpacked, -1 on failure. The archive
// has no comment and no zip64 records (the bench writes it).
qint64 inflateParts(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray zip = f.readAll();
    const char* z = zip.constData();
    if (zip.size() < 22 || le32(z + zip.size() - 22) != 0x06054b50)
        return -1;
    const char* end = z + zip.size() - 22;
    const int entries = le16(end + 10);
    const char* cd = z + le32(end + 16);
    QByteArray out;
    qint64 total = 0;
    for (int e = 0; e < entries; ++e) {
        const int method = le16(cd + 10);
        const quint32 crc = le32(cd + 16), packed = le32(cd + 20), size = le32(cd + 24);
        const char* local = z + le32(cd + 42);
        const char* data = local + 30 + le16(local + 26) + le16(local + 28);
        cd += 46 + le16(cd + 28) + le16(cd + 30) + le16(cd + 32);
        out.resize(size);
        if (method == 0) {
            std::memcpy(out.data(), data, size);
        } else {
            z_stream s{};
            if (inflateInit2(&s, -MAX_WBITS) != Z_OK)
                return -1;
            s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
            s.avail_in = packed;
            s.next_out = reinterpret_cast<Bytef*>(out.data());
            s.avail_out = size;
            const int rc = inflate(&s, Z_FINISH);
            inflateEnd(&s);
            if (rc != Z_STREAM_END || s.total_out != size)
                return -1;
        }
        // The reader's library checks each part's CRC too.
        if (crc32(0, reinterpret_cast<const Bytef*>(out.constData()), size) != crc)
            return -1;
        total += size;
    }
    return total;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = bench::scaledBy(argc, argv, 100)(100000);
    QTemporaryDir dir;
    const QString path = dir.filePath("items.xlsx");
    if (!bench::writeItemsXlsx(path, rows)) {
        std::fprintf(stderr, "writing %s failed\n", qPrintable(path));
        return 1;
    }
    qsizetype read = 0;
    QString error;
    auto openAndRead = [&] {
        const auto book = Workbook::open(path, &error);
        const auto table = book ? book->readTable(0, &error) : std::nullopt;
        read = table ? table->rows.size() : -1;
    };
    qint64 unpacked = 0;
    // Each side starts with what the other freed given back to the system: otherwise the side
    // run second takes its big buffers from pages the first already touched, and the page
    // faults (a large share of inflating 50 MB) fall on one side only, as the heap happens to be.
    const auto trimmed = [] { malloc_trim(0); };
    const auto ms = bench::takeTurns(5, {openAndRead, [&] { unpacked = inflateParts(path); }}, trimmed);
    if (read != rows || unpacked <= 0) {
        std::fprintf(stderr, "reading failed: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%d rows x 11 cells: %lld bytes packed, %lld unpacked\n", rows, QFileInfo(path).size(),
                static_cast<long long>(unpacked));
    const bool ok = bench::reportTurns("xlsx", "open + readTable / zlib inflate of the parts", ms, 0, 1, Target);
    // The same without giving memory back: each side then takes the pages the other just freed,
    // and what is left is the work alone (inflating 50 MB costs little beyond its page faults).
    const auto warm = bench::takeTurns(5, {openAndRead, [&] { inflateParts(path); }});
    bench::reportTurns("xlsx", "  (information) in pages the other side freed", warm, 0, 1, 0);
    XlsxWorkbook::useScanner(false);
    const auto parsed = bench::takeTurns(5, {openAndRead, [&] { inflateParts(path); }}, trimmed);
    XlsxWorkbook::useScanner(true);
    bench::reportTurns("xlsx", "  (information) through QXmlStreamReader alone", parsed, 0, 1, 0);
    return ok ? 0 : 1;
}

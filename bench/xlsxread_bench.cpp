// The ".xlsx" reader alone: a sheet of 100,000 rows of 11 cells (inline strings and numbers, the
// list import's bench sheet) opened and read whole (Workbook::open + readTable(0)), against
// inflating every part of the same file with zlib alone through a buffer of the reader's own
// window size, as the reader draws a sheet (the file read, its central directory walked, each
// entry inflated a window at a time and its CRC checked). The two take turns five times, in the
// same memory (neither gives memory back to the system first); target at most 3x. The table the
// read returns is let go between the turns, untimed: what that takes is printed apart.
// For information: the same against inflating each part whole into memory, and the read
// without the sheet scanner (QXmlStreamReader alone).
// Usage: bench_xlsxread_bench [scale]
#include "benchsupport.h"
#include "itemsheet.h"
#include "interop/sheetxmlscanner.h"
#include "interop/workbook.h"
#include "interop/xlsxworkbook.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cstring>
#include <zlib.h>

namespace {

constexpr double Target = 3;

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

// Where each entry of a zip file starts, read from its central directory; empty when the
// archive has a comment or zip64 records (the bench writes none).
struct Entry {
    int method;
    quint32 crc, packed, size;
    const char* data;
};
std::vector<Entry> entriesOf(const QByteArray& zip)
{
    const char* z = zip.constData();
    if (zip.size() < 22 || le32(z + zip.size() - 22) != 0x06054b50)
        return {};
    const char* end = z + zip.size() - 22;
    const int count = le16(end + 10);
    const char* cd = z + le32(end + 16);
    std::vector<Entry> entries;
    for (int e = 0; e < count; ++e) {
        const char* local = z + le32(cd + 42);
        entries.push_back({le16(cd + 10), le32(cd + 16), le32(cd + 20), le32(cd + 24),
                           local + 30 + le16(local + 26) + le16(local + 28)});
        cd += 46 + le16(cd + 28) + le16(cd + 30) + le16(cd + 32);
    }
    return entries;
}

// Every entry of a zip file inflated with zlib through a buffer of `window` bytes, each one's
// CRC checked (the reader's library checks it too); the bytes unpacked, -1 on failure.
qint64 streamParts(const QString& path, qint64 window)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray zip = f.readAll();
    const std::vector<Entry> entries = entriesOf(zip);
    std::unique_ptr<char[]> buffer(new char[size_t(window)]);
    auto* const out = reinterpret_cast<Bytef*>(buffer.get());
    qint64 total = 0;
    for (const Entry& e : entries) {
        uLong crc = crc32(0, nullptr, 0);
        if (e.method == 0) {
            crc = crc32(crc, reinterpret_cast<const Bytef*>(e.data), e.size);
        } else {
            z_stream s{};
            if (inflateInit2(&s, -MAX_WBITS) != Z_OK)
                return -1;
            s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(e.data));
            s.avail_in = e.packed;
            int rc = Z_OK;
            while (rc == Z_OK) {
                s.next_out = out;
                s.avail_out = uInt(window);
                rc = inflate(&s, Z_NO_FLUSH);
                crc = crc32(crc, out, uInt(window) - s.avail_out);
            }
            inflateEnd(&s);
            if (rc != Z_STREAM_END || s.total_out != e.size)
                return -1;
        }
        if (crc != e.crc)
            return -1;
        total += e.size;
    }
    return entries.empty() ? -1 : total;
}

// The same with each entry inflated whole into memory.
qint64 inflateParts(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray zip = f.readAll();
    const std::vector<Entry> entries = entriesOf(zip);
    QByteArray out;
    qint64 total = 0;
    for (const Entry& e : entries) {
        out.resize(e.size);
        if (e.method == 0) {
            std::memcpy(out.data(), e.data, e.size);
        } else {
            z_stream s{};
            if (inflateInit2(&s, -MAX_WBITS) != Z_OK)
                return -1;
            s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(e.data));
            s.avail_in = e.packed;
            s.next_out = reinterpret_cast<Bytef*>(out.data());
            s.avail_out = e.size;
            const int rc = inflate(&s, Z_FINISH);
            inflateEnd(&s);
            if (rc != Z_STREAM_END || s.total_out != e.size)
                return -1;
        }
        if (crc32(0, reinterpret_cast<const Bytef*>(out.constData()), e.size) != e.crc)
            return -1;
        total += e.size;
    }
    return entries.empty() ? -1 : total;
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
    // The table a read returns is the caller's: it is let go before the next side runs, untimed
    // (the reference has none), and how long that takes is printed for information.
    std::optional<WorkbookTable> table;
    std::vector<double> letGo;
    const auto letTableGo = [&] {
        if (!table)
            return;
        QElapsedTimer t;
        t.start();
        table.reset();
        letGo.push_back(t.nsecsElapsed() / 1e6);
    };
    auto openAndRead = [&] {
        const auto book = Workbook::open(path, &error);
        table = book ? book->readTable(0, &error) : std::nullopt;
        read = table ? table->rows.size() : -1;
    };
    qint64 unpacked = 0, whole = 0;
    const auto streamed = [&] { unpacked = streamParts(path, SheetXmlScanner::DefaultWindow); };
    const auto ms = bench::takeTurns(5, {openAndRead, streamed}, letTableGo);
    if (read != rows || unpacked <= 0 || (whole = inflateParts(path)) != unpacked) {
        std::fprintf(stderr, "reading failed: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%d rows x 11 cells: %lld bytes packed, %lld unpacked; a window of %lld bytes\n", rows,
                QFileInfo(path).size(), static_cast<long long>(unpacked), static_cast<long long>(SheetXmlScanner::DefaultWindow));
    const bool ok = bench::reportTurns("xlsx", "open + readTable / streaming zlib inflate", ms, 0, 1, Target);
    std::printf("xlsx         (information) letting the table go: min %.2f med %.2f ms\n", bench::minOf(letGo),
                bench::medianOf(letGo));
    const auto inMemory = bench::takeTurns(5, {openAndRead, [&] { inflateParts(path); }}, letTableGo);
    bench::reportTurns("xlsx", "  (information) / each part inflated whole", inMemory, 0, 1, 0);
    XlsxWorkbook::useScanner(false);
    const auto parsed = bench::takeTurns(5, {openAndRead, streamed}, letTableGo);
    XlsxWorkbook::useScanner(true);
    bench::reportTurns("xlsx", "  (information) QXmlStreamReader alone / streaming", parsed, 0, 1, 0);
    return ok ? 0 : 1;
}

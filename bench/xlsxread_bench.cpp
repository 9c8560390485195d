// The ".xlsx" reader alone: a sheet of 100,000 rows of 11 cells (inline strings and numbers, the
// list import's bench sheet) opened and read whole (Workbook::open + readTable(0)).
// Median of five runs; target: at most 600 ms. The same read without the sheet scanner
// (QXmlStreamReader alone) is printed for information.
// Usage: bench_xlsxread_bench [scale]
#include "benchsupport.h"
#include "itemsheet.h"
#include "interop/workbook.h"
#include "interop/xlsxworkbook.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

constexpr double TargetMs = 600;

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
    const double ms = bench::medianMs(openAndRead);
    if (read != rows) {
        std::fprintf(stderr, "reading failed: %s\n", qPrintable(error));
        return 1;
    }
    XlsxWorkbook::useScanner(false);
    const double parsedMs = bench::medianMs(openAndRead);
    XlsxWorkbook::useScanner(true);
    const bool ok = ms <= TargetMs * rows / 100000;
    std::printf("%d rows x 11 cells (%lld bytes packed): open + readTable %.1f ms (target <= %.0f ms)%s\n", rows,
                QFileInfo(path).size(), ms, TargetMs * rows / 100000, ok ? "" : "  MISSED");
    std::printf("the same through QXmlStreamReader alone: %.1f ms\n", parsedMs);
    return ok ? 0 : 1;
}

// The ".xlsx" reader alone: a sheet of 100,000 rows of 10 cells (inline strings and numbers, as
// the list import's bench writes it) opened and read whole (Workbook::open + readTable(0)).
// Median of five runs; target: at most 600 ms. The same read without the sheet scanner
// (QXmlStreamReader alone) is printed for information.
// Usage: bench_xlsxread_bench [scale]
#include "benchsupport.h"
#include "interop/workbook.h"
#include "interop/xlsxworkbook.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <zip.h>

namespace {

constexpr double TargetMs = 600;

QByteArray cellXml(int row, int column)
{
    const QByteArray ref = QByteArray(1, char('A' + column)) + QByteArray::number(row + 1);
    QByteArray text;
    switch (column) {
    case 0: text = "Item " + QByteArray::number(row); break;
    case 1: text = "Described, item " + QByteArray::number(row); break;
    case 2: text = "B" + QByteArray::number(row); break;
    case 3: text = "PO text " + QByteArray::number(row); break;
    case 4: return "<c r=\"" + ref + "\"><v>" + QByteArray::number(row % 100 + 0.25) + "</v></c>";
    case 5: return "<c r=\"" + ref + "\"><v>" + QByteArray::number(row % 90 + 1.5) + "</v></c>";
    case 6: return "<c r=\"" + ref + "\"><v>" + QByteArray::number(row % 80 + 2.75) + "</v></c>";
    case 7: return "<c r=\"" + ref + "\"><v>" + QByteArray::number(row % 7) + "</v></c>";
    case 8: text = "K" + QByteArray::number(row % 13); break;
    default: text = "note";
    }
    return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

bool addPart(zip_t* z, const char* name, const QByteArray& data)
{
    auto* copy = static_cast<char*>(malloc(size_t(data.size())));
    memcpy(copy, data.constData(), size_t(data.size()));
    zip_source_t* s = zip_source_buffer(z, copy, zip_uint64_t(data.size()), 1);
    return s && zip_file_add(z, name, s, ZIP_FL_OVERWRITE) >= 0;
}

bool writeXlsx(const QString& path, int rows)
{
    int err = 0;
    zip_t* z = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        return false;
    QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/"
                       "spreadsheetml/2006/main\"><sheetData>";
    for (int r = 0; r <= rows; ++r) {
        sheet += "<row r=\"" + QByteArray::number(r + 1) + "\">";
        for (int c = 0; c < 10; ++c)
            sheet += r == 0 ? "<c r=\"" + QByteArray(1, char('A' + c)) + "1\" t=\"inlineStr\"><is><t>Column " +
                                  QByteArray::number(c) + "</t></is></c>"
                            : cellXml(r, c);
        sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";
    const QByteArray rels = "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/"
                            "2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
                            "officeDocument/2006/relationships/";
    const bool ok = addPart(z, "_rels/.rels", rels + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>")
        && addPart(z, "xl/workbook.xml",
                   "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                   "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
                   "<sheet name=\"Items\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>")
        && addPart(z, "xl/_rels/workbook.xml.rels", rels + "worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>")
        && addPart(z, "xl/worksheets/sheet1.xml", sheet);
    return zip_close(z) == 0 && ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = bench::scaledBy(argc, argv, 100)(100000);
    QTemporaryDir dir;
    const QString path = dir.filePath("items.xlsx");
    if (!writeXlsx(path, rows)) {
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
    std::printf("%d rows x 10 cells (%lld bytes packed): open + readTable %.1f ms (target <= %.0f ms)%s\n", rows,
                QFileInfo(path).size(), ms, TargetMs * rows / 100000, ok ? "" : "  MISSED");
    std::printf("the same through QXmlStreamReader alone: %.1f ms\n", parsedMs);
    return ok ? 0 : 1;
}

// The list import: 100,000 new items appended from a CSV file through the "&Import" run
// (reader, grid rows, RunCsvAppend) and added from an ".xlsx" the bench writes through the
// "Add Products" run (workbook reader, RunSheetImport), each against psql's \copy of the same
// rows from the same CSV (PostgreSQL): every column, FullName included, so both store the same
// rows and fill the same index. SQLite's times are printed for information, and so are the
// ratios against \copy of the rows without FullName (its index then holds only empty names).
// Each turn starts from an empty table. Five turns.
// Usage: bench_listimport_bench [scale]
#include "benchsupport.h"
#include "core/data/dialect.h"
#include "database/schema.h"
#include "database/schemacatalog.h"
#include "interop/csvreader.h"
#include "interop/listimport.h"
#include "interop/workbook.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <zip.h>

namespace {

constexpr double Target = 1 / 0.3; // at least 0.3x of \copy's throughput
int Rows = 100000;
const QStringList Columns{"ProductName", "InvDescription", "ProductCode", "PODescription", "YourCost", "ListPrice",
                          "SalesPrice", "Weight", "KeyCode", "Comments", "FullName"};
const QStringList WithoutFullName = Columns.mid(0, Columns.size() - 1);

QString CellOf(int row, int column)
{
    switch (column) {
    case 0: return QStringLiteral("Item %1").arg(row);
    case 1: return QStringLiteral("Described, item %1").arg(row);
    case 2: return QStringLiteral("B%1").arg(row);
    case 3: return QStringLiteral("PO text %1").arg(row);
    case 4: return QString::number(row % 100 + 0.25);
    case 5: return QString::number(row % 90 + 1.5);
    case 6: return QString::number(row % 80 + 2.75);
    case 7: return QString::number(row % 7);
    case 8: return QStringLiteral("K%1").arg(row % 13);
    case 9: return QStringLiteral("note");
    default: return QStringLiteral("Item %1").arg(row);
    }
}

bool writeCsv(const QString& path, const QStringList& columns)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray out = columns.join(',').toUtf8() + "\n";
    for (int r = 0; r < Rows; ++r) {
        QStringList cells;
        for (int c = 0; c < columns.size(); ++c)
            cells << (c == 1 ? '"' + CellOf(r, c) + '"' : CellOf(r, c));
        out += cells.join(',').toUtf8() + "\n";
    }
    return f.write(out) == out.size();
}

bool addPart(zip_t* z, const char* name, const QByteArray& data)
{
    auto* copy = static_cast<char*>(malloc(size_t(data.size())));
    memcpy(copy, data.constData(), size_t(data.size()));
    zip_source_t* s = zip_source_buffer(z, copy, zip_uint64_t(data.size()), 1);
    return s && zip_file_add(z, name, s, ZIP_FL_OVERWRITE) >= 0;
}

bool writeXlsx(const QString& path)
{
    int err = 0;
    zip_t* z = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        return false;
    QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/"
                       "spreadsheetml/2006/main\"><sheetData>";
    auto cell = [](int r, int c, const QString& text, bool number) {
        const QByteArray ref = QByteArray(1, char('A' + c)) + QByteArray::number(r + 1);
        if (number)
            return "<c r=\"" + ref + "\"><v>" + text.toUtf8() + "</v></c>";
        return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + text.toHtmlEscaped().toUtf8() + "</t></is></c>";
    };
    sheet += "<row r=\"1\">";
    for (int c = 0; c < Columns.size(); ++c)
        sheet += cell(0, c, Columns[c], false);
    sheet += "</row>";
    for (int r = 0; r < Rows; ++r) {
        sheet += "<row r=\"" + QByteArray::number(r + 2) + "\">";
        for (int c = 0; c < Columns.size(); ++c)
            sheet += cell(r + 1, c, CellOf(r, c), c >= 4 && c <= 7);
        sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";
    const bool ok =
        addPart(z, "[Content_Types].xml",
                "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
                "spreadsheetml.sheet.main+xml\"/><Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\""
                "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>")
        && addPart(z, "_rels/.rels",
                   "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                   "relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
                   "2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>")
        && addPart(z, "xl/workbook.xml",
                   "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                   "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
                   "<sheet name=\"Items\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>")
        && addPart(z, "xl/_rels/workbook.xml.rels",
                   "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                   "relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
                   "2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>")
        && addPart(z, "xl/worksheets/sheet1.xml", sheet);
    return zip_close(z) == 0 && ok;
}

void fail(const char* what, const QString& why)
{
    std::fprintf(stderr, "%s failed: %s\n", what, qPrintable(why));
    std::exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Rows = bench::scaledBy(argc, argv, 100)(Rows);
    InstallSchemaInfo();
    QTemporaryDir dir;
    const QString csv = dir.filePath("items.csv"), xlsx = dir.filePath("items.xlsx"),
                  unnamed = dir.filePath("unnamed.csv");
    if (!writeCsv(csv, Columns) || !writeCsv(unnamed, WithoutFullName) || !writeXlsx(xlsx))
        fail("writing the sources", dir.path());
    std::printf("%d items; throughput ratio target: \\copy time / import time >= 0.3\n", Rows);

    return bench::onBothEngines([&](const char* engine, Connection& c) {
        if (!CreateTables(c))
            fail("schema", c.errors().value(0).description);
        QString error;
        const QString sql = "SELECT " + Columns.join(", ") + " FROM Product";
        auto target = OpenImportTarget(c, "Product", sql, "ProductCode", &error);
        if (!target)
            fail("destination", error);
        auto clear = [&] { bench::run(c, bench::isServer(engine) ? "TRUNCATE Product" : "DELETE FROM Product"); };
        auto append = [&] {
            clear();
            auto records = ReadCsvFile(csv, &error);
            if (!records)
                fail("csv", error);
            const auto rows = CsvGridRows(*records, 1, int(Columns.size()), {});
            const auto out = RunCsvAppend(c, *target, rows, Columns, 2);
            if (!out.ok || out.added != Rows)
                fail("append", out.error);
        };
        auto addProducts = [&] {
            clear();
            auto book = Workbook::open(xlsx, &error);
            auto table = book ? book->readTable(0, &error) : std::nullopt;
            if (!table)
                fail("workbook", error);
            const auto out = RunSheetImport(c, *target, table->rows, Columns, 2, true);
            if (!out.ok || out.added != Rows)
                fail("add products", out.error);
        };
        if (!bench::isServer(engine)) {
            const auto ms = bench::takeTurns(5, {append, addProducts});
            std::printf("%-10s %-46s %9.2f ms  (%.0f rows/s)\n", engine, "\"&Import\" from CSV", bench::medianOf(ms[0]),
                        Rows / bench::medianOf(ms[0]) * 1000);
            std::printf("%-10s %-46s %9.2f ms  (%.0f rows/s)\n", engine, "\"Add Products\" from xlsx",
                        bench::medianOf(ms[1]), Rows / bench::medianOf(ms[1]) * 1000);
            return true;
        }
        const QString dbName = c.connectionString().section("Initial Catalog= '", 1).section('\'', 0, 0);
        auto copyOf = [&](const QString& file, const QStringList& columns) {
            clear();
            QProcess psql;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("PGPASSWORD", qEnvironmentVariable("STOCKLANE_PG_PASSWORD"));
            psql.setProcessEnvironment(env);
            psql.start("psql", {"-q", "-h", qEnvironmentVariable("STOCKLANE_PG_HOST"), "-p",
                                qEnvironmentVariable("STOCKLANE_PG_PORT", "5432"), "-U",
                                qEnvironmentVariable("STOCKLANE_PG_USER"), "-d", dbName, "-c",
                                "\\copy Product(" + columns.join(',') + ") FROM '" + file + "' WITH (FORMAT csv, HEADER true)"});
            if (!psql.waitForFinished(600000) || psql.exitCode() != 0)
                fail("psql \\copy", QString::fromUtf8(psql.readAllStandardError()));
        };
        auto copy = [&] { copyOf(csv, Columns); };
        // Without FullName, its index takes only empty names: most of the server's work is gone.
        auto copyUnnamed = [&] { copyOf(unnamed, WithoutFullName); };
        const auto ms = bench::takeTurns(5, {append, addProducts, copy, copyUnnamed});
        const bool a = bench::reportTurns(engine, "\"&Import\" from CSV vs \\copy", ms[0], ms[2], Target);
        const bool b = bench::reportTurns(engine, "\"Add Products\" from xlsx vs \\copy", ms[1], ms[2], Target);
        bench::reportTurns(engine, "  (information) vs \\copy without FullName", ms[0], ms[3], 0);
        bench::reportTurns(engine, "  (information) vs \\copy without FullName", ms[1], ms[3], 0);
        return a && b;
    });
}

// The list import: 100,000 new items appended from a CSV file through the "&Import" run
// (reader, grid rows, RunCsvAppend) and added from an ".xlsx" the bench writes through the
// "Add Products" run (workbook reader, RunSheetImport), each against psql's \copy of the same
// rows from the same CSV (PostgreSQL): every column, FullName included, so both store the same
// rows and fill the same index. SQLite's times are printed for information, and so are the
// ratios against \copy of the rows without FullName (its index then holds only empty names).
// Each turn starts from an empty table. Five turns.
// Usage: bench_listimport_bench [scale]
#include "benchsupport.h"
#include "itemsheet.h"
#include "core/data/dialect.h"
#include "database/schema.h"
#include "database/schemacatalog.h"
#include "interop/csvreader.h"
#include "interop/listimport.h"
#include "interop/workbook.h"

#include <QCoreApplication>
#include <QProcess>

namespace {

constexpr double Target = 1 / 0.3; // at least 0.3x of \copy's throughput
int Rows = 100000;
const QStringList& Columns = bench::ItemColumns;
const QStringList WithoutFullName = Columns.mid(0, Columns.size() - 1);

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
    if (!bench::writeItemsCsv(csv, Rows, int(Columns.size()))
        || !bench::writeItemsCsv(unnamed, Rows, int(WithoutFullName.size())) || !bench::writeItemsXlsx(xlsx, Rows))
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

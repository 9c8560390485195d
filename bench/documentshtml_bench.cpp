// The HTML page of one invoice of 5,000 lines (DocumentsHtml: company, customer, terms, headings,
// every line in the fonts of the kind's section, totals), against its lines query read by a bare
// QSqlQuery with each row's seven cells appended in a fixed font markup to a QString. The two
// sides take turns; target at most 1.7x, on SQLite and on PostgreSQL (when STOCKLANE_PG_* name a
// server).
// Usage: bench_documentshtml_bench [scale]   (scale 1 = 5,000 lines)
#include "benchinvoice.h"
#include "core/appstate.h"
#include "database/schema.h"
#include "database/schemacatalog.h"
#include "mail/documentshtml.h"

#include <QGuiApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace {

bool measure(const char* engine, Connection& c, int lines)
{
    if (!CreateDatabaseObjects(c) || !bench::storeInvoice(c, lines)) {
        std::fprintf(stderr, "%s set-up failed: %s\n", engine, qPrintable(c.errors().value(0).description));
        return false;
    }
    if (bench::isServer(engine) && !bench::run(c, "ANALYZE Invoice, InvoiceDetail, Product"))
        return false;

    qsizetype pageSize = 0, bareSize = 0;
    const auto page = [&] { pageSize = DocumentsHtml(c, "Invoice", {1}).size(); };
    const auto bare = [&] {
        QSqlQuery q(c.database());
        q.setForwardOnly(true);
        q.prepare(DocumentLinesSql("Invoice"));
        q.addBindValue(QStringLiteral("0000001"));
        if (!q.exec()) {
            std::fprintf(stderr, "bare query failed\n");
            std::exit(1);
        }
        const QString open = QStringLiteral("<TD  align=right><FONT FACE=\"Arial\" SIZE= 4>");
        const QString close = QStringLiteral("</FONT></TD>\r\n");
        QList<int> columns;
        for (const char* column : {"ProductCode", "Description", "Taxable", "Quantity", "UnitPrice", "Extention", "DescriptionS"})
            columns << q.record().indexOf(QLatin1String(column));
        QString out;
        while (q.next()) {
            out += QStringLiteral("<TR>");
            for (const int column : columns)
                out += open + q.value(column).toString() + close;
            out += QStringLiteral("</TR>\r\n");
        }
        bareSize = out.size();
    };
    const auto ms = bench::takeTurns(7, {page, bare});
    std::printf("%-10s %d lines: page %lld characters, bare %lld\n", engine, lines, qlonglong(pageSize), qlonglong(bareSize));
    return bench::reportTurns(engine, "DocumentsHtml, 5,000-line invoice", ms, 0, 1, 1.7);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    InstallSchemaInfo();
    QTemporaryDir home; // no settings file: the pages' defaults
    qputenv("STOCKLANE_HOME", home.path().toUtf8());
    PriceFormat = "###,##0.00";
    AmountFormat = "###,##0.00";
    const int lines = bench::scaledBy(argc, argv, 100)(5000);
    return bench::onBothEngines([&](const char* engine, Connection& c) { return measure(engine, c, lines); });
}

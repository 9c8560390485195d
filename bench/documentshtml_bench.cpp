// The HTML page of one invoice (DocumentsHtml: company, customer, terms, headings, every line in
// the fonts of the kind's section, totals), against its lines query read by a bare QSqlQuery with
// each row's seven cells appended, piece by piece, in a fixed font markup to a QString (as the
// page does: no piece is put together first), for invoices of 500, 5,000
// and 50,000 lines, every size in turn so that a busy spell weighs on every size alike. Targets:
// at most 1.7x at 5,000 and 50,000 lines (at 500 the page's few queries of its own weigh more
// than its lines: printed for information), and a cost per line that grows no more than 1.5x
// from the smallest invoice to any larger one; on SQLite and on PostgreSQL (when STOCKLANE_PG_*
// name a server).
// Usage: bench_documentshtml_bench [scale]   (scale 1 = 500, 5,000 and 50,000 lines)
#include "benchinvoice.h"
#include "core/appstate.h"
#include "database/schema.h"
#include "database/schemacatalog.h"
#include "mail/documentshtml.h"

#include <QGuiApplication>
#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace {

constexpr double Target = 1.7;
constexpr double PerLineGrowth = 1.5;

bool measure(const char* engine, Connection& c, const std::vector<int>& sizes)
{
    if (!CreateDatabaseObjects(c) || !bench::storeInvoice(c, sizes[0])) {
        std::fprintf(stderr, "%s set-up failed: %s\n", engine, qPrintable(c.errors().value(0).description));
        return false;
    }
    for (size_t i = 1; i < sizes.size(); ++i)
        if (!bench::addInvoice(c, int(i) + 1, sizes[i]))
            return false;
    if (bench::isServer(engine) && !bench::run(c, "ANALYZE Invoice, InvoiceDetail, Product"))
        return false;

    std::vector<qsizetype> pageSize(sizes.size()), bareSize(sizes.size());
    std::vector<std::function<void()>> sides;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const long key = long(i) + 1;
        sides.push_back([&, i, key] { pageSize[i] = DocumentsHtml(c, "Invoice", {key}).size(); });
        sides.push_back([&, i, key] {
            QSqlQuery q(c.database());
            q.setForwardOnly(true);
            q.prepare(DocumentLinesSql("Invoice"));
            q.addBindValue(QStringLiteral("%1").arg(key, 7, 10, QLatin1Char('0')));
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
                for (const int column : columns) {
                    out += open;
                    out += q.value(column).toString();
                    out += close;
                }
                out += QStringLiteral("</TR>\r\n");
            }
            bareSize[i] = out.size();
        });
    }
    const auto ms = bench::takeTurns(7, sides);
    bool ok = true;
    QByteArray lines, program, reference;
    std::vector<double> perLine;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const QByteArray n = QLocale::c().toString(sizes[i]).toLatin1();
        std::printf("%-10s %s lines: page %lld characters, bare %lld\n", engine, n.constData(), qlonglong(pageSize[i]),
                    qlonglong(bareSize[i]));
        const QByteArray what = "DocumentsHtml, " + n + "-line invoice";
        ok = bench::reportTurns(engine, what.constData(), ms[2 * i], ms[2 * i + 1], i == 0 ? 0 : Target) && ok;
        perLine.push_back(bench::medianOf(ms[2 * i]) * 1e3 / sizes[i]);
        lines += (i ? " / " : "") + n;
        program += (i ? ", " : "") + QByteArray::number(perLine.back(), 'f', 2);
        reference += (i ? ", " : "") + QByteArray::number(bench::medianOf(ms[2 * i + 1]) * 1e3 / sizes[i], 'f', 2);
    }
    const double growth = *std::max_element(perLine.begin(), perLine.end()) / perLine[0];
    const bool linear = growth <= PerLineGrowth;
    std::printf("%-10s page per line, %s lines: %s us (bare %s us); most / smallest invoice's %.2f  (target <= %g)%s\n",
                engine, lines.constData(), program.constData(), reference.constData(), growth, PerLineGrowth,
                linear ? "" : "  MISSED");
    std::printf("%-10s resident %.1f MB before, %.1f MB after\n", engine, ms.residentBefore, ms.residentAfter);
    return ok && linear;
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
    const auto scaled = bench::scaledBy(argc, argv, 10);
    const std::vector<int> sizes{scaled(500), scaled(5000), scaled(50000)};
    return bench::onBothEngines([&](const char* engine, Connection& c) { return measure(engine, c, sizes); });
}

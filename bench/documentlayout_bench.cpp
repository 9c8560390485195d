// The fixed-layout preview's invoice layout: a stored invoice of 5,000 lines whose descriptions
// wrap to two rows (about 200 pages) laid out into the display lists (header, captions, lines
// with their wrap, rules, dividers and page breaks, totals) with the font measurer, against a
// bare loop over the same rows that measures each text once and appends one text record per
// text at the same positions. Target: at most 2x, on each engine.
// Usage: bench_documentlayout_bench [scale]   (scale 1 = 5,000 lines)
#include "benchsupport.h"
#include "core/base/values.h"
#include "database/schema.h"
#include "database/schemacatalog.h"
#include "fixedprint/documentquery.h"
#include "fixedprint/fixedpreviewload.h"
#include "printing/render/pagefonts.h"

#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

bool storeInvoice(Connection& c, int lines)
{
    if (!bench::makeNumbers(c, lines))
        return false;
    Transaction t(c);
    const QStringList statements = {
        "INSERT INTO Company (CompanyKey, CompanyName, BillingAddress1) VALUES (1, 'Bench Company', 'Street 1')",
        "INSERT INTO Customer (CustomerKey, CustomNomer, CompanyName) VALUES (1, 'C1', 'Customer Ltd')",
        "INSERT INTO Invoice (InvKey, InvNomer, TxnType, Customer, Terms, SubTotal, Tax, Total, BalanceDue) "
        "VALUES (1, '0000001', 0, 1, 'Net 30', 1000, 80, 1080, 1080)",
        bench::numberedRows("InvoiceDetail (InvDetKey, InvKey, InvNomer, ProductCode, Description, Serial, Taxable, "
                            "Quantity, UnitPrice, Extention)",
                            "i, 1, '0000001', 'P' || (i % 3 + 1), 'Line ' || i || ' of the bench with a description of two rows', "
                            "'', 'Y', i % 7 + 1, 1.25, (i % 7 + 1) * 1.25",
                            lines),
    };
    if (!bench::runEach(c, statements))
        return false;
    return t.commit() && bench::run(c, "DROP TABLE N");
}

bool measure(const char* engine, Connection& c, int lines, const QString& settings)
{
    if (!CreateDatabaseObjects(c) || !storeInvoice(c, lines)) {
        std::fprintf(stderr, "%s set-up failed: %s\n", engine, qPrintable(c.errors().value(0).description));
        return false;
    }
    const PageFontMeasurer measurer;
    const auto fresh = [&] {
        FixedPageModel page;
        page.Measurer = &measurer;
        page.SettingsPath = settings;
        page.Amounts = PreparedNumberFormat("###,##0.00");
        page.Prices = page.Amounts;
        return page;
    };
    long pages = 0;
    qsizetype texts = 0;
    const auto layout = [&] {
        FixedPageModel page = fresh();
        LoadFixedPreviewPages(page, c, "Invoice", {1});
        pages = page.BuildPage;
        texts = page.Lists.TextItems.size();
    };

    // The bare loop: the same query, each text measured once and appended at its column, two rows
    // a line, a new page when the next line would pass the page.
    qsizetype bareTexts = 0;
    const auto bare = [&] {
        FixedPageModel page = fresh();
        page.startRecord();
        const DocumentQuery query(c, *FixedDocumentKindOf("Invoice"));
        PrintOptionFont font;
        const double h = page.rowHeight(font);
        double y = 4200;
        double widths = 0;
        const std::unique_ptr<Recordset> rs = query.lines("0000001");
        for (; !rs->eof(); rs->moveNext()) {
            if (page.TopMargin + y + 50 + 3 * h >= page.pageLimit()) {
                page.BuildPage += 1;
                y = 650;
            }
            const QString cells[] = {VariantText(rs->value(QStringLiteral("ProductCode"))),
                                     VariantText(rs->value(QStringLiteral("Description"))),
                                     VariantText(rs->value(QStringLiteral("Taxable"))),
                                     VariantText(rs->value(QStringLiteral("Quantity"))),
                                     page.Prices.format(ToDouble(rs->value(QStringLiteral("UnitPrice")))),
                                     page.Amounts.format(ToDouble(rs->value(QStringLiteral("Extention"))))};
            const double dx[] = {0, 1575, 5745, 7200, 8430, 9750};
            for (int i = 0; i < 6; ++i) {
                widths += page.textWidth(cells[i], font).value_or(0);
                page.addText(dx[i], y + 50, cells[i], font, i >= 3);
            }
            y += 2 * h;
        }
        bareTexts = page.Lists.TextItems.size() + qsizetype(widths < 0);
    };

    layout();
    bare();
    std::printf("%-10s %d lines: %ld pages, %lld texts (bare %lld)\n", engine, lines, pages, qlonglong(texts),
                qlonglong(bareTexts));
    return bench::compare(engine, "invoice layout against the bare loop", layout, bare, 2);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    InstallSchemaInfo();
    QTemporaryDir dir;
    const QString settings = dir.filePath("Stocklane.ini");
    const int lines = bench::scaledBy(argc, argv, 10)(5000);
    return bench::onBothEngines([&](const char* engine, Connection& c) { return measure(engine, c, lines, settings); });
}

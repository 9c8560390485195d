// The template rendering of one invoice of 5,000 lines through the built-in invoice template into
// display lists (head band, item head on every page, rows, footer), against a bare loop over the
// same rows that formats each value of the item band and appends one text record per value.
// Both read the document's lines with the same query and measure every text with the same
// fixed-advance measurer. The two sides take turns. Target: at most 2x, on SQLite and on PostgreSQL (when STOCKLANE_PG_*
// name a server).
// Usage: bench_templaterender_bench [scale]   (scale 1 = 5,000 lines)
#include "benchinvoice.h"
#include "core/appstate.h"
#include "core/data/recordsetfields.h"
#include "database/schema.h"
#include "database/schemacatalog.h"
#include "printing/defaulttemplatetexts.h"
#include "printing/renderqueries.h"
#include "printing/templaterender.h"
#include "printing/textlayout.h"

#include <QGuiApplication>

namespace {

bool fill(Connection& c, int lines)
{
    if (!bench::makeNumbers(c, lines))
        return false;
    Transaction t(c);
    const QStringList statements = bench::invoiceMasters() + QStringList{
        "INSERT INTO Invoice (InvKey, InvNomer, TxnType, Customer, Terms, ShipTo1, SubTotal, Tax, Total) "
        "VALUES (1, '0000001', 0, 1, 'Net 30', 'Somewhere 5', 1000, 80, 1080)",
        bench::numberedRows("InvoiceDetail (InvDetKey, InvKey, InvNomer, ProductKey, ProductCode, Description, Serial, "
                            "Quantity, UnitPrice, Extention, Warehouse)",
                            "i, 1, '0000001', i % 3 + 1, 'P' || (i % 3 + 1), 'Line description number ' || i, "
                            "CASE WHEN i % 10 = 0 THEN 'SN' || i ELSE '' END, i % 7 + 1, 1.25, (i % 7 + 1) * 1.25, 1",
                            lines),
    };
    if (!bench::runEach(c, statements))
        return false;
    return t.commit() && bench::run(c, "DROP TABLE N");
}

bool measure(const char* engine, Connection& c, int lines)
{
    if (!CreateTables(c) || !fill(c, lines)) {
        std::fprintf(stderr, "%s set-up failed: %s\n", engine, qPrintable(c.errors().value(0).description));
        return false;
    }
    if (bench::isServer(engine) && !bench::run(c, "ANALYZE Invoice, InvoiceDetail, Product"))
        return false;
    const FixedAdvanceMeasurer measurer;
    const QString layout = DefaultPrintTemplateText("Invoice");

    long pages = 0;
    int records = 0;
    const auto render = [&] {
        RenderContext ctx;
        ctx.db = &c;
        ctx.pbRegim = "Invoice";
        ctx.PageHeight = 15840;
        ctx.measurer = &measurer;
        ctx.HeaderRecordset = c.query("select * from Invoice where InvKey=?", {1});
        ctx.RecordFirstPage = 1;
        RenderTemplate(ctx, layout);
        pages = ctx.PageCount;
        records = int(ctx.lists.TextItems.size());
    };

    // The same rows, formatted and measured field by field, one record per text.
    const PrintTemplate parsed = ParsePrintTemplate(layout);
    int bareRecords = 0;
    double measured = 0;
    const auto bare = [&] {
        RenderContext ctx;
        ctx.pbRegim = "Invoice";
        const BoundQuery q = DetailQuery("Invoice", "0000001", c.dialect());
        const std::unique_ptr<Recordset> rs = c.query(q.sql, q.binds);
        QList<std::pair<const TemplateElement*, int>> fields;
        for (const TemplateElement& e : parsed.elements)
            if (e.band == TemplateBand::Item && e.kind == ElementKind::Field)
                fields.append({&e, FieldIndexByName(rs.get(), e.code.mid(1))});
        long top = 0;
        for (; !rs->eof(); rs->moveNext(), top += 408)
            for (const auto& [e, column] : fields) {
                PreviewTextItem t;
                t.FontName = e->fontName;
                t.FontSize = e->fontSize;
                t.X = e->left;
                t.Y = top + e->top;
                t.Width = e->width;
                t.Text = FormatValue(ctx, rs->value(column), e->format);
                measured += measurer.textWidth(t.Text, t).value_or(0);
                ctx.lists.TextItems.append(t);
            }
        bareRecords = int(ctx.lists.TextItems.size());
    };
    const auto ms = bench::takeTurns(7, {render, bare});
    std::printf("%-10s %d lines: %ld pages, %d text records rendered, %d bare (%.0f twips measured)\n", engine, lines,
                pages, records, bareRecords, measured);
    return bench::reportTurns(engine, "(a) 5,000-line invoice, built-in template", ms, 0, 1, 2);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    InstallSchemaInfo();
    PriceFormat = "###,##0.00";
    AmountFormat = "###,##0.00";
    const int lines = bench::scaledBy(argc, argv, 100)(5000);
    return bench::onBothEngines([&](const char* engine, Connection& c) { return measure(engine, c, lines); });
}

// The banded report engine: a grouped wizard layout (rptCommon) of 20,000 rows in 200 groups,
// six columns and three sums, from rows made in memory, laid out into pages and drawn into a PDF
// file, against a bare QPainter loop drawing the same texts in the same boxes, alignments and
// fonts into a PDF file (boxes, fonts and pages taken from the engine's pages beforehand,
// untimed; QPainter aligns each text in its box). The sides take turns. Target: at most 2x. For
// information it also times the bare loop with every text's left edge measured beforehand.
// Usage: bench_reportengine_bench [rows]   (200 groups; 20,000 rows by default)
#include "benchsupport.h"
#include "core/appstate.h"
#include "printing/render/pagefonts.h"
#include "reports/rptcommon.h"
#include "reports/ui/reportdrawing.h"
#include "reports/ui/reportviewer.h"

#include <QApplication>
#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

struct Placed {
    long page;
    QRectF box;
    int align;
    QPointF at; // where the text starts, measured beforehand
    QString text;
    QString fontKey;
};

ReportDesign groupedDesign(const ReportFonts& fonts)
{
    ReportDesign d = NewRptCommon();
    ReportFonts f = fonts;
    ApplyReportFixedFields(d, f, "Inventory Report", "Benchmark");
    const struct {
        const char* field;
        int width;
        const char* caption;
        ColumnType type;
    } columns[] = {
        {"FullName", 20, "Product Name", ColumnType::Str},     {"ProductCode", 10, "Bar Code", ColumnType::Str},
        {"OnHand", 8, "On Hand", ColumnType::Num},             {"YourCost", 8, "Cost", ColumnType::Num2},
        {"CostValue", 10, "Cost Value", ColumnType::Num2},     {"DateEdit", 10, "Date Last Edit", ColumnType::Date},
    };
    int n = 1, k = 1;
    for (const auto& c : columns) {
        BindGroupedColumn(d, f, n, c.field, c.width, c.caption, c.type);
        if (c.type == ColumnType::Num || QLatin1String(c.field) == QLatin1String("CostValue") ||
            QLatin1String(c.field) == QLatin1String("YourCost"))
            BindGroupedTotals(d, f, n, k++, c.field);
        ++n;
    }
    BindGroupHeader(d, "KeyCode", "Category");
    SizeReportRules(d, n - 1);
    HideUnusedReportColumns(d, true, n, k, "OnHand");
    return d;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(200, QString(argv[1]).toInt()) : 20000;
    const int groups = 200;
    AmountFormat = "###,##0.00";
    PriceFormat = "###,##0.00";

    ReportTable table({"KeyCode", "FullName", "ProductCode", "OnHand", "YourCost", "CostValue", "DateEdit"});
    QVector<ReportGroup> grouping(groups);
    for (int g = 0; g < groups; ++g)
        grouping[g].value = QString("Category %1").arg(g + 1, 3, 10, QLatin1Char('0'));
    for (int i = 0; i < rows; ++i) {
        const int g = i * groups / rows;
        const double onHand = i % 97;
        const double cost = 0.25 * (i % 41) + 1;
        table.addRow({grouping[g].value, QString("Item number %1").arg(i + 1), QString("P-%1").arg(i + 1, 6, 10, QLatin1Char('0')),
                      onHand, cost, onHand * cost, QString("2026-%1-%2").arg(i % 12 + 1, 2, 10, QLatin1Char('0')).arg(i % 28 + 1, 2, 10, QLatin1Char('0'))});
        grouping[g].rows.append(i);
    }
    ReportFonts fonts;
    ResetReportFonts(fonts);
    const ReportDesign design = groupedDesign(fonts);
    const ReportDataSource source(&table, &grouping, "KeyCode");
    const QPageLayout paper(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    ReportPageSetup setup;

    QTemporaryDir dir;
    long pages = 0;
    const auto engine = [&] {
        const ReportPages laid = LayOutReport(design, source, setup, ReportTextMeasurer());
        pages = laid.PageCount;
        if (!WriteReportPdf(dir.filePath("engine.pdf"), laid, paper)) {
            std::fprintf(stderr, "the engine's PDF could not be written\n");
            std::exit(1);
        }
    };

    // The references: the engine's texts with their boxes, alignment and fonts, taken once.
    const ReportPages laid = LayOutReport(design, source, setup, ReportTextMeasurer());
    QHash<QString, QFont> fontsByKey;
    QVector<Placed> placed;
    for (const PreviewTextItem& t : laid.lists.TextItems) {
        if (t.Page < 1 || t.Text.trimmed().isEmpty())
            continue;
        const QString key = t.FontName + QString::number(t.FontSize) + (t.Bold ? "b" : "");
        const PageFont font = PageFontOf(t);
        if (!fontsByKey.contains(key))
            fontsByKey.insert(key, font.font);
        const QString text = t.Text.trimmed();
        const double width = font.metrics.horizontalAdvance(text);
        double left = t.X;
        if (t.Align == 1)
            left = t.X + t.Width - width;
        else if (t.Align == 2)
            left = t.X + t.Width / 2 - width / 2;
        const int align = t.Align == 1 ? Qt::AlignRight : t.Align == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
        placed.append({t.Page, QRectF(t.X, t.Y, t.Width, t.Height), align,
                       QPointF(left, t.Y + font.metrics.ascent()), text, key});
    }
    // A bare loop: fonts set when they change, QPainter aligning each text in its box.
    auto bareLoop = [&](bool placedBefore) {
        QPdfWriter pdf(dir.filePath("bare.pdf"));
        pdf.setResolution(1200);
        pdf.setPageLayout(paper);
        QPainter p(&pdf);
        p.scale(1200 / 1440.0, 1200 / 1440.0);
        long page = 1;
        QString font;
        for (const Placed& t : placed) {
            if (t.page != page) {
                pdf.newPage();
                page = t.page;
            }
            if (t.fontKey != font) {
                p.setFont(fontsByKey.value(t.fontKey));
                font = t.fontKey;
            }
            if (placedBefore)
                p.drawText(t.at, t.text);
            else
                p.drawText(t.box, t.align | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, t.text);
        }
    };
    const auto ms = bench::takeTurns(5, {engine, [&] { bareLoop(false); }, [&] { bareLoop(true); },
                                         [&] { LayOutReport(design, source, setup, ReportTextMeasurer()); }});
    std::printf("report of %d rows in %d groups: %ld pages, %lld texts; layout alone %.1f ms (median)\n", rows, groups,
                pages, static_cast<long long>(placed.size()), bench::medianOf(ms[3]));
    const bool ok = bench::reportTurns("Report", "engine (layout + PDF) / bare QPainter loop", ms, 0, 1, 2);
    bench::reportTurns("Report", "  (information) / bare loop, left edges measured", ms, 0, 2, 0);
    return ok ? 0 : 1;
}


// The template preview of a stored 50-page invoice through the built-in invoice template: its
// load into the display lists (header, template, payment summary, rendering with the font
// measurer) and the replay of every page on a picture at 100 % and on a PDF printer, against a
// bare reference that draws the same text records with QPainter::drawText at their positions
// and fonts on the same devices, without layout (fonts made beforehand, records grouped by page
// beforehand). Targets: replay at most 1.5x the reference; load plus replay at most 3x.
// Usage: bench_previewreplay_bench [scale]   (scale 1 = 1,020 lines, 50 pages)
#include "benchinvoice.h"
#include "core/appstate.h"
#include "database/schema.h"
#include "database/schemacatalog.h"
#include "printing/previewload.h"
#include "printing/render/pagedrawing.h"
#include "printing/render/pagefonts.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

namespace {

// The bare reference: every text record of a page drawn at its place in its font.
struct BareText {
    QFont font;
    QPointF at;
    QString text;
};

bool measure(const char* engine, Connection& c, int lines)
{
    if (!CreateDatabaseObjects(c) || !bench::storeInvoice(c, lines)) {
        std::fprintf(stderr, "%s set-up failed: %s\n", engine, qPrintable(c.errors().value(0).description));
        return false;
    }
    const PageFontMeasurer measurer;
    RenderContext ctx;
    const auto load = [&] {
        ctx.db = &c;
        ctx.pbRegim = "Invoice";
        ctx.PageHeight = 15840;
        ctx.measurer = &measurer;
        RenderPreviewRecords(ctx, 0, {1}, {"0000001"});
    };
    const double loadMs = bench::medianMs(load);
    const long pages = ctx.PageCount;
    const PreviewLists& lists = ctx.lists;

    // The reference's records, by page, fonts made beforehand.
    QList<QList<BareText>> bare(pages + 1);
    int texts = 0;
    for (const PreviewTextItem& t : lists.TextItems)
        if (t.Page >= 1 && t.Page <= pages && !t.Text.isEmpty()) {
            const PageFont f = PageFontOf(t);
            bare[t.Page].append({f.font, QPointF(t.X, t.Y + f.metrics.ascent()), t.Text});
            ++texts;
        }
    const auto bareDraw = [&](QPainter& p, long page) {
        for (const BareText& t : bare[page]) {
            p.setFont(t.font);
            p.drawText(t.at, t.text);
        }
    };

    // Pictures at 100 % on a 96-dpi screen.
    QImage image(816, 1056, QImage::Format_ARGB32_Premultiplied);
    const auto onImage = [&](const std::function<void(QPainter&, long)>& draw) {
        return bench::medianMs([&] {
            for (long page = 1; page <= pages; ++page) {
                image.fill(Qt::white);
                QPainter p(&image);
                p.setRenderHint(QPainter::TextAntialiasing);
                SetTwipsScale(p, 1, 96, 96);
                draw(p, page);
            }
        });
    };
    const double imageReplay = onImage([&](QPainter& p, long page) { DrawPreviewPage(p, lists, page, 1); });
    const double imageBare = onImage(bareDraw);

    // A PDF printer at its 1200 dpi, one job of every page.
    QTemporaryDir dir;
    const auto onPrinter = [&](const std::function<void(QPrinter&)>& job) {
        return bench::medianMs([&] {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.filePath("bench.pdf"));
            printer.setPageSize(QPageSize(QPageSize::Letter));
            printer.setFullPage(true);
            job(printer);
        });
    };
    const double pdfReplay = onPrinter([&](QPrinter& printer) { PrintPreviewPages(printer, lists, 1, pages); });
    const double pdfBare = onPrinter([&](QPrinter& printer) {
        QPainter p(&printer);
        for (long page = 1; page <= pages; ++page) {
            p.save();
            SetTwipsScale(p, 1);
            bareDraw(p, page);
            p.restore();
            if (page < pages)
                printer.newPage();
        }
    });

    std::printf("%-10s %d lines: %ld pages, %d texts; load %.1f ms; pages/s: picture %.0f (bare %.0f), PDF %.0f (bare %.0f)\n",
                engine, lines, pages, texts, loadMs, pages * 1000 / imageReplay, pages * 1000 / imageBare,
                pages * 1000 / pdfReplay, pages * 1000 / pdfBare);
    bool ok = bench::report(engine, "(a) replay, picture at 100 %", imageReplay, imageBare, 1.5);
    ok = bench::report(engine, "(b) replay, PDF printer", pdfReplay, pdfBare, 1.5) && ok;
    ok = bench::report(engine, "(c) load + replay, picture", loadMs + imageReplay, imageBare, 3) && ok;
    ok = bench::report(engine, "(d) load + replay, PDF printer", loadMs + pdfReplay, pdfBare, 3) && ok;
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallSchemaInfo();
    PriceFormat = "###,##0.00";
    AmountFormat = "###,##0.00";
    const int lines = bench::scaledBy(argc, argv, 10)(1020);
    return bench::onBothEngines([&](const char* engine, Connection& c) { return measure(engine, c, lines); });
}

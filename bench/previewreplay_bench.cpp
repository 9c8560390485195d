// The template preview of a stored 50-page invoice through the built-in invoice template: its
// load into the display lists (header, template, payment summary, rendering with the font
// measurer) and the replay of every page on a picture at 100 % and on a PDF printer, against a
// bare reference that draws the same text records with QPainter::drawText at their positions
// and fonts on the same devices, without layout (fonts made beforehand, records grouped by page
// beforehand). The sides take turns. Targets: replay at most 1.5x the reference; load plus replay at
// most 3x.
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
        ctx = RenderContext();
        ctx.db = &c;
        ctx.pbRegim = "Invoice";
        ctx.PageHeight = 15840;
        ctx.measurer = &measurer;
        RenderPreviewRecords(ctx, 0, {1}, {"0000001"});
    };
    load();
    const long pages = ctx.PageCount;
    const PreviewLists lists = ctx.lists;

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
        for (long page = 1; page <= pages; ++page) {
            image.fill(Qt::white);
            QPainter p(&image);
            p.setRenderHint(QPainter::TextAntialiasing);
            SetTwipsScale(p, 1, 96, 96);
            draw(p, page);
        }
    };
    const auto imageReplay = [&] { onImage([&](QPainter& p, long page) { DrawPreviewPage(p, lists, page, 1); }); };
    const auto imageBare = [&] { onImage(bareDraw); };

    // A PDF printer at its 1200 dpi, one job of every page.
    QTemporaryDir dir;
    const auto onPrinter = [&](const std::function<void(QPrinter&)>& job) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("bench.pdf"));
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setFullPage(true);
        job(printer);
    };
    const auto pdfReplay = [&] { onPrinter([&](QPrinter& printer) { PrintPreviewPages(printer, lists, 1, pages); }); };
    const auto pdfBare = [&] {
        onPrinter([&](QPrinter& printer) {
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
    };

    // Replays in turn with their references; then the load and replay as one side.
    const auto replays = bench::takeTurns(5, {imageReplay, imageBare, pdfReplay, pdfBare});
    const auto loaded = bench::takeTurns(5, {[&] { load(); imageReplay(); }, imageBare,
                                             [&] { load(); pdfReplay(); }, pdfBare});
    const auto perSecond = [&](const std::vector<double>& ms) { return pages * 1000 / bench::medianOf(ms); };
    std::printf("%-10s %d lines: %ld pages, %d texts; pages/s: picture %.0f (bare %.0f), PDF %.0f (bare %.0f)\n", engine,
                lines, pages, texts, perSecond(replays[0]), perSecond(replays[1]), perSecond(replays[2]),
                perSecond(replays[3]));
    bool ok = bench::reportTurns(engine, "(a) replay, picture at 100 %", replays, 0, 1, 1.5);
    ok = bench::reportTurns(engine, "(b) replay, PDF printer", replays, 2, 3, 1.5) && ok;
    ok = bench::reportTurns(engine, "(c) load + replay, picture", loaded, 0, 1, 3) && ok;
    ok = bench::reportTurns(engine, "(d) load + replay, PDF printer", loaded, 2, 3, 3) && ok;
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

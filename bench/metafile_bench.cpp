// The raster layer of a metafile with raster operations: the corpus's clipped line chart
// (rop-chart-rec.emf: thousands of clip changes and of raster operations, markers shown
// through their masks, under a clip that grows as the chart is drawn) drawn into pixels as
// printing at 600 dpi draws it (RasterLayer, the layer's largest size), against the vector
// drawing of the same operations (the same file with its raster operations drawn as plain ones)
// onto an image of the same size. The two take turns five times; target at most 3x.
// Then every metafile of the corpus (tests/data/metafiles/corpus), painted into an image of its
// own size at 300 dpi and into a PDF page of its size, in turns five times: the median of each
// painting at most 2 s (the clock stops a painting at 5 s).
// Usage: bench_metafile_bench
#include "benchsupport.h"
#include "printing/render/metafile.h"
#include "printing/render/rasterlayer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>

namespace {

constexpr double Target = 3;
constexpr double CorpusTargetMs = 2000;

// Paints each file of the corpus into an image and into a PDF page; false when a median misses
// the target or a file is not drawn.
bool paintCorpus()
{
    const QDir corpus(QStringLiteral(STOCKLANE_TEST_DATA "/metafiles/corpus"));
    bool ok = true;
    QString slowest;
    double slowestMs = 0;
    for (const QString& name : corpus.entryList({QStringLiteral("*.emf"), QStringLiteral("*.wmf")}, QDir::Files, QDir::Name)) {
        QFile f(corpus.filePath(name));
        const MetafileReading m = f.open(QIODevice::ReadOnly) ? ReadMetafile(f.readAll()) : MetafileReading{};
        if (!m.drawing) {
            std::printf("%-34s not drawn: %s\n", qPrintable(name), qPrintable(m.error));
            ok = false;
            continue;
        }
        const QSizeF inches = m.drawing->sizeTwips / 1440;
        const QSize pixels = (inches * 300).toSize().expandedTo(QSize(1, 1));
        const bench::Turns t = bench::takeTurns(5, {[&] {
                                                       QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
                                                       image.fill(Qt::white);
                                                       QPainter painter(&image);
                                                       m.drawing->draw(painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
                                                   },
                                                   [&] {
                                                       QBuffer pdf;
                                                       pdf.open(QIODevice::WriteOnly);
                                                       QPdfWriter writer(&pdf);
                                                       writer.setPageSize(QPageSize(inches, QPageSize::Inch));
                                                       writer.setPageMargins(QMarginsF());
                                                       QPainter painter(&writer);
                                                       m.drawing->draw(painter, QRectF(QPointF(0, 0), QSizeF(writer.width(), writer.height())));
                                                   }});
        const double image = bench::medianOf(t[0]), page = bench::medianOf(t[1]);
        std::printf("%-34s %6lld ops  image %5d x %-5d med %8.2f ms   PDF page med %8.2f ms%s\n", qPrintable(name),
                    (long long)m.drawing->ops.size(), pixels.width(), pixels.height(), image, page,
                    m.drawing->paintingStopped() ? "  STOPPED BY THE CLOCK" : "");
        ok = ok && !m.drawing->paintingStopped();
        for (const double ms : {image, page})
            if (ms > slowestMs) {
                slowestMs = ms;
                slowest = name;
            }
    }
    const bool inTime = slowestMs <= CorpusTargetMs;
    std::printf("corpus: slowest %s, med %.2f ms  (target <= %g ms)%s\n", qPrintable(slowest), slowestMs, CorpusTargetMs,
                inTime ? "" : "  MISSED");
    return ok && inTime;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString path = QStringLiteral(STOCKLANE_TEST_DATA "/metafiles/corpus/rop-chart-rec.emf");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s cannot be read\n", qPrintable(path));
        return 1;
    }
    const MetafileReading m = ReadMetafile(f.readAll());
    if (!m.drawing || !m.notDrawn.isEmpty() || !m.drawing->hasRaster()) {
        std::fprintf(stderr, "%s is not drawn whole with raster operations: %s%s\n", qPrintable(path),
                     qPrintable(m.error), qPrintable(m.notDrawn.join(", ")));
        return 1;
    }
    const VectorDrawing& drawing = *m.drawing;
    VectorDrawing plain = drawing;
    for (VectorOp& op : plain.ops)
        op.rop = -1;
    qsizetype raster = 0;
    for (const VectorOp& op : drawing.ops)
        raster += op.rop >= 0;
    const QSize pixels = RasterLayerSize(drawing.sizeTwips / 1440 * 600);
    std::printf("%lld operations (%lld raster), %lld clips, %d x %d pixels\n", (long long)drawing.ops.size(),
                (long long)raster, (long long)drawing.clips.size(), pixels.width(), pixels.height());

    const bool ok = bench::compare(
        "", "raster layer vs vector drawing", [&] { RasterLayer(drawing, pixels); },
        [&] {
            QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            plain.draw(painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
        },
        Target);
    const bool corpusOk = paintCorpus();
    return ok && corpusOk ? 0 : 1;
}

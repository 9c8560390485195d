// The raster layer of a metafile with raster operations: the corpus's clipped line chart
// (rop-chart-rec.emf: thousands of clip changes and of raster operations, markers shown
// through their masks, under a clip that grows as the chart is drawn) drawn into pixels as
// printing at 600 dpi draws it (RasterLayer, the layer's largest size), against the vector
// drawing of the same operations (the same file with its raster operations drawn as plain ones)
// onto an image of the same size. The two take turns five times; target at most 3x.
// Usage: bench_metafile_bench
#include "benchsupport.h"
#include "printing/render/metafile.h"
#include "printing/render/rasterlayer.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

namespace {

constexpr double Target = 3;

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
    return ok ? 0 : 1;
}

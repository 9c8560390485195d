// JPEG writer against libjpeg-turbo's cjpeg without SIMD, on the export's settings (quality 90,
// 2x2 1x1 1x1, optimal Huffman tables, float DCT), for (a) an invoice page as the preview
// renders it at 200 % and (b) a photo-like picture. Ours: SampleHDC + SaveFile to a file. cjpeg:
// the same picture as a PPM file, timed around the process. Best of five each; prints megapixels
// per second and the ratio (target: ours at least 0.5 x cjpeg's rate).
#include "benchinvoice.h"
#include "core/appstate.h"
#include "core/base/twips.h"
#include "database/schema.h"
#include "database/schemacatalog.h"
#include "printing/cjpeg.h"
#include "printing/previewload.h"
#include "printing/render/pagedrawing.h"
#include "printing/render/pagefonts.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double bestOfFiveMs(const std::function<bool()>& work)
{
    double best = 1e300;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        if (!work())
            return -1;
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

// Smooth colour gradients with noise, like a photograph.
QImage photoLike(int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    QRandomGenerator rng(2024);
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        const double v = double(y) / height;
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width;
            const int noise = int(rng.bounded(13)) - 6;
            auto c = [](double x) { return std::clamp(int(std::lround(x)), 0, 255); };
            line[x] = qRgb(c(30 + 190 * u + 25 * std::sin(9 * v + 2 * u) + noise),
                           c(210 - 150 * v + 30 * std::cos(6 * u + 4 * v) + noise),
                           c(70 + 120 * u * v + 20 * std::sin(11 * u) + noise));
        }
    }
    return img;
}

// Page 1 of a stored 40-line invoice through the built-in template, rendered by the preview's
// replay at 200 % into the page box's picture (letter paper, as the export takes it).
QImage invoicePageAt200()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.sqlite");
    Connection c;
    if (!CreateEmptyDatabaseFile(path) || !c.open("Provider= 'SQLite';Data Source= '" + path + "'", 5) ||
        !CreateDatabaseObjects(c) || !bench::storeInvoice(c, 40)) {
        std::fprintf(stderr, "invoice set-up failed: %s\n", qPrintable(c.errors().value(0).description));
        return {};
    }
    const PageFontMeasurer measurer;
    RenderContext ctx;
    ctx.db = &c;
    ctx.pbRegim = "Invoice";
    ctx.PageHeight = 15840;
    ctx.measurer = &measurer;
    RenderPreviewRecords(ctx, 0, {1}, {"0000001"});
    const double zoom = 2, dpi = 1440.0 / PixelsToTwips(1);
    const QSize box(TwipsToPixels(12240 * zoom), TwipsToPixels(15840 * zoom));
    return PreviewPageImage(ctx.lists, 1, zoom, box, dpi, dpi);
}

struct Sample {
    const char* name;
    std::function<QImage()> make;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    InstallSchemaInfo();
    PriceFormat = "###,##0.00";
    AmountFormat = "###,##0.00";
    if (QStandardPaths::findExecutable("cjpeg").isEmpty()) {
        std::fprintf(stderr, "cjpeg is missing: install libjpeg-turbo-progs\n");
        return 1;
    }
    QTemporaryDir dir;
    const std::vector<Sample> pictures = {
        {"(a) invoice page at 200 %", invoicePageAt200},
        {"(b) photo-like 4000 x 3000", [] { return photoLike(4000, 3000); }},
    };
    int rc = 0;
    for (const Sample& p : pictures) {
        const QImage img = p.make();
        if (img.isNull()) {
            std::fprintf(stderr, "%s: no picture\n", p.name);
            rc = 1;
            continue;
        }
        const double mp = img.width() * double(img.height()) / 1e6;
        const QString ours = dir.filePath("ours.jpg");
        long bytes = 0;
        const double oursMs = bestOfFiveMs([&] {
            QFile::remove(ours);
            cJpeg j;
            j.Quality(90);
            j.SetSamplingFrequencies(2, 2, 1, 1, 1, 1);
            if (j.SampleHDC(img, img.width(), img.height(), 0, 0) != 0 || j.SaveFile(ours) != 0)
                return false;
            bytes = long(QFile(ours).size());
            return true;
        });

        const QString ppm = dir.filePath("in.ppm"), theirs = dir.filePath("theirs.jpg");
        if (!img.convertToFormat(QImage::Format_RGB888).save(ppm, "PPM"))
            return 1;
        long refBytes = 0;
        const double refMs = bestOfFiveMs([&] {
            QProcess cjpeg;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("JSIMD_FORCENONE", "1");
            cjpeg.setProcessEnvironment(env);
            cjpeg.start("cjpeg", {"-quality", "90", "-sample", "2x2,1x1,1x1", "-optimize", "-dct", "float",
                                  "-outfile", theirs, ppm});
            if (!cjpeg.waitForFinished(600000) || cjpeg.exitCode() != 0)
                return false;
            refBytes = long(QFile(theirs).size());
            return true;
        });
        if (oursMs < 0 || refMs < 0) {
            std::fprintf(stderr, "%s: encoding failed\n", p.name);
            rc = 1;
            continue;
        }
        const double ratio = (mp / oursMs) / (mp / refMs);
        std::printf("%-28s ours %7.1f ms %6.1f MP/s %8ld bytes | cjpeg %7.1f ms %6.1f MP/s %8ld bytes | ratio %.2f "
                    "(target >= 0.5)%s\n",
                    p.name, oursMs, mp / oursMs * 1000, bytes, refMs, mp / refMs * 1000, refBytes, ratio,
                    ratio >= 0.5 ? "" : "  MISSED");
        if (ratio < 0.5)
            rc = 1;
    }
    return rc;
}

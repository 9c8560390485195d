#pragma once
// Barcode pictures for the tests: a geometry painted on a white image through a painter in twips,
// as the preview and the printer paint pages, and what zbar reads from one.
#include "printing/render/barcodelayout.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <gtest/gtest.h>

// An image of the page area (0, 0) to pageTwips at dpi and zoom, with the geometry painted on it.
inline QImage PaintedBarcode(const BarcodeGeometry& g, QSizeF pageTwips, double dpi, double zoom = 1)
{
    const double scale = dpi / 1440.0 * zoom;
    QImage image(int(std::ceil(pageTwips.width() * scale)), int(std::ceil(pageTwips.height() * scale)),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    PaintBarcode(painter, g);
    painter.end();
    return image;
}

// Runs of dark pixels along a row (or a column) as [start, end) pairs.
inline QList<QPair<int, int>> DarkRuns(const QImage& image, int line, bool row)
{
    QList<QPair<int, int>> runs;
    const int n = row ? image.width() : image.height();
    int start = -1;
    for (int i = 0; i <= n; ++i) {
        const bool dark = i < n && qGray(row ? image.pixel(i, line) : image.pixel(line, i)) < 128;
        if (dark && start < 0)
            start = i;
        if (!dark && start >= 0) {
            runs.append({start, i});
            start = -1;
        }
    }
    return runs;
}

// The lines zbarimg reads from a PNG, sorted (an add-on comes as a symbol of its own).
inline QStringList ZbarScan(const QImage& image, const QString& path)
{
    EXPECT_TRUE(image.save(path));
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {"--nodbus", "-q", "--raw", "-Sean2.enable", "-Sean5.enable",
                                           "-Supca.enable", "-Supce.enable", path});
    EXPECT_TRUE(zbar.waitForFinished(30000));
    QStringList lines = QString::fromUtf8(zbar.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    lines.sort();
    return lines;
}

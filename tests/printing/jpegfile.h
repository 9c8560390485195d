#pragma once
// Test helpers for JPEG files: the marker segments of a file, and pictures to encode.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <vector>

namespace jpegtest {

struct Segment {
    int marker = 0;        // 0xD8, 0xE0, 0xDB ...
    QByteArray payload;    // without marker and length; for SOS also without the data
};

// The segments up to EOI; the entropy-coded data after SOS is skipped (stuffed 0xFF 0x00 only).
inline std::vector<Segment> segmentsOf(const QByteArray& file)
{
    std::vector<Segment> out;
    qsizetype i = 0;
    auto byte = [&](qsizetype at) { return int(uchar(file.at(at))); };
    while (i + 1 < file.size()) {
        if (byte(i) != 0xFF)
            return {}; // not at a marker: malformed
        const int marker = byte(i + 1);
        i += 2;
        if (marker == 0xD8 || marker == 0xD9) {
            out.push_back({marker, {}});
            if (marker == 0xD9)
                break;
            continue;
        }
        const int length = byte(i) * 256 + byte(i + 1);
        out.push_back({marker, file.mid(i + 2, length - 2)});
        i += length;
        if (marker == 0xDA)
            while (i + 1 < file.size() && !(byte(i) == 0xFF && byte(i + 1) != 0x00))
                i += byte(i) == 0xFF ? 2 : 1;
    }
    return out;
}

inline int count(const std::vector<Segment>& segments, int marker)
{
    int n = 0;
    for (const Segment& s : segments)
        n += s.marker == marker;
    return n;
}

// Smooth colour gradients with a little noise, like a photograph.
inline QImage photoLike(int width, int height, quint32 seed = 7)
{
    QImage img(width, height, QImage::Format_RGB32);
    QRandomGenerator rng(seed);
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width, v = double(y) / height;
            const int noise = int(rng.bounded(9)) - 4;
            auto clamp = [](double c) { return std::clamp(int(std::lround(c)), 0, 255); };
            line[x] = qRgb(clamp(40 + 180 * u + 30 * std::sin(7 * v) + noise),
                           clamp(200 - 120 * v + 25 * std::cos(5 * u + 3 * v) + noise),
                           clamp(90 + 100 * u * v + noise));
        }
    }
    return img;
}

// A document page as the preview draws one: white paper, black text, rules and a grey box.
inline QImage pageLike(int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f("DejaVu Sans");
    f.setPixelSize(height / 60);
    p.setFont(f);
    p.fillRect(width / 12, height / 20, width / 5, height / 14, QColor(70, 90, 160));
    p.drawText(width / 2, height / 12, "INVOICE  # 0000123");
    const int top = height / 4, rowH = height / 40;
    for (int r = 0; r < 18; ++r) {
        const int y = top + r * rowH;
        p.drawLine(width / 12, y, width - width / 12, y);
        p.drawText(width / 10, y + rowH - 4, QString("Item %1  Widget, blue, large").arg(r + 1));
        p.drawText(width * 3 / 4, y + rowH - 4, QString("%1.00").arg((r + 3) * 17));
    }
    p.drawText(width * 3 / 5, top + 20 * rowH, "Total   4,321.00");
    return img;
}

// Luma of a source pixel as the decoder's grey output approximates it.
inline double luma(QRgb p) { return 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p); }

} // namespace jpegtest

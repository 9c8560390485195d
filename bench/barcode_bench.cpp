// Barcode items of every symbology: 1,000 items of each (values all different, text shown)
// encoded, laid out and painted (LayOutBarcode + PaintBarcode) on a 300-dpi picture, against
// painting the same white boxes, bars and characters as prepared rectangles and positions
// (laid out beforehand, untimed) with bare QPainter calls. The two take turns five times per
// symbology; target at most 1.5x.
// Usage: bench_barcode_bench [scale]   (scale 1 = 1,000 items of each)
#include "benchsupport.h"
#include "printing/render/barcodelayout.h"
#include "printing/render/pagedrawing.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace {

constexpr double Target = 1.5;

// The i-th value of a symbology: a fixed form with i's digits in it.
QString valueOf(const QString& type, int i)
{
    const QString n6 = QString("%1").arg(i, 6, 10, QChar('0'));
    if (type == "EAN13")
        return "590123" + n6 + "52495"; // with a 5-digit add-on
    if (type == "EAN8")
        return "9" + n6;
    if (type == "UPCA")
        return "03600" + n6;
    if (type == "UPCE")
        return "0" + n6;
    if (type == "CODE128")
        return QString::fromUtf8("\u00CCStock ") + n6;
    if (type == "CODE39" || type == "CODE39S")
        return "ITEM " + n6;
    if (type == "CODABAR")
        return "A" + n6 + "B";
    if (type == "MSI")
        return "1" + n6;
    if (type == "POSTNET")
        return "12" + n6 + "9";
    return n6; // CODE25, ITF
}

// Item i on a page of 4 columns and 15 rows of 3,000 x 1,000 twips.
BarcodeSpec itemOf(const QString& type, int i)
{
    BarcodeSpec s;
    s.left = 100 + (i % 4) * 3000;
    s.top = 100 + (i / 4 % 15) * 1050;
    s.width = 2900;
    s.height = 1000;
    s.barcodeType = type;
    s.value = valueOf(type, i);
    s.fontName = QStringLiteral("DejaVu Sans");
    s.fontSize = 8;
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int count = bench::scaledBy(argc, argv, 10)(1000);
    QImage page(2550, 3300, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    const auto painter = [&](QPainter& p) {
        SetTwipsScale(p, 1, 300, 300);
        p.setRenderHint(QPainter::TextAntialiasing);
    };

    bool ok = true;
    for (const char* name :
         {"EAN13", "EAN8", "UPCA", "UPCE", "CODE128", "CODE39", "CODE39S", "CODABAR", "CODE25", "ITF", "MSI", "POSTNET"}) {
        const QString type = QString::fromLatin1(name);
        QList<BarcodeSpec> items;
        QList<BarcodeGeometry> prepared;
        qsizetype bars = 0;
        for (int i = 0; i < count; ++i) {
            items.append(itemOf(type, i));
            prepared.append(LayOutBarcode(items.last()));
            if (!prepared.last().refusal.isEmpty() || prepared.last().bars.isEmpty()) {
                std::fprintf(stderr, "%s %s refused: %s\n", name, qPrintable(items.last().value),
                             qPrintable(prepared.last().refusal));
                return 1;
            }
            bars += prepared.last().bars.size();
        }

        const auto program = [&] {
            QPainter p(&page);
            painter(p);
            for (const BarcodeSpec& item : items)
                PaintBarcode(p, LayOutBarcode(item));
        };
        // The same boxes, bars and characters, font and text ascent taken once.
        const QFont font = prepared.first().font;
        const double ascent = QFontMetricsF(font).ascent();
        const bool turned = prepared.first().turned;
        const auto reference = [&] {
            QPainter p(&page);
            painter(p);
            p.setFont(font);
            p.setPen(prepared.first().textColor);
            for (const BarcodeGeometry& g : prepared) {
                p.fillRect(g.box, Qt::white);
                for (const QRectF& r : g.bars)
                    p.fillRect(r, Qt::black);
                for (const BarcodeGlyph& t : g.texts) {
                    if (!turned) {
                        p.drawText(QPointF(t.at.x(), t.at.y() + ascent), t.text);
                        continue;
                    }
                    p.save();
                    p.translate(t.at);
                    p.rotate(-90);
                    p.drawText(QPointF(0, ascent), t.text);
                    p.restore();
                }
            }
        };
        const auto ms = bench::takeTurns(5, {program, reference});
        const QString what = QString("%1 x %2 (%3 bars)").arg(count).arg(type).arg(bars);
        ok = bench::reportTurns("Barcode", qPrintable(what), ms, 0, 1, Target) && ok;
    }
    return ok ? 0 : 1;
}

/*
 * Encodes a barcode item, lays it out as rectangles and single characters, and paints the result.
 * EncodeBarcodeItem gives the string of modules, LayOutBarcode turns it into a BarcodeGeometry
 * without needing a painter, and PaintBarcode draws only what that geometry holds. Text placement
 * depends on the bars: the loop over the modules records where bars begin, and charOffset reads
 * those positions afterwards.
 */
#include "barcodelayout.h"

#include "clsbarcode.h"
#include "pagefonts.h"
#include "core/ansicodepage.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {

bool isRetail(int type)
{
    return type == BarType::Ean8 || type == BarType::Ean13 || type == BarType::UpcA || type == BarType::UpcE;
}

// The guard bars that reach further down, by bar number.
bool isLongBar(int type, int bar)
{
    // EAN-13 has 30 bars: 2 in the start guard, 12 for six digits, 2 in the centre, 12 more and 2
    // at the end, hence 1-2, 15-16 and 29-30. UPC-A also lengthens the bars of its first and last
    // digit.
    switch (type) {
    case BarType::Ean13: return bar == 1 || bar == 2 || bar == 15 || bar == 16 || bar == 29 || bar == 30;
    case BarType::Ean8: return bar == 1 || bar == 2 || bar == 11 || bar == 12 || bar == 21 || bar == 22;
    case BarType::UpcA: return (bar >= 1 && bar <= 4) || bar == 15 || bar == 16 || (bar >= 27 && bar <= 30);
    case BarType::UpcE: return bar == 1 || bar == 2 || (bar >= 15 && bar <= 17);
    default: return false;
    }
}

// The distance of character k (from 1) from the start of the code, along it: rightwards from
// the left edge for vertical bars, upwards from the bottom edge for horizontal ones. P(c) is
// where bar c + 1 begins; F the font size in points; span the box along the code.
double charOffset(int type, int k, int length, const QList<int>& P, double F, bool vertical, double span)
{
    // Average width of one character between two bar positions, rounded down: 640 units over 6
    // characters give 106.
    const auto per = [&](int from, int to, int count) { return std::floor(double(P[to] - P[from]) / count); };
    const double first = vertical ? -7 * F : -10 * F; // EAN-13 and UPC: number system left of (below) the bars
    const double nudge = vertical ? 0 : 20;           // UPC's left half starts a little further on when turned
    switch (type) {
    case BarType::Ean13: {
        const double A = per(3, 15, 6), B = per(17, 29, 6);
        if (k == 1)
            return first;
        if (k <= 7)
            return P[2] + A * (k - 2) - 20;
        if (k <= 13)
            return P[16] + B * (k - 8);
        return P[31] + B * (k - 14);
    }
    case BarType::Ean8: {
        const double A = per(3, 11, 4), B = per(13, 21, 4);
        if (k <= 4)
            return P[2] + A * (k - 1);
        if (k <= 8)
            return P[12] + B * (k - 5);
        return P[23] + B * (k - 9);
    }
    case BarType::UpcA: {
        const double A = per(5, 15, 5), B = per(17, 27, 5);
        if (k == 1)
            return first;
        if (k <= 6)
            return P[4] + A * (k - 2) - nudge;
        if (k <= 11)
            return P[16] + B * (k - 7);
        if (k == 12)
            return P[29] + 5 * F;
        return P[31] + B * (k - 13);
    }
    case BarType::UpcE: {
        const double A = per(3, 15, 6);
        if (k == 1)
            return first;
        if (k <= 7)
            return P[2] + A * (k - 2) - nudge;
        if (k == 8)
            return P[16] + 5 * F;
        return P[18] + A * (k - 9);
    }
    default:
        // Spreads the text evenly with room at both ends: 4 characters over 600 stand at 100, 200,
        // 300 and 400.
        return span / (length + 2) * k;
    }
}

} // namespace

BarcodeEncoding EncodeBarcodeItem(const BarcodeSpec& item)
{
    BarcodeEncoding e;
    e.type = BarcodeTypeCode(item.barcodeType);
    const QString value = item.value.trimmed();
    // A blank value is no refusal: it returns without modules, and LayOutBarcode then gives only
    // the box.
    if (value.isEmpty())
        return e;
    clsBarCode encoder(item.codePage ? item.codePage : AnsiCodePage());
    const bool check = item.barcodeType.toUpper() != QLatin1String("CODE39S");
    e.modules = encoder.BarEncode(value, e.type, check, false);
    e.dataCode = encoder.pbDataCode.trimmed();
    e.refusal = encoder.refusal;
    return e;
}

BarcodeGeometry LayOutBarcode(const BarcodeSpec& item) { return LayOutBarcode(item, EncodeBarcodeItem(item)); }

BarcodeGeometry LayOutBarcode(const BarcodeSpec& item, const BarcodeEncoding& enc)
{
    BarcodeGeometry g;
    g.box = QRectF(item.left, item.top, item.width, item.height);
    g.type = enc.type;
    g.dataCode = enc.dataCode;
    g.refusal = enc.refusal;
    g.font = PreviewFont(item.fontName, item.fontSize, item.bold, item.italic, item.underline, item.strikethrough);
    g.textColor = item.foreColor;
    // Without bars PaintBarcode shows a plain white box. The test for a '1' also keeps n above
    // zero for the division below.
    if (item.width <= 0 || item.height <= 0 || enc.refused() || !enc.modules.contains('1'))
        return g;

    const bool vertical = item.orientation == 50;
    const bool hidden = item.hideText.trimmed() == QLatin1String("R1");
    const double F = item.fontSize;
    const double room = hidden ? 0 : 32 * F;
    const int E = vertical ? item.height : item.width;
    double length;
    // With hidden text a retail code still takes the 0.9 branch, as room is 0: 0.9 of the box plus
    // a guard of a tenth of that is 0.99, so the long bars fit. With text, size 8 needs 256: a box
    // of 1000 gives 744, one of 4000 gives 3600.
    if (hidden && !isRetail(enc.type))
        length = E;
    else
        length = E / 10.0 < room ? E - room : 0.9 * E;
    const int L = std::max(0, int(std::lround(length)));
    const int guard = int(std::lround(L / 10.0));

    // POSTNET: a bar module and a space module per character, the bar full or half height.
    const bool postnet = enc.type == BarType::Postnet;
    QString drawn = enc.modules;
    if (postnet) {
        drawn.clear();
        for (int i = 0; i < enc.modules.size(); ++i)
            drawn += QStringLiteral("10");
    }
    const int n = drawn.size();
    // Whole units only, so all modules are equally wide: 1000 over 95 modules gives 10 and leaves
    // 50 unused.
    const int m = (vertical ? item.width : item.height) / n;
    g.moduleSize = m;
    g.barLength = L;

    const int bottom = item.top + item.height;
    QList<int> P(40, 0);
    int bar = 0;
    for (int i = 1; i <= n; ++i) {
        const bool isBar = drawn.at(i - 1) == '1';
        const bool begins = isBar && (i == 1 || drawn.at(i - 2) == '0');
        if (begins)
            ++bar;
        // Overwritten for each module until the next bar begins, so the value kept is that bar's
        // start. It must stay before the continue below, which skips modules that begin no bar.
        // The bound keeps codes with 40 or more bars inside the list.
        if (bar < 40)
            P[bar] = m * i;
        if (!begins || m <= 0)
            continue;
        int end = i;
        while (end < n && drawn.at(end) == '1')
            ++end;
        int from = 0; // where the bar starts across the code
        int reach = L + (isLongBar(enc.type, bar) ? guard : 0);
        // Two drawn modules stand for one character, so (i - 1) / 2 leads back to it. A half bar
        // starts at L - half to end level with the full ones.
        if (postnet && enc.modules.at((i - 1) / 2) == '0') {
            const int half = int(std::lround(L / 2.0));
            from = L - half;
            reach = half;
        }
        if (reach <= 0)
            continue;
        // A bar of several modules is one rectangle: modules 4 and 5 at 10 units give along 30 and
        // size 20.
        const int along = m * (i - 1), size = m * (end - i + 1);
        if (vertical)
            g.bars.append(QRectF(item.left + along, item.top + from, size, reach));
        else
            g.bars.append(QRectF(item.left + from, bottom - along - size, reach, size));
    }

    const QString text = enc.dataCode.trimmed();
    if (hidden || text.isEmpty())
        return g;
    g.turned = !vertical;
    const double span = vertical ? item.width : item.height;
    for (int k = 1; k <= text.size(); ++k) {
        const double offset = charOffset(enc.type, k, text.size(), P, F, vertical, span);
        // Text starts where the ordinary bars end, so the longer guard bars reach down beside it.
        const QPointF at = vertical ? QPointF(item.left + offset, item.top + L) : QPointF(item.left + L + 40, bottom - offset);
        g.texts.append({at, text.mid(k - 1, 1)});
    }
    return g;
}

void PaintBarcode(QPainter& painter, const BarcodeGeometry& g)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(g.box, Qt::white);
    for (const QRectF& r : g.bars)
        painter.fillRect(r, Qt::black);
    if (!g.texts.isEmpty()) {
        painter.setFont(g.font);
        painter.setPen(g.textColor);
        // drawText places the baseline, while the stored point is the top of the character, so the
        // ascent is added; turned by -90 degrees, that shift goes to the right.
        const double ascent = QFontMetricsF(g.font).ascent();
        for (const BarcodeGlyph& t : g.texts) {
            if (!g.turned) {
                painter.drawText(QPointF(t.at.x(), t.at.y() + ascent), t.text);
                continue;
            }
            painter.save();
            painter.translate(t.at);
            painter.rotate(-90);
            painter.drawText(QPointF(0, ascent), t.text);
            painter.restore();
        }
    }
    painter.restore();
}

/*
 * Builds EAN-13 symbols as strings of modules and turns them into a drawing or a bar table.
 * Ean13Modules does the encoding for both; it rewrites the text passed to it, so Ean13Drawing
 * works on copies.
 */
#include "modulbarcode.h"

#include "eansymbols.h"

#include <QPainter>

QString Ean13Modules(QString& text, bool addOn, QString& addOnText)
{
    KeepDigits(text);
    if (text.size() != 12)
        throw BarcodeError(QStringLiteral("EAN 13"), QStringLiteral("The string to encode must be 12 characters."));
    if (addOn)
        AddOnModules(addOnText);
    else
        addOnText.clear();
    // 123456789012 gets the check digit 8, and text becomes 234567890128. The first digit has no
    // bars of its own in EAN-13.
    const QString digits = text + QString::number(ean::CheckDigit(text));
    text = digits.mid(1);
    return ean::Ean13Symbol(digits) + addOnText;
}

void AddOnModules(QString& text)
{
    KeepDigits(text);
    const QString modules = ean::AddOnSymbol(text, 5);
    if (modules.isEmpty())
        throw BarcodeError(QStringLiteral("Encode ISBN"), QStringLiteral("ISBN number is limited to 2 or 5 numbers."));
    text = modules;
}

BarcodeGeometry Ean13Drawing(const QString& input)
{
    constexpr int kModule = 19, kStart = 190, kWidth = 2375, kHeight = 1296;
    constexpr int kBarEnd = kHeight - 400, kGuardEnd = kHeight - 300;
    QString text = input;
    KeepDigits(text);
    // Taken now because Ean13Modules drops the first digit from its text; an empty text throws
    // there.
    const QChar first = text.isEmpty() ? QChar() : text.front();
    QString copy = text, none;
    const QString modules = Ean13Modules(copy, false, none);

    BarcodeGeometry g;
    g.box = QRectF(0, 0, kWidth, kHeight);
    g.type = BarType::Ean13;
    g.dataCode = first + copy;
    g.font.setPixelSize(8 * 20);
    g.texts.append({QPointF(kModule, kBarEnd), QString(first)});
    const auto isGuard = [](int i) { return i <= 4 || (i >= 47 && i <= 50) || i >= 93; };
    int runStart = 0; // module (1-based) where the current bar began, 0 outside a bar
    // Runs one step past the last module so that a bar ending the symbol is closed too. The first
    // bar, module 1, closes at i = 2 and lies at x = 190, 19 wide and 996 high.
    for (int i = 1; i <= modules.size() + 1; ++i) {
        const bool bar = i <= modules.size() && modules.at(i - 1) == '1';
        // a bar ends at a space or where its length changes
        if (runStart && (!bar || isGuard(i) != isGuard(runStart))) {
            g.bars.append(QRectF(kStart + (runStart - 1) * kModule, 0, (i - runStart) * kModule,
                                 isGuard(runStart) ? kGuardEnd : kBarEnd));
            runStart = 0;
        }
        if (bar && !runStart)
            runStart = i;
    }
    // Module offsets of the twelve digits; the wider step from 41 to 51 clears the centre guard.
    static const int kAfter[12] = {5, 13, 20, 27, 34, 41, 51, 58, 65, 72, 79, 86};
    for (int k = 0; k < 12; ++k)
        g.texts.append({QPointF(kStart + kAfter[k] * kModule, kBarEnd), QString(copy.at(k))});
    return g;
}

void DrawEan13(const QString& text, QPainter& painter) { PaintBarcode(painter, Ean13Drawing(text)); }

BarTable Ean13BarTable(QString& text, long moduleWidth)
{
    QString none;
    return FillBarTable(Ean13Modules(text, false, none), moduleWidth);
}

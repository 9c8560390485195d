#pragma once
// The standalone EAN-13 routines: twelve digits exactly (no check digit typed, no add-on in the
// text), the add-on behind a gap of 5 space modules, a fixed-size drawing and a bar table.
// They share the symbol building of the encoder (clsBarCode) and keep no state. Failures are
// thrown as BarcodeError (number BarcodeErrorNumber); nothing is shown.
#include "barcodelayout.h"
#include "clsbarcode.h"
#include "core/base/apperror.h"

class QPainter;

class BarcodeError : public AppError {
public:
    BarcodeError(const QString& source, const QString& description)
        : AppError(BarcodeErrorNumber, description), source_(source) {}
    QString source() const { return source_; }

private:
    QString source_;
};

// The EAN-13 modules of a text (95, no quiet zone); with addOn, the add-on modules of addOnText
// follow, else addOnText is emptied. Afterwards text holds digits 2 to 12 and the check digit,
// addOnText the add-on modules. Throws unless the text holds exactly 12 digits.
QString Ean13Modules(QString& text, bool addOn, QString& addOnText);
// Replaces 2 or 5 digits with their add-on modules, gap included; throws for other counts.
void AddOnModules(QString& text);
// The EAN-13 of a 12-digit text drawn at 19-twip modules in a box of 2375 x 1296 twips with its
// digits in 8 points; DrawEan13 paints it with its top-left corner at the painter's origin.
BarcodeGeometry Ean13Drawing(const QString& text);
void DrawEan13(const QString& text, QPainter& painter);
// The bars of the EAN-13 of a 12-digit text; text changes as with Ean13Modules.
BarTable Ean13BarTable(QString& text, long moduleWidth);

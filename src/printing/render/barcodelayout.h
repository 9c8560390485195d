#pragma once
// The bar layout of a barcode item, shared by the preview's pages and the designer: encodes the
// item's value (clsBarCode) and places its bars and the characters of its text, in twips, on
// the item's box. PaintBarcode puts the result on any QPainter whose coordinates are twips
// (the caller's transform carries the device's resolution and the zoom).
//
// Module i of the module text covers [left + m(i - 1), left + m·i) along the code; a run of bar
// modules is one rectangle, so wide bars have no seams at any resolution. Bars are black,
// whatever the item's colour; the text takes it. POSTNET draws each of its bars one module wide
// followed by a one-module space, full or half height, on a common baseline.
// A refused value, an empty one or an empty box gives the white box alone: the layout shows no
// message; the refusal's text is in the result for the caller to report.
#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

// Where the characters of EAN and UPC texts go. The page's table puts the number-system digit
// 7 x the font size left of the bars (10 x below them when turned) and nudges the left half's
// digits by 20 twips; the designer's puts that digit at the box's start edge and nudges
// nothing. Other symbologies spread their text the same way in both.
enum class BarcodeTextTable { Page, Designer };

// A barcode item as print templates place it; positions and sizes in twips.
struct BarcodeSpec {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    QString barcodeType; // symbology name (BarcodeTypeCode)
    QString value;       // trimmed before encoding
    QString hideText;    // "R1" hides the text
    int orientation = 50; // 50: vertical bars read left to right; any other: horizontal bars read upwards
    QString fontName;
    double fontSize = 8; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    QColor foreColor = Qt::black;
    int codePage = 0; // of Code 128's control characters; 0: AnsiCodePage(), the page of template files
    BarcodeTextTable textTable = BarcodeTextTable::Page;
};

// The encoding of an item: the module text (empty for an empty value), the text under the bars
// and, when refused, the encoder's reason.
struct BarcodeEncoding {
    int type = 0;
    QString modules;
    QString dataCode;
    QString refusal;
    bool refused() const { return !refusal.isEmpty(); }
};
// Encodes as the drawing does: check characters wanted except for "CODE39S", no compression.
BarcodeEncoding EncodeBarcodeItem(const BarcodeSpec& item);

// One character (or the text) to print: `at` is the top-left corner of its text cell before
// turning; turned text is turned a quarter counter-clockwise about that point (reads upwards).
struct BarcodeGlyph {
    QPointF at;
    QString text;
};

struct BarcodeGeometry {
    QRectF box;             // cleared white
    QList<QRectF> bars;     // filled black
    QList<BarcodeGlyph> texts;
    bool turned = false;
    QFont font;             // pixel size in twips
    QColor textColor = Qt::black;
    int type = 0;
    QString dataCode;
    QString refusal;
    int moduleSize = 0;     // twips
    int barLength = 0;      // of the normal bars, twips
};

BarcodeGeometry LayOutBarcode(const BarcodeSpec& item);
// The same with an encoding made before (EncodeBarcodeItem of this item).
BarcodeGeometry LayOutBarcode(const BarcodeSpec& item, const BarcodeEncoding& encoding);
void PaintBarcode(QPainter& painter, const BarcodeGeometry& geometry);

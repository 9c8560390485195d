#pragma once
// The display lists of the previews: a page is held as records of texts, lines and frames,
// pictures and barcodes, each tagged with its page, and drawn later by replaying the records of
// that page. The template preview and the fixed-layout preview keep lists of their own (the
// fixed-layout one adds no barcodes). Positions and sizes are twips from the page's top-left
// corner; colours 32-bit colour values.
// Does not: draw (the preview's draw routines replay the lists), or remove single records.
#include "picture.h"

#include <QList>
#include <QString>

// One text. Align 0 starts it at X, 1 ends it at X + Width, 2 centres it on X + Width / 2;
// it is drawn trimmed of blanks, on a box filled with BackColor when that is above 0 and not
// white. Kind 1 for template labels and fields, 0 for page-number lines; Section 3 for the
// footer band, else 0 (neither is used for drawing).
struct PreviewTextItem {
    QString FontName;
    double X = 0;
    double Y = 0;
    float FontSize = 0;
    bool Underline = false;
    bool Bold = false;
    bool Strikethrough = false;
    bool Italic = false;
    int Align = 0;
    int Kind = 0;
    long Color = 0;
    QString Text;
    long Page = 0;
    double Width = 0;
    double Height = 0;
    int Section = 0;
    long BackColor = 0;
    long Charset = 0;
};

// One line (Kind 0) or the outline of a rectangle (1) or rounded rectangle (2) with corners
// (X1, Y1) and (X2, Y2); Width is the pen width in pixels at full size.
struct PreviewLineItem {
    double X1 = 0;
    double Y1 = 0;
    double X2 = 0;
    double Y2 = 0;
    double Width = 0;
    long Page = 0;
    long Color = 0;
    int Kind = 0;
    int Section = 0;
};

// One picture stretched into its box; a null Picture draws nothing.
struct PreviewPictureItem {
    double X = 0;
    double Y = 0;
    ::Picture Picture;
    double Width = 0;
    double Height = 0;
    long Page = 0;
    int Section = 0;
};

// One barcode in its box: what the bar layout (BarcodeSpec) needs, Value being the code to
// encode. Orientation 50 draws vertical bars, any other value horizontal ones; HideText "R1"
// hides the human-readable text; ForeColor 0 is black; Charset chooses the code page of the
// text. DataField keeps the element's field code for reference. Section 1 for the head and
// item head bands, 3 for the footer band, 0 for item rows.
struct PreviewBarcodeItem {
    double Top = 0;
    double Left = 0;
    double Height = 0;
    double Width = 0;
    long ForeColor = 0;
    QString FontName;
    float FontSize = 0;
    bool Underline = false;
    bool Bold = false;
    bool Strikethrough = false;
    bool Italic = false;
    QString DataField;
    QString BarcodeType;
    QString HideText;
    long Orientation = 0;
    QString Value;
    long Page = 0;
    int Section = 0;
    long Charset = 0;
};

// The four lists of a preview. Each holds one blank record at index 0 (page 0, never drawn)
// from the start and after clear(); records are only appended.
struct PreviewLists {
    PreviewLists() { clear(); }
    void clear();

    QList<PreviewTextItem> TextItems;
    QList<PreviewLineItem> LineItems;
    QList<PreviewPictureItem> PictureItems;
    QList<PreviewBarcodeItem> BarcodeItems;
};

// Receives the records of one page in the order they are drawn.
class PreviewPageVisitor {
public:
    virtual ~PreviewPageVisitor() = default;
    virtual void text(const PreviewTextItem&) {}
    virtual void line(const PreviewLineItem&) {}
    virtual void picture(const PreviewPictureItem&) {}
    virtual void barcode(const PreviewBarcodeItem&) {}
};

// True when a picture record lies on a page.
bool PlacesPictures(const PreviewLists& lists);

// Hands the records of page (1 or more; page 0 holds nothing) to the visitor: every text in
// list order, then every line, every picture and every barcode, so later kinds paint over
// earlier ones.
void ReplayPage(const PreviewLists& lists, long page, PreviewPageVisitor& visitor);

#pragma once
// The barcode element of the designer: its symbology list as the barcode dialog shows it, the
// values the dialog shows and takes back, and the bar layout the element is drawn with.
// Does not: draw or show anything (the window paints the layout and reports refusals).
#include "printing/render/barcodelayout.h"
#include "printing/render/printtemplate.h"

#include <QString>
#include <array>
#include <optional>

// The dialog's twelve symbologies, top to bottom: caption and the name the element stores.
struct BarcodeTypeEntry {
    const char* caption;
    const char* name;
};
extern const std::array<BarcodeTypeEntry, 12> BarcodeTypes;

// The position of a symbology name in BarcodeTypes, compared in any case; any other name (the
// empty one too) gives 6, "CODE 39".
int NumberBarCode(const QString& name);

// The element as the bar layout takes it, in the element's own box (top-left corner at 0, 0):
// its constant code in its symbology, its font and colour, the characters placed by the
// designer's table.
BarcodeSpec BarcodeElementSpec(const TemplateElement& barcode);

// A length in twips as the dialog shows it: millimetres (56.7 twips each) as "#0.00".
QString MillimetresText(int twips);
// The whole twips of a length typed in millimetres (rounded down); nullopt for a text that is
// no number, a negative one, or one beyond MaxElementTwips.
std::optional<int> TwipsFromMillimetres(const QString& text);
inline constexpr int MaxElementTwips = 32767;

// What the dialog shows of an element and what the user leaves in it.
struct BarcodeDialogValues {
    bool fromField = false;    // "Code from data field" rather than "Code Constant"
    QString code;              // txtCode
    QString fieldText;         // cmbField's text
    int fieldLine = -1;        // the line of cmbField chosen (0 the empty first line); -1 typed
    bool hideText = false;     // chkWCode
    bool horizontal = false;   // "Horisontal bars"
    int type = 6;              // the option of BarcodeTypes
    QString height, width, top, left; // in millimetres
};
// The values of an element; the field line is the one whose caption matches the element's
// field caption (trimmed, any case) among captions, the dialog's list (its empty first line
// included), else 0.
BarcodeDialogValues BarcodeDialogValuesOf(const TemplateElement& barcode, const QStringList& captions);
// The element after OK. The constant code, orientation (51 horizontal, else 50), hidden text
// ("R1" or empty) and symbology follow the dialog. A field chosen from a non-empty line binds
// its caption and, for a line of the band's catalogue, its code; a typed text binds the caption
// alone; otherwise both are emptied. A size is taken only when its text changed from what was
// shown and reads as TwipsFromMillimetres, so an OK without changes moves nothing.
void ApplyBarcodeDialog(TemplateElement& barcode, const BarcodeDialogValues& shown, const BarcodeDialogValues& chosen);

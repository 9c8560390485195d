/*
 * Translates a barcode element into the values its dialog edits, and back, and into the spec its
 * bars are laid out from. The dialog path needs two sets of values: those BarcodeDialogValuesOf
 * first gave and those the user left. ApplyBarcodeDialog compares their sizes and takes the other
 * settings from the second set alone.
 */
#include "barcodeelement.h"

#include "fieldcatalog.h"

#include "core/base/bgrcolor.h"
#include "core/base/numberformat.h"
#include "core/base/values.h"

#include <QStringList>
#include <cmath>

// The position in this table is the dialog's type number. The fallback 6 in NumberBarCode and the
// upper bound 11 in ApplyBarcodeDialog depend on its order and length.
const std::array<BarcodeTypeEntry, 12> BarcodeTypes = {{
    {"EAN 13", "EAN13"},
    {"EAN 8", "EAN8"},
    {"UPC A", "UPCA"},
    {"UPC E", "UPCE"},
    {"ITF", "ITF"},
    {"CODE 25", "Code25"},
    {"CODE 39", "Code39"},
    {"CODE 128", "Code128"},
    {"CODABAR", "CodaBar"},
    {"MSI", "MSI"},
    {"POSTNET", "PostNet"},
    {"CODE 39 s", "Code39s"},
}};

int NumberBarCode(const QString& name)
{
    for (int i = 0; i < int(BarcodeTypes.size()); ++i)
        if (name.compare(QLatin1String(BarcodeTypes[size_t(i)].name), Qt::CaseInsensitive) == 0)
            return i;
    return 6;
}

BarcodeSpec BarcodeElementSpec(const TemplateElement& e)
{
    BarcodeSpec s;
    s.width = e.width;
    s.height = e.height;
    s.barcodeType = e.barcodeType;
    s.value = e.constant;
    s.hideText = e.hideText;
    s.orientation = e.orientation;
    s.fontName = e.fontName;
    s.fontSize = e.fontSize;
    s.bold = e.bold;
    s.italic = e.italic;
    s.underline = e.underline;
    s.strikethrough = e.strikethrough;
    s.foreColor = BgrToColor(e.foreColor);
    s.textTable = BarcodeTextTable::Designer;
    return s;
}

QString MillimetresText(int twips) { return FormatNumber(twips / 56.7, QStringLiteral("#0.00")); }

std::optional<int> TwipsFromMillimetres(const QString& text)
{
    const std::optional<double> mm = ParseNumber(text.trimmed());
    if (!mm || !std::isfinite(*mm) || *mm < 0)
        return std::nullopt;
    const double twips = std::floor(*mm * 56.7);
    // The limit is checked before the conversion to int, which could not hold a huge value. 20.5
    // mm is 1162.35 and gives 1162 twips; 578 mm is beyond the limit.
    if (twips > MaxElementTwips)
        return std::nullopt;
    return int(twips);
}

BarcodeDialogValues BarcodeDialogValuesOf(const TemplateElement& e, const QStringList& captions)
{
    BarcodeDialogValues v;
    v.code = e.constant.trimmed();
    v.hideText = e.hideText == QLatin1String("R1");
    // The code alone decides this; a caption without a code shows as a constant.
    v.fromField = !e.code.trimmed().isEmpty();
    v.fieldLine = 0;
    if (v.fromField) {
        for (int i = 0; i < captions.size(); ++i)
            if (captions[i].trimmed().compare(e.displayName.trimmed(), Qt::CaseInsensitive) == 0) {
                v.fieldLine = i;
                break;
            }
    }
    // For an empty list value() gives an empty text rather than reading past the end.
    v.fieldText = captions.value(v.fieldLine);
    // Any orientation other than 50 shows as horizontal, and ApplyBarcodeDialog then stores it as
    // 51.
    v.horizontal = e.orientation != 50;
    v.type = NumberBarCode(e.barcodeType);
    v.height = MillimetresText(e.height);
    v.width = MillimetresText(e.width);
    v.top = MillimetresText(e.top);
    v.left = MillimetresText(e.left);
    return v;
}

void ApplyBarcodeDialog(TemplateElement& e, const BarcodeDialogValues& shown, const BarcodeDialogValues& chosen)
{
    e.constant = chosen.code.trimmed();
    e.orientation = chosen.horizontal ? 51 : 50;
    if (chosen.fromField && !chosen.fieldText.trimmed().isEmpty()) {
        e.displayName = chosen.fieldText.trimmed();
        e.code.clear();
        if (chosen.fieldLine >= 1 && chosen.fieldLine <= FieldCatalogCount(e.band))
            e.code = FieldDefs(e.band)[size_t(chosen.fieldLine)].code;
    } else {
        e.code.clear();
        e.displayName.clear();
    }
    e.hideText = chosen.hideText ? QStringLiteral("R1") : QString();
    e.barcodeType = QLatin1String(BarcodeTypes[size_t(std::clamp(chosen.type, 0, 11))].name);
    // Unchanged texts are skipped because two decimals lose precision: 100 twips show as 1.76,
    // which would read back as 99. A text that cannot be read leaves the old size in place.
    const auto size = [](const QString& was, const QString& now, int& twips) {
        if (now.trimmed() == was.trimmed())
            return;
        if (const std::optional<int> t = TwipsFromMillimetres(now))
            twips = *t;
    };
    size(shown.height, chosen.height, e.height);
    size(shown.width, chosen.width, e.width);
    size(shown.top, chosen.top, e.top);
    size(shown.left, chosen.left, e.left);
}

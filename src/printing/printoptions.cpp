/*
 * Converts the preview's margins between twips and typed millimetres and decides whether an
 * options entry may be stored. ApplyPrintOptions refuses unreadable text first, then converts the
 * rest with TypedMarginTwips, and checks the room on the page before it changes the settings it
 * returns.
 */
#include "printoptions.h"

#include "core/base/numberformat.h"
#include "core/base/roundhalfeven.h"
#include "core/base/values.h"

#include <cmath>

QString MillimetresText(double twips) { return FormatNumber(twips / 56.7, QStringLiteral("#0")); }

std::optional<double> TypedMarginTwips(const QString& text)
{
    const std::optional<double> typed = ParseNumber(text);
    if (!typed || !std::isfinite(*typed))
        return std::nullopt;
    // 2.5 becomes 2 and 3.5 becomes 4, which gives 226 twips; negative numbers end at 2 as well.
    double mm = RoundHalfEven(*typed, 0);
    if (mm <= 1)
        mm = 2;
    // Whole millimetres times 567 are exact, so the whole part is too (56.7 itself is not).
    return std::floor(mm * 567 / 10);
}

PrintOptionsResult ApplyPrintOptions(const PreviewPrinterSettings& current, const PrintOptionsEntry& entry, long pageWidth,
                                     long pageHeight)
{
    PrintOptionsResult result;
    // Starting from the current settings means that a refused entry hands them back unchanged.
    result.settings = current;
    // A margin typed that is no number in the user's locale is refused, not left as it was unseen.
    for (const auto& [caption, text] : {std::pair{"Top margin", &entry.top}, std::pair{"Left margin", &entry.left},
                                        std::pair{"Bottom margin", &entry.bottom}})
        if (!TrimBlanks(*text).isEmpty() && !ParseNumber(*text)) {
            result.refusal = UnreadableNumberMessage(QString::fromLatin1(caption), *text);
            return result;
        }
    // A blank margin takes the current value, which is then checked against the page like a typed
    // one.
    const double top = TypedMarginTwips(entry.top).value_or(current.TopMargin);
    const double left = TypedMarginTwips(entry.left).value_or(current.LeftMargin);
    const double bottom = TypedMarginTwips(entry.bottom).value_or(current.BottomMargin);
    // Compared as doubles, so a huge typed margin is refused before the conversion to long could
    // overflow. Just reaching the height is too much: 8000 and 8838 on 16838 are refused.
    if (top + bottom >= pageHeight || left >= pageWidth) {
        result.refusal = QStringLiteral("The margins leave no room on the page: the top and bottom margins together must be "
                                        "less than its height (%1 mm), the left margin less than its width (%2 mm).")
                             .arg(MillimetresText(pageHeight), MillimetresText(pageWidth));
        return result;
    }
    result.settings.TopMargin = long(top);
    result.settings.LeftMargin = long(left);
    result.settings.BottomMargin = long(bottom);
    result.settings.WholeDoc = entry.wholeDoc;
    result.settings.Orientation = entry.landscape ? 2 : 1;
    return result;
}

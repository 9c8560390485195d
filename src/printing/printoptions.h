#pragma once
// The rules of the preview's print options: margins shown and typed in millimetres (1 mm = 56.7
// twips), the orientation and "Fill whole page", and the check that the margins leave room on
// the page before anything is stored. Does not: write the settings or touch the printer (the
// window does, once these rules have accepted the entry).
#include "previewload.h"

#include <QString>
#include <optional>

// Twips as whole millimetres, as the options show a margin ("#0"): 700 -> "12".
QString MillimetresText(double twips);
// The margin a typed text asks for, in twips: the number (the user's locale) rounded to whole
// millimetres, halves to even; 1 or less taken as 2; times 56.7, whole part (12 -> 680,
// 0 -> 113). nullopt for a text that is no finite number.
std::optional<double> TypedMarginTwips(const QString& text);

// What the options frame holds when OK is pressed.
struct PrintOptionsEntry {
    QString top;
    QString left;
    QString bottom;
    bool landscape = false;
    bool wholeDoc = false;
};

// The settings OK stores, or why it stores nothing.
struct PrintOptionsResult {
    PreviewPrinterSettings settings;
    QString refusal; // empty when accepted
};

// current with the entry applied: each margin typed replaced, a blank one kept; orientation 2
// for landscape, else 1. pageWidth and pageHeight are the paper in the chosen orientation. The
// entry is refused when a margin is no number in the user's locale (the message names it and
// the form the locale takes), and when top and bottom together reach the page's height or the
// left margin its width.
PrintOptionsResult ApplyPrintOptions(const PreviewPrinterSettings& current, const PrintOptionsEntry& entry, long pageWidth,
                                     long pageHeight);

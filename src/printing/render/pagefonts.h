#pragma once
// The fonts of preview pages and the one measurer of their texts. A page is painted through a
// painter whose coordinates are twips (the transform carries zoom and resolution), so fonts are
// sized in twips (points x 20) and never by the device: with hinting off their advances scale
// linearly, and the widths the text layout breaks lines by are the widths drawn on the screen at
// every zoom, on pictures and on the printer.
// Does not: choose a face for a character set (texts are Unicode; the set is not used), or
// substitute faces beyond what the system's font matching does.
#include "textmeasurer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>

// The font of a page text: face (trimmed; blank: the application's default face), size in
// points (0 or less: 8), styles.
QFont PreviewFont(const QString& face, double points, bool bold, bool italic, bool underline = false,
                  bool strikethrough = false);
// The font a text record draws in.
QFont PreviewFont(const PreviewTextItem& item);

// A record's font and its metrics (twips), made once per font and thread: the replay and the
// measurer look fonts up for every text.
struct PageFont {
    QFont font;
    QFontMetricsF metrics;
};
PageFont PageFontOf(const PreviewTextItem& item);

// Widths of texts in the fonts of their records, in twips at full size.
class PageFontMeasurer : public TextMeasurer {
public:
    std::optional<double> textWidth(const QString& text, const PreviewTextItem& font) const override;
    std::optional<double> lineHeight(const PreviewTextItem& font) const override;
};

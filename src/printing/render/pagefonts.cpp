/*
 * Turns a text record's face, size and styles into a font sized in twips, and serves the same font
 * to drawing and to measuring. The measurer's widths and heights go through PageFontOf, whose
 * per-thread cache calls PreviewFont only when it does not hold the font.
 */
#include "pagefonts.h"

#include <QGuiApplication>
#include <QHash>
#include <cmath>

QFont PreviewFont(const QString& face, double points, bool bold, bool italic, bool underline, bool strikethrough)
{
    QFont font = QGuiApplication::font();
    const QString family = face.trimmed();
    if (!family.isEmpty())
        font.setFamily(family);
    // One font pixel is one twip: 10.5 points give 210, and 0 points fall back to 8 and give 160.
    // The floor of 1 is needed because Qt refuses a pixel size of 0.
    font.setPixelSize(std::max(1, int(std::lround((points > 0 ? points : 8) * 20))));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikethrough);
    return font;
}

QFont PreviewFont(const PreviewTextItem& item)
{
    return PreviewFont(item.FontName, item.FontSize, item.Bold, item.Italic, item.Underline, item.Strikethrough);
}

PageFont PageFontOf(const PreviewTextItem& item)
{
    thread_local QHash<QString, PageFont> fonts;
    // Charset is left out because PreviewFont does not read it; a property added there must join
    // the key.
    const QString key = item.FontName + QLatin1Char('|') + QString::number(item.FontSize) +
                        QLatin1Char(item.Bold ? 'b' : '-') + QLatin1Char(item.Italic ? 'i' : '-') +
                        QLatin1Char(item.Underline ? 'u' : '-') + QLatin1Char(item.Strikethrough ? 's' : '-');
    const auto it = fonts.constFind(key);
    if (it != fonts.constEnd())
        return *it;
    if (fonts.size() > 256) // a bound for programs that preview many fonts
        fonts.clear();
    const QFont font = PreviewFont(item);
    const PageFont made{font, QFontMetricsF(font)};
    fonts.insert(key, made);
    return made;
}

std::optional<double> PageFontMeasurer::textWidth(const QString& text, const PreviewTextItem& font) const
{
    return PageFontOf(font).metrics.horizontalAdvance(text);
}

std::optional<double> PageFontMeasurer::lineHeight(const PreviewTextItem& font) const
{
    return PageFontOf(font).metrics.height();
}

#pragma once
// How wide a text prints: the text layout of the preview breaks texts by it. The preview window
// hands in a measurer of its page's fonts; FixedAdvanceMeasurer gives every character the same
// width, for layouts that must not depend on the fonts installed.
#include "previewitems.h"

#include <optional>

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // The width in twips of text printed in the font of the record (face, size, bold, italic);
    // nullopt when it cannot be measured.
    virtual std::optional<double> textWidth(const QString& text, const PreviewTextItem& font) const = 0;
    // The height of a line of text in that font (ascent and descent), in twips; nullopt when it
    // cannot be measured.
    virtual std::optional<double> lineHeight(const PreviewTextItem&) const { return std::nullopt; }
};

class FixedAdvanceMeasurer : public TextMeasurer {
public:
    // Every character perPoint twips wide per point of the font size (10: half an em).
    explicit FixedAdvanceMeasurer(double perPoint = 10) : perPoint_(perPoint) {}
    std::optional<double> textWidth(const QString& text, const PreviewTextItem& font) const override
    {
        return text.size() * perPoint_ * font.FontSize;
    }
    // Lines 2.4 advances high (at 10 per point: 1.2 em).
    std::optional<double> lineHeight(const PreviewTextItem& font) const override
    {
        return 2.4 * perPoint_ * font.FontSize;
    }

private:
    double perPoint_;
};

/*
 * Turns the held copy of an element into a new one for Paste. The result starts from the kind's
 * initial values, takes the copied box size and the values chosen for that kind, and is then moved
 * to the paste point. The held copy itself stays unchanged, so the same element can be pasted
 * again.
 */
#include "designclipboard.h"

#include "elementcreation.h"
#include "templatedesign.h"

std::optional<TemplateElement> DesignClipboard::pasted(std::optional<TemplateBand> band, QPoint at,
                                                       std::array<int, 4>& catalogCounters) const
{
    if (!held_)
        return std::nullopt;
    const TemplateElement& c = *held_;
    TemplateElement e = InitialElement(c.kind);
    // A barcode starts from the full copy, so the resets below must come after this line or it
    // would keep the old number, line and fault.
    if (c.kind == ElementKind::Barcode)
        e = c;
    e.kind = c.kind;
    e.band = band.value_or(c.band);
    e.number = 0;
    e.line = 0;
    e.fault.clear();
    e.width = c.width;
    e.height = c.height;
    switch (c.kind) {
    case ElementKind::Line:
        e.x1 = c.x1;
        e.y1 = c.y1;
        e.x2 = c.x2;
        e.y2 = c.y2;
        e.borderColor = c.borderColor;
        e.borderWidth = c.borderWidth;
        e.borderStyle = c.borderStyle;
        break;
    case ElementKind::Shape:
        e.borderColor = c.borderColor;
        e.backStyle = c.backStyle;
        e.borderStyle = c.borderStyle;
        e.fillStyle = c.fillStyle;
        e.borderWidth = c.borderWidth;
        // Kept too, so that a cut frame comes back as it was.
        e.shape = c.shape;
        e.backColor = c.backColor;
        break;
    case ElementKind::Label:
    case ElementKind::Field:
        e.foreColor = c.foreColor;
        e.backColor = c.backColor;
        e.alignment = c.alignment;
        e.bold = c.bold;
        e.italic = c.italic;
        e.fontName = c.fontName;
        e.fontSize = c.fontSize;
        e.strikethrough = c.strikethrough;
        e.underline = c.underline;
        e.text = c.text;
        e.code = c.code;
        if (c.kind == ElementKind::Field) {
            e.format = c.format;
            // Overwrites the text, code, format and alignment just copied. The counter is that of
            // the landing band, so e.band must be set before this.
            ApplyCatalogEntry(e, TakeNextCatalogEntry(e.band, catalogCounters[size_t(e.band)]));
        }
        break;
    case ElementKind::Image:
        e.picturePath = c.picturePath;
        e.backColor = c.backColor;
        break;
    case ElementKind::Barcode:
        break;
    }
    e.left = at.x();
    e.top = at.y();
    return e;
}

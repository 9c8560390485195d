#pragma once
// The designer's clipboard: a copy of the values of the element last copied or cut (its kind,
// band and every value), so that Paste never reads an element, which may have been deleted or
// cleared away meanwhile. It lives as long as the designer window.
// Does not: use the system clipboard.
#include "printing/render/printtemplate.h"

#include <QPoint>
#include <array>
#include <optional>

class DesignClipboard {
public:
    void copy(const TemplateElement& element) { held_ = element; }
    bool isEmpty() const { return !held_.has_value(); }
    const std::optional<TemplateElement>& held() const { return held_; }

    // The element Paste makes, placed with its top-left corner at `at` in `band` (the copied
    // element's own band when none is given), numbered by the caller. It starts as a new
    // element of its kind and takes, by kind:
    //   line: its ends, colour, width, style and box size;
    //   frame: border colour, width and style, back style and colour, fill style, shape kind, size;
    //   label: colours, alignment, font (name, size, bold, italic, underline, strikethrough),
    //     size, text and tag;
    //   field: as a label plus its format, then it takes the next catalogue entry of the band it
    //     lands in (catalogCounters), which gives its text, code, format and alignment;
    //   image: size, picture file and back colour;
    //   barcode: every value.
    // nullopt when the clipboard is empty.
    std::optional<TemplateElement> pasted(std::optional<TemplateBand> band, QPoint at,
                                          std::array<int, 4>& catalogCounters) const;

private:
    std::optional<TemplateElement> held_;
};

#pragma once
// What the designer's tools make: the element a drag creates in a band with its first values,
// and the field-catalogue entries new and pasted data fields take in turn.
// Does not: number the element (the design does) or snap it to the grid (the window does, when
// "Snap to grid" is checked).
#include "fieldcatalog.h"
#include "printing/render/printtemplate.h"

#include <QPoint>
#include <QString>
#include <array>
#include <optional>

// The kind a tool word makes: "label", "shape", "image", "field", "line", "barcode"; nullopt for
// any other word ("none", empty).
std::optional<ElementKind> ToolElementKind(const QString& tool);

// One entry of a band's field catalogue.
struct CatalogEntry {
    int number = 0;
    QString caption;
    FieldDef def;
};
// Moves a band's counter on to the entry its next data field takes: back to the start after
// the band's last entry, then one on; a blank caption there (an empty catalogue, or a counter
// beyond the catalogue) restarts at entry 1.
CatalogEntry TakeNextCatalogEntry(TemplateBand band, int& counter);
// A data field takes an entry: its caption as text, its code, format and alignment ("" left).
void ApplyCatalogEntry(TemplateElement& field, const CatalogEntry& entry);
// A data field bound through its band's combo to entry n: text, code and format of the entry,
// all empty for n = 0 ("<none>") or beyond the catalogue; the alignment is kept.
void BindFieldToEntry(TemplateElement& field, int n);

// What a new element needs besides its kind, band and drag.
struct NewElementContext {
    int number = 1;         // the element's number within its kind
    int gridStep = 114;     // lines nearer than this to level or upright are straightened
    int lineWidth = 2;      // the width of a new line
    QString productCode;    // pbProductCode: the sample code of barcodes outside the head band
    std::array<int, 4>* catalogCounters = nullptr; // NextCatalogEntry of the four bands
};

// The element a drag from start to corner makes in a band, with its kind's first values:
// a label "NewLabel<number>", a field the band's next catalogue entry, black texts; a frame
// transparent and unfilled with a black solid border; a line black and solid, its box built
// around the drag's two ends (LineBetween); an image without a picture file; a barcode "12345"
// in Code 39 with vertical bars and the field code "ProductCode" (outside the head band the
// product code replaces "12345" when it is not blank).
TemplateElement NewElement(ElementKind kind, TemplateBand band, QPoint start, QPoint corner, const NewElementContext& context);

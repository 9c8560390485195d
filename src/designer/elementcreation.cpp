/*
 * Builds the elements that the designer's tools draw and deals out field-catalogue entries. A tool
 * word becomes a kind, NewElement fills in that kind's first values, and a data field also takes
 * the next entry of its band. The counters belong to the caller and move on with each field taken,
 * so fields drawn one after another walk through the catalogue.
 */
#include "elementcreation.h"

#include "elementgeometry.h"
#include "templatedesign.h"

std::optional<ElementKind> ToolElementKind(const QString& tool)
{
    if (tool == QLatin1String("label"))
        return ElementKind::Label;
    if (tool == QLatin1String("shape"))
        return ElementKind::Shape;
    if (tool == QLatin1String("image"))
        return ElementKind::Image;
    if (tool == QLatin1String("field"))
        return ElementKind::Field;
    if (tool == QLatin1String("line"))
        return ElementKind::Line;
    if (tool == QLatin1String("barcode"))
        return ElementKind::Barcode;
    return std::nullopt;
}

namespace {
CatalogEntry entryAt(TemplateBand band, int n)
{
    CatalogEntry e;
    e.number = n;
    // Entry 0 and numbers outside the catalogue come back with a blank caption and definition, the
    // number itself kept.
    if (n >= 1 && n < FieldCatalogSize) {
        e.caption = FieldCaptions(band)[size_t(n)];
        e.def = FieldDefs(band)[size_t(n)];
    }
    return e;
}
} // namespace

CatalogEntry TakeNextCatalogEntry(TemplateBand band, int& counter)
{
    // With 7 entries, counter 3 becomes 4, while 7 goes back to 0 and then on to 1. A negative
    // counter also restarts.
    if (counter >= FieldCatalogCount(band) || counter < 0)
        counter = 0;
    ++counter;
    CatalogEntry e = entryAt(band, counter);
    if (e.caption.isEmpty()) {
        counter = 1;
        e = entryAt(band, 1);
    }
    return e;
}

void ApplyCatalogEntry(TemplateElement& field, const CatalogEntry& entry)
{
    field.text = entry.caption;
    field.code = entry.def.code;
    field.format = entry.def.format;
    // Blank alignment gives 0, and so does text that is no number, since toInt returns 0 on
    // failure.
    field.alignment = entry.def.alignment.trimmed().isEmpty() ? 0 : entry.def.alignment.trimmed().toInt();
}

void BindFieldToEntry(TemplateElement& field, int n)
{
    const CatalogEntry e = entryAt(field.band, n);
    field.text = e.caption;
    field.code = e.def.code;
    field.format = e.def.format;
}

TemplateElement NewElement(ElementKind kind, TemplateBand band, QPoint start, QPoint corner, const NewElementContext& c)
{
    TemplateElement e = InitialElement(kind);
    e.band = band;
    e.number = c.number;
    SetElementBox(e, RubberBandBox(start, corner));
    switch (kind) {
    case ElementKind::Label:
        e.text = QStringLiteral("NewLabel") + QString::number(c.number);
        e.foreColor = 0;
        break;
    case ElementKind::Field: {
        // Without counters the field takes entry 1 each time, as spare starts at 0 on every call.
        int spare = 0;
        int& counter = c.catalogCounters ? (*c.catalogCounters)[size_t(band)] : spare;
        ApplyCatalogEntry(e, TakeNextCatalogEntry(band, counter));
        e.foreColor = 0;
        break;
    }
    case ElementKind::Shape:
        e.borderColor = 0;
        e.backStyle = 0;
        e.borderStyle = 1;
        e.fillStyle = 1;
        break;
    case ElementKind::Line:
        e.borderColor = 0;
        e.borderStyle = 1;
        e.borderWidth = c.lineWidth;
        // Replaces the box set from the drag above with one that reaches LineMargin beyond both
        // ends.
        SetLineGeometry(e, LineBetween(start, corner, c.gridStep));
        break;
    case ElementKind::Image:
        e.picturePath.clear();
        break;
    case ElementKind::Barcode:
        // Outside the head band the sample code is the item's; without one, the head band's
        // values, so that every new barcode shows bars.
        e.constant = band != TemplateBand::Head && !c.productCode.trimmed().isEmpty() ? c.productCode : QStringLiteral("12345");
        e.barcodeType = QStringLiteral("Code39");
        e.code = QStringLiteral("ProductCode");
        e.orientation = 50;
        break;
    }
    return e;
}

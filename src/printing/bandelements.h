#pragma once
// Display records made from print-template elements, and field codes resolved against the
// records of a render context: the pieces every band of the template rendering shares.
#include "rendercontext.h"
#include "printing/render/printtemplate.h"

#include <QString>
#include <QVariant>
#include <optional>

// Throws AppError with the element's fault: the rendering stops at a malformed element.
void ThrowIfFaulty(const TemplateElement& element);

// A label's or field's text record at (x, y) on page, its Text empty.
PreviewTextItem TextItemOf(const TemplateElement& element, double x, double y, long page, int section);
// A shape's frame (rounded for shape 4) or a line's segment, the element's box at (x, y).
PreviewLineItem LineItemOf(const TemplateElement& element, double x, double y, long page, int section);
// An image's picture record, its picture loaded once per rendering.
PreviewPictureItem PictureItemOf(RenderContext& context, const TemplateElement& element, double x, double y, long page,
                                 int section);
// A barcode's record encoding value.
PreviewBarcodeItem BarcodeItemOf(const TemplateElement& element, double x, double y, long page, int section,
                                 const QString& value);

// The value of a field code ("aInvNomer": letter and column, trimmed) when its letter is one of
// letters, the letter's record ("a" header, "b" company, "c" party, "p" paid) is open on a row
// and has the column; nullopt otherwise.
std::optional<QVariant> ResolveCode(const RenderContext& context, const QString& code, QStringView letters);
// What a barcode encodes: a resolved value as text (Null: empty), else its constant.
QString BarcodeValue(const TemplateElement& element, const std::optional<QVariant>& resolved);

/*
 * Turns a parsed template element and a place on a page into the plain records that the preview
 * draws, and finds the values behind field codes. The record builders copy style and geometry
 * only; position, page and section come from the caller. For a barcode, the outcome of ResolveCode
 * passes through BarcodeValue and then into BarcodeItemOf. Nothing here moves a recordset: values
 * are read from the row on which the caller left it.
 */
#include "bandelements.h"

#include "core/base/apperror.h"
#include "core/base/values.h"
#include "core/data/recordsetfields.h"

void ThrowIfFaulty(const TemplateElement& element)
{
    if (!element.fault.isEmpty())
        throw AppError(13, element.fault);
}

PreviewTextItem TextItemOf(const TemplateElement& e, double x, double y, long page, int section)
{
    PreviewTextItem t;
    t.FontName = e.fontName;
    t.X = x;
    t.Y = y;
    t.FontSize = e.fontSize;
    t.Underline = e.underline;
    t.Bold = e.bold;
    t.Italic = e.italic;
    t.Align = e.alignment;
    t.Kind = 1;
    t.Color = e.foreColor;
    t.Page = page;
    t.Width = e.width;
    t.Height = e.height;
    t.Section = section;
    t.BackColor = e.backColor;
    t.Charset = e.charset;
    return t;
}

PreviewLineItem LineItemOf(const TemplateElement& e, double x, double y, long page, int section)
{
    PreviewLineItem l;
    // A line's ends are offsets from the element's origin: with x = 100, x1 = 10 and x2 = 50 it
    // runs from 110 to 150. Other shapes take the box's opposite corners.
    if (e.kind == ElementKind::Line) {
        l.X1 = x + e.x1;
        l.Y1 = y + e.y1;
        l.X2 = x + e.x2;
        l.Y2 = y + e.y2;
        l.Kind = 0;
    } else {
        l.X1 = x;
        l.Y1 = y;
        l.X2 = x + e.width;
        l.Y2 = y + e.height;
        l.Kind = e.shape == 4 ? 2 : 1;
    }
    l.Width = e.borderWidth;
    l.Color = e.borderColor;
    l.Page = page;
    l.Section = section;
    return l;
}

PreviewPictureItem PictureItemOf(RenderContext& context, const TemplateElement& e, double x, double y, long page, int section)
{
    PreviewPictureItem p;
    p.X = x;
    p.Y = y;
    p.Picture = context.pictures.load(e.picturePath);
    p.Width = e.width;
    p.Height = e.height;
    p.Page = page;
    p.Section = section;
    return p;
}

PreviewBarcodeItem BarcodeItemOf(const TemplateElement& e, double x, double y, long page, int section, const QString& value)
{
    PreviewBarcodeItem b;
    b.Top = y;
    b.Left = x;
    b.Height = e.height;
    b.Width = e.width;
    b.ForeColor = e.foreColor;
    b.FontName = e.fontName;
    b.FontSize = e.fontSize;
    b.Underline = e.underline;
    b.Bold = e.bold;
    b.Strikethrough = e.strikethrough;
    b.Italic = e.italic;
    b.DataField = e.code;
    b.BarcodeType = e.barcodeType;
    b.HideText = e.hideText;
    b.Orientation = e.orientation;
    b.Value = value;
    b.Page = page;
    b.Section = section;
    b.Charset = e.charset;
    return b;
}

std::optional<QVariant> ResolveCode(const RenderContext& context, const QString& code, QStringView letters)
{
    const QString c = code.trimmed();
    // The empty test must come first, as at(0) needs a character.
    if (c.isEmpty() || !letters.contains(c.at(0)))
        return std::nullopt;
    const Recordset* source = nullptr;
    switch (c.at(0).unicode()) {
    case 'a': source = context.HeaderRecordset.get(); break;
    case 'b': source = context.CompanyRecordset.get(); break;
    case 'c': source = context.PartyRecordset.get(); break;
    case 'p': source = context.PaidRecordset.get(); break;
    default: return std::nullopt;
    }
    // Without a current row there is no value to read, so the code counts as unresolved.
    if (!source || !source->isOpen() || source->eof() || source->bof())
        return std::nullopt;
    // The letter is cut off before the lookup: "aInvNomer" searches for "InvNomer".
    const int at = FieldIndexByName(source, c.mid(1));
    if (at < 0)
        return std::nullopt;
    return source->value(at);
}

QString BarcodeValue(const TemplateElement& e, const std::optional<QVariant>& resolved)
{
    // A resolved Null still counts as resolved, so the constant does not replace it.
    return resolved ? VariantText(*resolved) : e.constant;
}

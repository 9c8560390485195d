/*
 * Lays a parsed print template out on pages, in twips, by appending text, picture, bar code and
 * line items to the context's lists. RenderTemplate opens the party and company records first,
 * since field codes read them, then places the head band, item head, item rows and footer. Each
 * stage starts from the NextTop and PageCount the one before left, so their order is fixed.
 * Elements beyond the usable height go to later pages by the rule of their band and type, while
 * countPage keeps the page counters and page-number lines in step.
 */
#include "templaterender.h"

#include "bandelements.h"
#include "renderqueries.h"
#include "textlayout.h"
#include "core/base/apperror.h"
#include "core/base/presenter.h"
#include "core/base/values.h"
#include "core/data/connection.h"
#include "core/data/dberrors.h"
#include "core/data/recordsetfields.h"

#include <algorithm>
#include <limits>

namespace {

// Code letters resolved from the context's own records. "d" is absent because it reads the current
// detail row, which only RenderItemBand has.
const QString kLetters = QStringLiteral("abcp");

Connection& database(RenderContext& c)
{
    if (!c.db)
        throw AppError(3704, QStringLiteral("The template preview has no database to read."));
    return *c.db;
}

// The page counting step: an item placed on a page beyond the last counts that page (one page
// however far it jumps); from a record's second page on, that page's number line is due.
bool countPage(RenderContext& c, long page)
{
    // Elements need not come in page order; one placed on an earlier page leaves the counters
    // alone.
    if (page <= c.PageCount)
        return false;
    // With PageCount 2, an item on page 5 sets PageCount to 5 but raises the record's page number
    // by 1 only.
    ++c.RecordPageNumber;
    c.PageCount = page;
    return c.RecordPageNumber >= 2;
}

// Under nullBarcodeKeepsConstant a Null field is treated like a code that does not resolve;
// otherwise the Null itself is passed on.
QString barcodeValue(const TemplateElement& e, const std::optional<QVariant>& v, const TemplatePassRules& rules)
{
    if (rules.nullBarcodeKeepsConstant && v && v->isNull())
        return BarcodeValue(e, std::nullopt);
    return BarcodeValue(e, v);
}

// What a label prints, or a field whose code resolves ("w", the total weight, where weights
// show); nullopt for a field that prints nothing.
std::optional<QString> elementText(const RenderContext& c, const TemplateElement& e, bool weight)
{
    if (e.kind == ElementKind::Label)
        return e.text;
    // Tested before ResolveCode because "w" is not in kLetters. Only the footer asks for weight,
    // since the total is summed after the item rows are placed.
    if (weight && e.code.trimmed().startsWith(QLatin1Char('w')))
        return FormatValue(c, c.TotalWeight, e.format);
    if (const auto v = ResolveCode(c, e.code, kLetters))
        return FormatValue(c, *v, e.format);
    return std::nullopt;
}

// Appends a text record and places its text; adds the page-number line its page made due.
void placeText(RenderContext& c, const PreviewTextItem& item, const std::optional<QString>& text)
{
    // The record must be in the list first, because AddTextItem finds it by index. Without a text
    // the record stays, and its page still counts.
    c.lists.TextItems.append(item);
    const int index = int(c.lists.TextItems.size()) - 1;
    const bool due = countPage(c, item.Page);
    if (text)
        AddTextItem(c, index, *text);
    if (due)
        AddPageNumberLine(c, item.Page);
}

void placeCounted(RenderContext& c, long page)
{
    if (countPage(c, page))
        AddPageNumberLine(c, page);
}

// A head-band element, moved to a later page when it runs past the usable height.
void placeHeadElement(RenderContext& c, const TemplateElement& e, const TemplatePassRules& rules)
{
    ThrowIfFaulty(e);
    const long U = c.usableHeight();
    const long TM = c.TopMargin;
    long y = TM + e.top;
    const double x = c.LeftMargin + e.left;
    long page = c.RecordFirstPage;
    switch (e.kind) {
    case ElementKind::Label:
    case ElementKind::Field: {
        // Text moves when the bottom of its box reaches the usable height. With U 15000 and top
        // margin 700, a box at 15500 of height 240 goes to 1200 on the next page. A box at 14000
        // of height 30000 gives k = 2 and a negative y, so it starts at the top margin two pages
        // on.
        if (y + e.height >= U) {
            const long k = (y + e.height) / U;
            y = y - k * U + TM;
            if (y < 0)
                y = TM;
            page += k;
        }
        placeText(c, TextItemOf(e, x, y, page, 0), elementText(c, e, false));
        return;
    }
    case ElementKind::Image:
    case ElementKind::Barcode:
        // Here only the top edge decides, and the remainder is used without the top margin: 15500
        // with U 15000 becomes 500 on the next page.
        if (y >= U) {
            const long k = y / U;
            y -= k * U;
            page += k;
        }
        if (e.kind == ElementKind::Image)
            c.lists.PictureItems.append(PictureItemOf(c, e, x, y, page, 0));
        else
            c.lists.BarcodeItems.append(BarcodeItemOf(e, x, y, page, 1, barcodeValue(e, ResolveCode(c, e.code, kLetters), rules)));
        placeCounted(c, page);
        return;
    case ElementKind::Shape:
    case ElementKind::Line: {
        PreviewLineItem l = LineItemOf(e, x, y, page, 0);
        // The lower end decides the page and both ends shift by the same amount, so length and
        // slant are kept. With U 15000 and top margin 700, a line from 14000 to 16000 would start
        // at -300, is held at 700 and ends at 2700.
        if (l.Y1 >= U || l.Y2 >= U) {
            const long k = long(std::max(l.Y1, l.Y2)) / U;
            const double upper = std::min(l.Y1, l.Y2);
            double moved = upper - k * U + TM;
            if (moved < 0)
                moved = TM;
            l.Y1 += moved - upper;
            l.Y2 += moved - upper;
            l.Page = page += k;
        }
        c.lists.LineItems.append(l);
        placeCounted(c, page);
        return;
    }
    }
}

void openPartyAndCompany(RenderContext& c, const TemplatePassRules& rules)
{
    Connection& db = database(c);
    // Cleared first so that a kind without a party query cannot show the party of the record
    // rendered before.
    c.PartyRecordset.reset();
    if (c.HeaderRecordset)
        if (const auto q = rules.party(c.pbRegim, *c.HeaderRecordset))
            c.PartyRecordset = QueryOrThrow(db, q->sql, q->binds);
    c.CompanyRecordset = QueryOrThrow(db, CompanyQuery(true));
}

QString documentNumberOf(const RenderContext& c)
{
    const Recordset* h = c.HeaderRecordset.get();
    const int at = FieldIndexByName(h, DocumentNumberColumn(c.pbRegim));
    // h is null when the context holds no header, so the column test comes before the calls on it.
    if (at < 0 || h->eof() || h->bof())
        return QString();
    return NzText(h->value(at)).toString();
}

} // namespace

void RenderTemplate(RenderContext& c, const QString& templateText)
{
    // Blank text leaves the context untouched: no query is opened and no counter moves.
    if (templateText.trimmed().isEmpty())
        return;
    RenderTemplate(c, ParsePrintTemplate(templateText));
}

void RenderTemplate(RenderContext& c, const PrintTemplate& layout, const TemplatePassRules& rules)
{
    openPartyAndCompany(c, rules);
    c.DocumentNumber = documentNumberOf(c);
    // Raised but never lowered. It makes the record's first page count as already reached, so its
    // elements do not make a page-number line due.
    if (c.PageCount < c.RecordFirstPage)
        c.PageCount = c.RecordFirstPage;
    c.RecordPageNumber = 1;

    // Band records and head-band elements in text order: a band's width counts for the
    // page-number lines of the elements after it.
    auto band = layout.bandRecords.cbegin();
    // The iterator lives outside the lambda, so each band record is applied once however often
    // this is called. It relies on bandRecords being in line order. A faulty band throws only when
    // reached, after the elements above it are placed.
    const auto applyBandsBefore = [&](int line) {
        for (; band != layout.bandRecords.cend() && band->line < line; ++band) {
            if (!band->fault.isEmpty())
                throw AppError(13, band->fault);
            const long height = band->info.height;
            switch (band->band) {
            case TemplateBand::Head:
                c.HeadBandHeight = height;
                c.TemplateWidth = band->info.width;
                break;
            case TemplateBand::ItemHead: c.ItemHeadBandHeight = height; break;
            case TemplateBand::Item: c.ItemBandHeight = height; break;
            case TemplateBand::Footer: c.FooterBandHeight = height; break;
            }
        }
    };
    for (const TemplateElement& e : layout.elements) {
        if (e.band != TemplateBand::Head)
            continue;
        applyBandsBefore(e.line);
        placeHeadElement(c, e, rules);
    }
    // Takes in the band records after the last head element, whose heights the steps below and the
    // other bands need.
    applyBandsBefore(std::numeric_limits<int>::max());

    // The item head below the head band, on a later page when the two do not fit on one.
    const long U = c.usableHeight();
    const long both = c.HeadBandHeight + c.ItemHeadBandHeight;
    long top = c.TopMargin + c.HeadBandHeight;
    long page = c.RecordFirstPage;
    // The second top margin is that of the page moved to. With U 15000, margin 700, a head band of
    // 15200 and an item head of 600, k is 1 and top is 1400 + 15200 - 15000 = 1600 on the next
    // page.
    if (both >= U) {
        const long k = both / U;
        top = 2 * c.TopMargin + c.HeadBandHeight - k * U;
        page += k;
    }
    // Must precede the item rows, which start on PageCount.
    placeCounted(c, page);
    RenderItemHeadBand(c, top, page, layout);
    c.NextTop = top + c.ItemHeadBandHeight;

    RenderItemBand(c, c.DocumentNumber, layout, rules);
    RenderFooterBand(c, layout, rules);
    // From here the record's starting page is lost; a caller that needs it has to save it before
    // the call.
    c.RecordFirstPage = c.PageCount;
}

void RenderItemBand(RenderContext& c, const QString& documentNumber, const QString& templateText)
{
    RenderItemBand(c, documentNumber, ParsePrintTemplate(templateText));
}

void RenderItemBand(RenderContext& c, const QString& documentNumber, const PrintTemplate& layout,
                    const TemplatePassRules& rules)
{
    // Reset before any return, so that a document without lines does not show the weight of the
    // one before.
    c.TotalWeight = 0;
    long rowTop = c.NextTop;
    bool rowBegun = false; // an element of the current row is placed
    // An AppError ends the rows but not the document: it is shown and the footer still follows.
    // With rowTop 3000 and a band of 300, a failure within a row leaves NextTop at 3300, and one
    // between rows leaves it at 3000.
    try {
        const BoundQuery q = rules.detail(c.pbRegim, documentNumber, database(c).dialect());
        const std::unique_ptr<Recordset> rows = QueryOrThrow(database(c), q.sql, q.binds);
        if (rows->eof())
            return;
        // The item band's elements, each with the column its "d" code reads (-1: none).
        QList<std::pair<const TemplateElement*, int>> elements;
        // Columns are looked up once here instead of for every row. The list keeps pointers into
        // layout, which outlives it.
        for (const TemplateElement& e : layout.elements) {
            if (e.band != TemplateBand::Item)
                continue;
            const QString code = e.code.trimmed();
            const bool detail = code.startsWith(QLatin1Char('d')) &&
                                (e.kind == ElementKind::Field || e.kind == ElementKind::Barcode);
            elements.append({&e, detail ? FieldIndexByName(rows.get(), code.mid(1)) : -1});
        }
        const long U = c.usableHeight();
        long rowPage = c.PageCount;
        for (; !rows->eof(); rows->moveNext()) {
            // A row whose band just reaches the usable height moves: with U 15000 and a band of
            // 300, a row at 14700 breaks and one at 14699 stays. The test is made once per row, so
            // a band taller than a page is still placed and the loop goes on.
            if (rowTop + c.ItemBandHeight >= U) {
                rowPage = ++c.PageCount;
                ++c.RecordPageNumber;
                RenderItemHeadBand(c, c.TopMargin, rowPage, layout);
                AddPageNumberLine(c, rowPage);
                rowTop = c.TopMargin + c.ItemHeadBandHeight;
            }
            for (const auto& [element, column] : elements) {
                const TemplateElement& e = *element;
                ThrowIfFaulty(e);
                rowBegun = true;
                // Computed anew for each element, because a wrapped value earlier in the row may
                // have changed rowTop and rowPage.
                const long y = rowTop + e.top;
                const double x = c.LeftMargin + e.left;
                const bool detail = e.code.trimmed().startsWith(QLatin1Char('d'));
                switch (e.kind) {
                case ElementKind::Label:
                case ElementKind::Field: {
                    PreviewTextItem t = TextItemOf(e, x, y, rowPage, 0);
                    // Labels and fields from the context's records are stored as they are; only a
                    // "d" field with a known column goes through AddTextItem and can push the row
                    // down.
                    if (e.kind == ElementKind::Label)
                        t.Text = e.text;
                    else if (!detail) {
                        if (const auto v = ResolveCode(c, e.code, kLetters))
                            t.Text = FormatValue(c, *v, e.format);
                    }
                    c.lists.TextItems.append(t);
                    if (e.kind == ElementKind::Field && detail && column >= 0) {
                        // A wrapped value pushes the rest of the row, and the rows after it, down
                        // (onto the page its last line reached).
                        const TextPlacement placed = AddTextItem(c, int(c.lists.TextItems.size()) - 1,
                                                                 FormatValue(c, rows->value(column), e.format));
                        // A field at 3000 whose last line is at 3480 adds 480. If the text runs on
                        // to the next page the difference is negative: from 14800 to 900 takes
                        // 13900 off, which is right because rowPage moves on as well.
                        rowTop += long(placed.lastY) - y;
                        rowPage = std::max(rowPage, placed.lastPage);
                    }
                    break;
                }
                case ElementKind::Image: c.lists.PictureItems.append(PictureItemOf(c, e, x, y, rowPage, 0)); break;
                case ElementKind::Barcode: {
                    const std::optional<QVariant> v =
                        detail ? (column >= 0 ? std::optional<QVariant>(rows->value(column)) : std::nullopt)
                               : ResolveCode(c, e.code, kLetters);
                    c.lists.BarcodeItems.append(BarcodeItemOf(e, x, y, rowPage, 0, barcodeValue(e, v, rules)));
                    break;
                }
                case ElementKind::Shape:
                case ElementKind::Line: c.lists.LineItems.append(LineItemOf(e, x, y, rowPage, 0)); break;
                }
            }
            rowTop += c.ItemBandHeight;
            // Cleared once the band height is added, so that an error in moveNext does not add the
            // height a second time.
            rowBegun = false;
        }
        c.NextTop = rowTop;
        static const QStringList weighed{"Estimate", "Order", "Invoice", "Invoicem", "SaleReceipt"};
        if (weighed.contains(c.pbRegim)) {
            const int weight = FieldIndexByName(rows.get(), QStringLiteral("TotalWeight"));
            // A second pass over the same rows, possible only after the drawing loop is done with
            // them. Without a TotalWeight column the sum stays 0.
            for (rows->moveFirst(); weight >= 0 && !rows->eof(); rows->moveNext())
                c.TotalWeight += ValDouble(rows->value(weight));
        }
    } catch (const AppError& error) {
        // The footer follows below what was placed.
        c.NextTop = rowBegun ? rowTop + c.ItemBandHeight : rowTop;
        MsgBox(error.description(), Vb::OKOnly);
    }
}

void RenderFooterBand(RenderContext& c, const QString& templateText)
{
    RenderFooterBand(c, ParsePrintTemplate(templateText));
}

void RenderFooterBand(RenderContext& c, const PrintTemplate& layout, const TemplatePassRules& rules)
{
    const bool label = IsLabelKind(c.pbRegim);
    // For a label this band is the whole rendering, so the setup RenderTemplate does for documents
    // happens here. Party and payment records are dropped so that codes cannot read those of an
    // earlier document; a product label has no company record either. NextTop and PageCount are
    // used as the caller left them.
    if (label) {
        c.RecordPageNumber = 1;
        c.PartyRecordset.reset();
        c.PaidRecordset.reset();
        c.CompanyRecordset.reset();
        if (c.pbRegim != QLatin1String("Product"))
            c.CompanyRecordset = QueryOrThrow(database(c), CompanyQuery(false));
    }
    const long U = c.usableHeight();
    const long TM = c.TopMargin;
    long top = c.NextTop;
    // With U 15000 and a footer of 3000, bottom is 12000. Rows ending at 9000 give a top of 12000;
    // rows ending at 13000 give 27000, which the element steps below divide into a page and a
    // position. A footer too tall for a page simply follows the rows.
    if (c.WholeDoc && !label) {
        const long bottom = U - c.FooterBandHeight;
        if (bottom < TM)
            top = c.NextTop;
        else if (bottom < c.NextTop)
            top = 2 * U - c.FooterBandHeight; // onto the next page, ending at its usable height
        else
            top = bottom;
    }
    // Fixed before the loop, because PageCount grows as elements land on later pages and all of
    // them must be counted from the same start.
    const long base = c.PageCount;
    for (const TemplateElement& e : layout.elements) {
        if (e.band != TemplateBand::Footer)
            continue;
        ThrowIfFaulty(e);
        long y = top + e.top;
        const double x = c.LeftMargin + e.left;
        long page = base;
        switch (e.kind) {
        case ElementKind::Label:
        case ElementKind::Field: {
            // Unlike in the head band, the height of the box is not considered: text starting just
            // above the usable height stays on its page.
            if (y >= U) {
                const long k = y / U;
                y = y - k * U + TM;
                page += k;
            }
            placeText(c, TextItemOf(e, x, y, page, 3), elementText(c, e, true));
            break;
        }
        case ElementKind::Image:
        case ElementKind::Barcode:
            // The page must be taken from y before the remainder replaces it.
            if (y >= U) {
                page += y / U;
                y %= U;
            }
            if (e.kind == ElementKind::Image)
                c.lists.PictureItems.append(PictureItemOf(c, e, x, y, page, 3));
            else
                c.lists.BarcodeItems.append(BarcodeItemOf(e, x, y, page, 3, barcodeValue(e, ResolveCode(c, e.code, kLetters), rules)));
            placeCounted(c, page);
            break;
        case ElementKind::Shape:
        case ElementKind::Line: {
            PreviewLineItem l = LineItemOf(e, x, y, page, 3);
            const double upper = std::min(l.Y1, l.Y2), lower = std::max(l.Y1, l.Y2);
            // Wholly past the page, so it moves in one piece: with U 15000 and top margin 700,
            // ends at 15500 and 16000 become 1200 and 1700.
            if (upper >= U) {
                const long k = long(upper) / U;
                l.Y1 -= k * U - TM;
                l.Y2 -= k * U - TM;
                l.Page = page += k;
            } else if (lower > U) {
                // Cut at the usable height: the rest continues from the next page's top margin.
                PreviewLineItem rest = l;
                // Computed from the uncut ends, so it must come before l is clamped. With U 15000
                // and top margin 700, a line from 14000 to 16000 leaves 14000 to 15000 here and
                // 700 to 1700 on the next page.
                rest.Y1 = TM + std::max(0.0, l.Y1 - U);
                rest.Y2 = TM + std::max(0.0, l.Y2 - U);
                rest.Page = page + 1;
                l.Y1 = std::min(l.Y1, double(U));
                l.Y2 = std::min(l.Y2, double(U));
                c.lists.LineItems.append(l);
                placeCounted(c, page);
                c.lists.LineItems.append(rest);
                placeCounted(c, page + 1);
                break;
            }
            c.lists.LineItems.append(l);
            placeCounted(c, page);
            break;
        }
        }
    }
}

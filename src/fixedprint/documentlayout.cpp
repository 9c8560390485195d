/*
 * Lays out a fixed-form document as texts and lines at set positions in a page model.
 * AddDocumentCaptions draws the form and leaves RunningY below its column headings;
 * AddDocumentHeader then fills in the values and starts the line items from that height.
 * AddDocumentLines wraps each description into rows, and AddLineHeadings repeats the column
 * headings on further pages. The layout options of the page's section decide the fonts, captions
 * and shown columns throughout.
 */
#include "documentlayout.h"

#include "statementlayout.h"
#include "core/base/values.h"
#include "core/data/recordset.h"

#include <algorithm>
#include <cmath>

namespace {

QString textOf(const QVariant& v) { return VariantText(NzText(v)); }
QString dateOf(const QVariant& v) { return VariantText(NzDateText(v)); }

PrintOptionFont bold(PrintOptionFont f)
{
    f.bold = true;
    return f;
}

// The column grid of the lines: the dividers after the code, description, tax, quantity and price
// columns; those of a switched-off column get no length.
constexpr double DividerX[5] = {1515, 5550, 6210, 7245, 8490};

struct Columns {
    bool code, tax, extension; // shown

    // The options are switches for hiding: a set option 0, 1 or 2 removes its column.
    explicit Columns(const LayoutOptions& o) : code(!o.isSet(0)), tax(!o.isSet(1)), extension(!o.isSet(2)) {}
    // Divider 1 is the left edge of the tax column, so it goes with tax. Dividers 2 and 3 are
    // drawn whatever is hidden.
    bool dividerShown(int i) const { return i == 0 ? code : i == 1 ? tax : i == 4 ? extension : true; }
    void addDividers(FixedPageModel& page, double top, double bottom, double width) const
    {
        // A hidden divider is still added, running from top to top, so each call adds five lines
        // whichever columns are shown.
        for (int i = 0; i < 5; ++i)
            page.addLine(DividerX[i], top, DividerX[i], dividerShown(i) ? bottom : top, width);
    }
    void addHeadings(FixedPageModel& page, const LayoutOptions& o, double dy, bool trimCode) const
    {
        const PrintOptionFont f3 = o.font(3);
        const QString code = trimCode ? o.caption(30).trimmed() : o.caption(30);
        page.addText(45, dy, this->code ? code : QString(), f3);
        page.addText(2100, dy, o.caption(31), f3);
        page.addText(5595, dy, tax ? o.caption(32) : QString(), f3);
        page.addText(6285, dy, o.caption(33), f3);
        page.addText(7410, dy, o.caption(34), f3);
        page.addText(8580, dy, extension ? o.caption(35) : QString(), f3);
    }
};

} // namespace

// Tabs, line feeds and carriage returns are among the codes replaced, one for one. A carriage
// return with its line feed thus becomes "||", which CutDescription takes as a forced row end.
QString BarControlCharacters(QString text)
{
    for (QChar& c : text)
        if (c.unicode() < 20)
            c = QLatin1Char('|');
    return text;
}

// Returns how many characters of text go on the next row. It may also change text, turning a "||"
// at the cut into blanks, so the caller must split the string only after the call.
int CutDescription(QString& text, double width, double limit, bool laterRow)
{
    const int len = int(text.size());
    // Estimates the count from the average character width: 80 characters measuring 6000 against a
    // limit of 3680 give 49. A width of 0 lets the whole text through.
    int n = width > 0 ? int(std::floor(limit * len / width)) : len;
    n = std::clamp(n, 1, std::max(1, len)); // a large font would give no character at all
    const int pair = int(text.indexOf(QLatin1String("||")));
    if (pair >= 0 && pair < n) {
        text[pair] = QLatin1Char(' ');
        text[pair + 1] = QLatin1Char(' ');
        // The row takes the first blank and the next row begins with the second: "ab||cd" is split
        // into "ab " and " cd".
        return pair + 1;
    }
    // Walks back from the estimate to the nearest break, which stays at the end of the row. A
    // comma counts only on later rows.
    for (int p = std::min(n, len); p >= 2; --p) {
        const QChar c = text.at(p - 1);
        if (c == QLatin1Char(';') || (laterRow && c == QLatin1Char(',')))
            return p;
        // A blank before "#" keeps a serial number with the word before it.
        if (c == QLatin1Char(' ') && (p >= len || text.at(p) != QLatin1Char('#')))
            return p;
    }
    // With no break found, the row is cut inside a word at the estimate.
    return std::min(n, len);
}

// Gives a single row when the text fits, otherwise cuts row after row until the rest fits or is
// used up. lastWhole is set only when a later row took the remaining text whole.
DescriptionWrap DescriptionRows(const QString& text, double columnWidth, const std::function<double(const QString&)>& measure)
{
    DescriptionWrap wrap;
    QString rest = BarControlCharacters(text);
    // The cut relies on an average width, so 8 percent is held back for rows of wider characters:
    // a column of 4000 is filled to about 3680.
    const double limit = 0.92 * columnWidth;
    // A bar rules out a fit however short the text is, so that CutDescription gets to handle the
    // forced row ends.
    const auto fits = [&](const QString& t) { return !t.contains(QLatin1Char('|')) && measure(t) <= columnWidth; };
    if (fits(rest)) {
        wrap.rows << rest;
        return wrap;
    }
    bool later = false;
    while (!rest.isEmpty()) {
        if (later && fits(rest)) {
            wrap.rows << rest;
            wrap.lastWhole = true;
            break;
        }
        // The cut is at least 1 for a text that is not empty, so rest shrinks on each pass and the
        // loop ends.
        const int cut = CutDescription(rest, measure(rest), limit, later);
        wrap.rows << rest.left(cut);
        rest = rest.mid(cut);
        later = true;
    }
    return wrap;
}

// Draws what does not depend on the document's record. It must run before AddDocumentHeader, which
// starts the line items at the RunningY set here.
void AddDocumentCaptions(FixedPageModel& page)
{
    const LayoutOptions o(page.Section, page.SettingsPath);
    const QString& kind = page.Section;
    // Any section other than these two is laid out as a sales document.
    const bool purchaseOrder = kind == QLatin1String("POrder"), receipt = kind == QLatin1String("Receiver");
    const bool sales = !purchaseOrder && !receipt;

    if (!o.isSet(7))
        page.addLogo(3675, 15);
    page.addText(8000, 405, o.caption(6), o.font(1), true);

    const PrintOptionFont f2 = bold(o.font(2));
    page.addText(8000, 885, o.caption(3), f2, true);
    if (purchaseOrder || receipt)
        page.addText(8000, 1185, o.caption(26), f2, true);
    if (receipt)
        page.addText(8000, 1485, o.caption(25), f2, true);
    page.addText(45, 1485, QStringLiteral("Phone:"), f2);
    if (sales)
        page.addText(45, 2115, QStringLiteral("Bill to:"), f2);
    else
        page.addText(45, 1845, o.caption(0), f2);
    if (receipt)
        page.addText(4335, 2115, QStringLiteral("Vendor Invoice:"), f2);
    else
        page.addText(4335, 2115, o.caption(5), f2);
    page.addText(45, 3180, o.caption(4), f2);
    page.addText(5490, 3180, QStringLiteral("Account Number:"), f2);
    page.addText(45, 3465, o.caption(9), f2);
    page.addText(5445, 3465, o.caption(2), f2);

    const Columns columns(o);
    columns.addHeadings(page, o, 3900, false);
    for (const double dy : {1800.0, 3135.0, 3800.0, 4200.0})
        page.addLine(0, dy, 9750, dy, 2);
    columns.addDividers(page, 3800, 4200, 2); // whatever Check5 says
    page.RunningY = 4200;
}

// Places the record's values beside the captions, then the party's and the company's details, and
// finally the line items. The header recordset must already stand on the document's row.
void AddDocumentHeader(FixedPageModel& page, const DocumentQuery& query, Recordset& header, const DocumentStyle& style)
{
    const FixedDocumentKind& kind = query.kind();
    const LayoutOptions o(page.Section, page.SettingsPath);

    const QString number = textOf(header.value(kind.numberField));
    page.addText(9500, 405, number, o.font(1), true);
    // Set before the line items are added, because AddLineHeadings prints it in the caption of
    // each further page.
    page.DocNumber = number;

    const PrintOptionFont f2 = o.font(2);
    page.addText(9500, 885, dateOf(header.value(QStringLiteral("date"))), f2, true);
    page.addText(1710, 3180, textOf(header.value(QStringLiteral("Terms"))), f2);
    page.addText(1140, 3465, textOf(header.value(QStringLiteral("Notes"))), f2);
    page.addText(7120, 3465, textOf(header.value(QStringLiteral("Salesperson"))), f2);
    if (!kind.receipt) {
        page.addText(5505, 2130, textOf(header.value(QStringLiteral("ShipTo1"))), f2);
        // The three rows fall at 2370, 2610 and 2850.
        for (int i = 2; i <= 4; ++i)
            page.addText(5235, 2370 + (i - 2) * 240, textOf(header.value(QStringLiteral("ShipTo%1").arg(i))), f2);
    } else {
        page.addText(6105, 2130, textOf(header.value(QStringLiteral("VendorInv"))), f2);
        page.addText(9500, 1485, dateOf(header.value(QStringLiteral("DateReceived"))), f2, true);
        page.addText(9500, 1185, textOf(header.value(QStringLiteral("POrdNomer"))), f2, true);
    }

    // A kind with numberOnly skips the query and leaves party null; the test for null must
    // therefore come before eof().
    if (const std::unique_ptr<Recordset> party = kind.numberOnly ? nullptr : query.partyRow(header.value(kind.partyField));
        party && !party->eof()) {
        page.addText(7605, 3180, textOf(party->value(QStringLiteral("CustomNomer"))), f2);
        page.addText(1445, 1845, textOf(party->value(QStringLiteral("CompanyName"))), bold(f2));
        if (kind.purchaseOrder)
            page.addText(9500, 1185, dateOf(header.value(QStringLiteral("DateRequired"))), f2, true);
        for (int i = 1; i <= 4; ++i)
            page.addText(810, 2130 + (i - 1) * 240, textOf(party->value(QStringLiteral("BillingAddress%1").arg(i))), f2);
    }

    if (const std::unique_ptr<Recordset> company = query.companyRow(); !company->eof()) {
        page.addText(0, 90, textOf(company->value(QStringLiteral("CompanyName"))), bold(f2));
        const double dy[4] = {375, 660, 945, 1245};
        for (int i = 1; i <= 4; ++i)
            page.addText(15, dy[i - 1], textOf(company->value(QStringLiteral("BillingAddress%1").arg(i))), f2);
        page.addText(945, 1515, textOf(company->value(QStringLiteral("Phone1"))), f2);
    }

    if (!page.DocNumber.isEmpty() && !kind.numberOnly) {
        // The field is read only for kinds that can be serialized; both the kind and the row must
        // say so.
        const bool serialized = kind.serialized() && ToLong(header.value(QStringLiteral("Serialized"))) != 0;
        AddDocumentLines(page, query, page.DocNumber, page.RunningY, serialized, style);
    }
}

// Takes the height of the first row in y and hands back the height after the last one. Without
// line items y is left as it was.
void AddDocumentLines(FixedPageModel& page, const DocumentQuery& query, const QString& number, double& y, bool serialized,
                      const DocumentStyle& style)
{
    const std::unique_ptr<Recordset> lines = query.lines(number);
    if (lines->eof())
        return;
    const LayoutOptions o(page.Section, page.SettingsPath);
    const PrintOptionFont f6 = o.font(6);
    const Columns columns(o);
    const bool useComment = o.isSet(10), noRowRules = o.isSet(6), dividers = o.readsZero(5);
    // Without the code column the description starts 1500 twips further left and is 1500 wider, so
    // it ends at 5575 either way.
    const double descriptionX = columns.code ? 1575 : 75;
    const double columnWidth = columns.code ? 4000 : 5500;
    // A width that cannot be measured counts as 0, so such a text fits on one row unless it holds
    // a bar.
    const auto measure = [&](const QString& t) { return page.textWidth(t, f6, false).value_or(0); };

    RowList list(page, y, page.rowHeight(f6), [&page] { AddLineHeadings(page); });
    for (; !lines->eof(); lines->moveNext()) {
        const QVariant code = lines->value(QStringLiteral("ProductCode"));
        QString text = textOf(lines->value(serialized ? QStringLiteral("DescriptionS") : QStringLiteral("Description"))).trimmed();
        if (useComment) {
            const std::unique_ptr<Recordset> item = query.itemComment(code);
            if (!item->eof()) {
                const QString comment = textOf(item->value(QStringLiteral("Comments")));
                // An item comment replaces the description only when it holds more than blanks.
                if (!comment.trimmed().isEmpty())
                    text = comment;
            }
        }
        DescriptionWrap wrap;
        if (style.singleDescriptionCut) {
            const double width = page.textWidth(text, f6).value_or(0);
            // The cut of a statement comment, for this column's width.
            const int cut = width > columnWidth ? StatementCommentCut(text, width * 2700 / columnWidth) : int(text.size());
            wrap.rows << text.left(cut);
            if (width > columnWidth)
                wrap.rows << text.mid(cut);
            wrap.lastWhole = wrap.rows.size() > 1;
        } else {
            wrap = DescriptionRows(text, columnWidth, measure);
        }

        // Must come before textY(), so that the row's height is read on the page it will stand on.
        list.breakIfDue();
        const double ty = list.textY();
        page.addText(0, ty, columns.code ? textOf(code) : QString(), f6);
        page.addText(descriptionX, ty, wrap.rows.value(0), f6);
        page.addText(5745, ty, columns.tax ? textOf(lines->value(QStringLiteral("Taxable"))) : QString(), f6);
        page.addText(7200, ty, textOf(lines->value(QStringLiteral("Quantity"))), f6, true);
        page.addText(8430, ty, page.priceText(lines->value(QStringLiteral("UnitPrice"))), f6, true);
        page.addText(9750, ty, columns.extension ? page.amountText(lines->value(QStringLiteral("Extention"))) : QString(), f6, true);
        const double bottom = list.edge(1);
        // With row rules off a line of no length is still added, so the index taken next always
        // points at this item's own rule.
        page.addLine(0, bottom, noRowRules ? 0 : 9750, bottom, 1);
        // Taken before the dividers add lines of their own. An index stays valid when the list
        // grows, which a reference might not.
        const qsizetype rule = page.Lists.LineItems.size() - 1;
        if (dividers)
            columns.addDividers(page, list.edge(0), bottom, 1);
        list.advance();

        for (qsizetype i = 1; i < wrap.rows.size(); ++i) {
            list.breakIfDue();
            page.addText(descriptionX, list.textY(), wrap.rows.at(i), f6);
            if (dividers)
                columns.addDividers(page, list.edge(0), list.edge(1), 1);
            if (wrap.lastWhole && i == wrap.rows.size() - 1) {
                // The line's rule goes below its last row, on that row's page.
                PreviewLineItem& l = page.Lists.LineItems[rule];
                // The stored item includes the top margin, which is left out of the heights passed
                // to addLine, so it is added here.
                l.Y1 = l.Y2 = page.TopMargin + list.edge(1);
                l.Page = page.BuildPage;
            }
            list.advance();
        }
    }
    // AddDocumentHeader passes page.RunningY itself as y. AddLineHeadings sets that too, and this
    // last assignment settles its value.
    y = list.end();
}

// Heads a continuation page: the column headings at 300 sit between rules at 250 and 650, and
// RunningY is left at the lower rule.
void AddLineHeadings(FixedPageModel& page)
{
    const LayoutOptions o(page.Section, page.SettingsPath);
    const Columns columns(o);
    columns.addHeadings(page, o, 300, true);
    // Raised before the caption is built, so that the caption shows the new page's number.
    page.DocPage += 1;
    page.addPageCaption(FixedPageModel::PageCaptionText(o.caption(6), page.DocNumber, page.DocPage), o.font(3));
    page.addLine(0, 250, 9750, 250, 2);
    page.addLine(0, 650, 9750, 650, 2);
    columns.addDividers(page, 250, 650, 2); // whatever Check5 says
    page.RunningY = 650;
}

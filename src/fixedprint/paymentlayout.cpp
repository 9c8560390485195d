/*
 * Lays a payment out as texts, lines and a logo on a FixedPageModel, without drawing anything.
 * AddPaymentHeader comes first: it fills the top of the page, stores the payment's number in
 * DocNumber, puts RunningY under the heading band and runs AddPaymentLines itself. The rows go
 * through a RowList, which calls AddPaymentHeadings when they go on to another page.
 * AddPaymentFooter is a separate call that takes the offset where the rows ended. The options are
 * read afresh from the model's Section and SettingsPath, so both must be set beforehand.
 */
#include "paymentlayout.h"

#include "statementlayout.h"
#include "core/base/values.h"
#include "core/data/recordset.h"

namespace {

QString textOf(const QVariant& v) { return VariantText(NzText(v)); }
QString dateOf(const QVariant& v) { return VariantText(NzDateText(v)); }

PrintOptionFont bold(PrintOptionFont f)
{
    f.bold = true;
    return f;
}

PrintOptionFont plain(PrintOptionFont f)
{
    f.bold = false;
    return f;
}

// The dividers after the number, date, balance and applied columns, with the switch that empties
// each column: Check0, Check4, Check1, Check2.
constexpr double DividerX[4] = {2250, 3630, 5160, 6855};
constexpr int DividerSwitch[4] = {0, 4, 1, 2};

// The band is 400 twips high and serves the first page and the continuation pages, so both show
// the same columns. A switched-off column still gets its text item, but an empty one. Switch 5,
// which takes the dividers off the rows, has no say here: these dividers follow the column
// switches alone.
void addBand(FixedPageModel& page, const LayoutOptions& o, double top, double headings)
{
    const double bottom = top + 400;
    page.addLine(0, top, 9600, top, 2);
    page.addLine(0, bottom, 9600, bottom, 2);
    const PrintOptionFont f3 = bold(o.font(3));
    const bool noNumber = o.isSet(0);
    page.addText(100, headings, noNumber ? QString() : o.caption(30), f3);
    page.addText(2200, headings, noNumber ? QString() : o.caption(31), f3, true);
    page.addText(2310, headings, o.isSet(4) ? QString() : o.caption(32), f3);
    page.addText(3720, headings, o.isSet(1) ? QString() : o.caption(33), f3);
    page.addText(5235, headings, o.caption(34), f3);
    page.addText(7440, headings, o.isSet(2) ? QString() : o.caption(35), f3);
    for (int i = 0; i < 4; ++i)
        if (o.readsZero(DividerSwitch[i]))
            page.addLine(DividerX[i], top, DividerX[i], bottom, 2);
}

} // namespace

void AddPaymentHeader(FixedPageModel& page, const DocumentQuery& query, Recordset& header)
{
    const LayoutOptions o(page.Section, page.SettingsPath);
    const PrintOptionFont f1 = o.font(1), f2 = o.font(2), caption = bold(f2);
    const auto field = [&](const char* name) { return header.value(QString::fromLatin1(name)); };

    if (o.readsZero(7))
        page.addLogo(3675, 15);
    page.addText(8000, 405, o.caption(6), f1, true);
    const QString number = textOf(field("PaymentNomer"));
    page.addText(9510, 405, number, f1, true);
    // Needed before a page break can happen, since the captions of later pages carry DocNumber.
    page.DocNumber = number;

    if (const std::unique_ptr<Recordset> company = query.companyRow(); !company->eof()) {
        page.addText(0, 60, textOf(company->value(QStringLiteral("CompanyName"))), caption);
        for (int i = 1; i <= 4; ++i)
            page.addText(15, 60 + i * 240, textOf(company->value(QStringLiteral("BillingAddress%1").arg(i))), f2);
        page.addText(1000, 1260, textOf(company->value(QStringLiteral("Phone1"))), f2);
    }
    page.addText(30, 1260, QStringLiteral("Phone:"), caption);
    page.addText(8000, 885, o.caption(3), caption, true);
    page.addText(9510, 885, dateOf(field("Date")), f2, true);
    page.addText(8000, 1275, o.caption(2), caption, true);
    page.addText(9510, 1275, dateOf(field("DatePaid")), f2, true);
    page.addLine(0, 1650, 9600, 1650, 2);

    // A missing party (or none named) leaves its items empty under their captions.
    const std::unique_ptr<Recordset> party = query.partyRow(field("Customer"));
    const bool found = party && !party->eof();
    const auto partyText = [&](const QString& name) { return found ? textOf(party->value(name)) : QString(); };
    page.addText(30, 1725, o.caption(0), caption);
    page.addText(1215, 1725, partyText(QStringLiteral("CompanyName")), caption);
    page.addText(30, 1980, QStringLiteral("Bill to:"), caption);
    // Lines at 1980, 2220, 2460 and 2700. plain() keeps the party's values light even when font
    // group 2 is bold.
    for (int i = 1; i <= 4; ++i)
        page.addText(795, 1980 + (i - 1) * 240, partyText(QStringLiteral("BillingAddress%1").arg(i)), plain(f2));
    page.addText(30, 2925, QStringLiteral("Phone:"), caption);
    page.addText(795, 2925, partyText(QStringLiteral("Phone1")), plain(f2));
    page.addText(7125, 1995, QStringLiteral("Account Number:"), caption, true);
    page.addText(8500, 1995, partyText(QStringLiteral("CustomNomer")), plain(f2), true);
    page.addText(7125, 2265, o.caption(4), caption, true);
    page.addText(7170, 2265, textOf(field("PaymentKind")), f2);
    page.addText(7125, 2535, o.caption(18), caption, true);
    page.addText(8500, 2535, page.Amounts.format(ToDouble(NzZero(field("PaidAmount")))), f2, true);
    page.addLine(0, 3180, 9600, 3180, 2);
    page.addText(30, 3195, o.caption(9), caption);
    page.addText(2000, 3195, textOf(field("CreditCard")), f2);
    page.addText(30, 3435, QStringLiteral("Payment Application:"), caption);

    addBand(page, o, 3690, 3740);
    // The band's bottom, 3690 + 400, is where row 0 begins. Without a number no applications are
    // queried and RunningY stays here.
    page.RunningY = 4090;
    if (!page.DocNumber.isEmpty())
        AddPaymentLines(page, query, page.DocNumber, page.RunningY);
}

void AddPaymentLines(FixedPageModel& page, const DocumentQuery& query, const QString& number, double& y)
{
    const std::unique_ptr<Recordset> rows = query.applications(number);
    const LayoutOptions o(page.Section, page.SettingsPath);
    const PrintOptionFont f6 = o.font(6);
    const bool noNumber = o.isSet(0), noDate = o.isSet(4), noBalance = o.isSet(1), noNotes = o.isSet(2);
    const bool noRowRules = o.isSet(6), dividers = o.readsZero(5);

    RowList list(page, y, page.rowHeight(f6), [&page] { AddPaymentHeadings(page); });
    for (; !rows->eof(); rows->moveNext()) {
        list.breakIfDue();
        // Taken after breakIfDue(), since a break resets both the row number and the start offset.
        const double ty = list.textY();
        const auto field = [&](const char* name) { return rows->value(QString::fromLatin1(name)); };
        page.addText(0, ty, noNumber ? QString() : textOf(field("Payment")), f6);
        page.addText(2200, ty, noNumber ? QString() : textOf(field("InvNomer")), f6, true);
        page.addText(3465, ty, noDate ? QString() : dateOf(field("Date")), f6, true);
        page.addText(5055, ty, noBalance ? QString() : page.Amounts.format(ToDouble(NzZero(field("BalanceDue")))), f6, true);
        page.addText(6780, ty, page.Amounts.format(ToDouble(NzZero(field("PaidAmount")))), f6, true);
        page.addText(7000, ty, noNotes ? QString() : textOf(field("Notes")), f6);
        const double top = list.edge(0), bottom = list.edge(1);
        // A switched-off rule is added with both ends at one point, which draws nothing;
        // switched-off columns do the same with their dividers, from top to top.
        page.addLine(0, bottom, noRowRules ? 0 : 9600, bottom, 1);
        if (dividers)
            for (int i = 0; i < 4; ++i)
                page.addLine(DividerX[i], top, DividerX[i], o.isSet(DividerSwitch[i]) ? top : bottom, 1);
        list.advance();
    }
    // AddPaymentHeader passes page.RunningY as y, so a continuation band also writes its 650 into
    // y during the loop. The rows don't notice, because the list counts from its own copy, and
    // this line has the last word. Without rows y comes back unchanged.
    y = list.end();
}

void AddPaymentHeadings(FixedPageModel& page)
{
    const LayoutOptions o(page.Section, page.SettingsPath);
    // Raised before the caption is built, so the second page of a payment says 2.
    page.DocPage += 1;
    addBand(page, o, 250, 300);
    page.addPageCaption(FixedPageModel::PageCaptionText(o.caption(6), page.DocNumber, page.DocPage), o.font(3));
    page.RunningY = 650;
}

void AddPaymentFooter(FixedPageModel& page, Recordset& header, double& y)
{
    const LayoutOptions o(page.Section, page.SettingsPath);
    // Totals and a short comment are tested as one block. With the default margins and height, 700
    // + y + 1940 reaches 15140 from y = 12500 on.
    if (page.TopMargin + y + 1940 >= page.pageLimit()) {
        StartBlockPage(page, o);
        y = 300;
    }
    const PrintOptionFont f4 = o.font(4), caption = bold(f4);
    page.addText(0, y + 50, o.caption(20), caption);
    page.addText(4000, y + 50, o.caption(17), caption);
    page.addText(6780, y + 50, page.Amounts.format(ToDouble(NzZero(header.value(QStringLiteral("Total"))))), f4, true);
    if (o.readsZero(3)) {
        page.addText(4000, y + 405, o.caption(19), caption);
        page.addText(6780, y + 405, page.Amounts.format(ToDouble(NzZero(header.value(QStringLiteral("Deposit"))))), f4, true);
    }
    // Must come before the comment: AddFlowingLines can raise BuildPage, and items added after
    // that land on the new page.
    page.addLine(0, y, 9600, y, 2);

    const PrintOptionFont f5 = o.font(5);
    const QString text = textOf(header.value(QStringLiteral("Comments")));
    // Without a measurer the width counts as 0 and the comment goes down as a single text. Up to
    // 3300 it ends left of the captions at 4000.
    const double width = page.textWidth(text, f5, false).value_or(0);
    const double pitch = page.textHeight(f5).value_or(350) + 60;
    double closing = y + 1000;
    if (width <= 3300) {
        page.addText(0, y + 450, text, f5);
    } else {
        const QStringList lines = StatementFootPieces(text, width);
        const long blockPage = page.BuildPage;
        const double last = AddFlowingLines(page, o, lines, y + pitch, pitch, f5);
        const double n = double(lines.size());
        // Offsets from y mean nothing once the comment has moved to another page, so the closing
        // line is then placed from the last text line. On the same page, 5 lines at a pitch of 260
        // make 1300, more than 1000, and the line goes to y + 1560, one pitch below the last text.
        if (page.BuildPage != blockPage)
            closing = last + pitch; // below the last line, on its page
        else if (n * pitch > 1000)
            closing = y + (n + 1) * pitch;
    }
    page.addLine(0, closing, 9600, closing, 2);
}

/*
 * Lays out a party's statement on a page model, in twips: the header block, the list of statement
 * rows, the list of payments and the foot text. Each function reads the page's section afresh
 * through LayoutOptions, so captions, fonts and switches come from the settings and not from the
 * caller. Both lists share addListRow and addTotalsRow, and hand RowList a callback that draws
 * their headings again on a new page. Positions pass between the parts through page.RunningY,
 * which the header, headings and totals set to the place they end at.
 */
#include "statementlayout.h"

#include "core/base/values.h"
#include "core/data/recordset.h"

#include <algorithm>
#include <cmath>

namespace {

QString textOf(const QVariant& v) { return VariantText(NzText(v)); }

// A text whose width cannot be measured counts as 0, so what follows it on the line moves on by
// the fixed gap alone.
double widthOr0(const FixedPageModel& page, const QString& text, const PrintOptionFont& font)
{
    return page.textWidth(text, font).value_or(0);
}

PrintOptionFont bold(PrintOptionFont f)
{
    f.bold = true;
    return f;
}

// The dividers of the statement's columns; those that follow a switched-off column have no length.
struct Dividers {
    bool number, comment, paid; // shown
};

// The switches hide columns, hence the negations: Check0 hides the number, Check4 the comment and
// Check1 the paid amount.
Dividers dividersOf(const LayoutOptions& o) { return {!o.isSet(0), !o.isSet(4), !o.isSet(1)}; }
// The payment list's: number, comment and applied columns.
Dividers paymentDividersOf(const LayoutOptions& o) { return {!o.isSet(3), !o.isSet(8), !o.isSet(9)}; }

QString numberCaption(const LayoutOptions& o, const StatementStyle& style, bool continuationPage)
{
    // A style with its own number caption replaces only the default: a stored Label31 still wins.
    // The style's text then serves the Vendor kind and "Invoice #" any other kind, on first and
    // continuation pages alike.
    if (!style.vendorNumberCaption.isEmpty())
        return o.caption(31, o.kind() == QLatin1String("Vendor") ? style.vendorNumberCaption : QStringLiteral("Invoice #"));
    return o.caption(31, continuationPage);
}

struct Cell {
    double dx;
    QString text;
    bool rightEdge = false;
};

// One row of either list: its cells, the comment at 2500 (cut once at 2700 twips, the rest on
// a second row at contX), the row rule and the dividers at 1250 (one row) and at 2450, 5160,
// 6600, 8100 (the row's height; a hidden column's has none). Advances the list.
void addListRow(FixedPageModel& page, RowList& list, const QList<Cell>& cells, const QString& comment, double contX,
                const Dividers& d, bool noColumnDividers, bool noRowRules, const PrintOptionFont& f6)
{
    const double ty = list.textY();
    // A comment wider than its cell continues on a second row, which no break test precedes.
    const std::optional<double> commentWidth = page.textWidth(comment, f6);
    // A width that cannot be measured counts as fitting, so such a comment stays on one row,
    // uncut.
    const bool wrapped = commentWidth && *commentWidth > 2700;
    const int cut = wrapped ? StatementCommentCut(comment, *commentWidth) : int(comment.size());
    // The first two cells are the date and the number, the rest are amounts; the comment is added
    // between them so that texts enter the page from left to right. Callers must keep that cell
    // order.
    for (const Cell& cell : cells.mid(0, 2))
        page.addText(cell.dx, ty, cell.text, f6, cell.rightEdge);
    page.addText(2500, ty, comment.left(cut), f6);
    for (const Cell& cell : cells.mid(2))
        page.addText(cell.dx, ty, cell.text, f6, cell.rightEdge);
    // With a cut of 0 the first row's comment is empty and the whole text lands on this second
    // row.
    if (wrapped)
        page.addText(contX, list.textY(1), comment.mid(cut), f6);
    const int span = wrapped ? 2 : 1;
    const double bottom = list.edge(span);
    // A switched-off rule is still added, with no length, so a row yields the same number of lines
    // whether or not rules are shown.
    page.addLine(0, bottom, noRowRules ? 0 : 9750, bottom, 1);
    if (!noColumnDividers) {
        const double top = list.edge(0);
        // Stops after the first row even when the comment wraps: a continuation that starts at 75
        // runs across x 1250, and a longer divider would go through it.
        page.addLine(1250, top, 1250, list.edge(1), 1);
        const struct {
            double dx;
            bool shown;
        } dividers[] = {{2450, d.number}, {5160, d.comment}, {6600, true}, {8100, d.paid}};
        for (const auto& div : dividers)
            page.addLine(div.dx, top, div.dx, div.shown ? bottom : top, 1);
    }
    // Must come last: the text positions and edges above are all measured from the row where the
    // list still stands.
    list.advance(span);
}

// The bold totals row at the list's next row; RunningY 400 below it.
void addTotalsRow(FixedPageModel& page, RowList& list, const QString& first, const QString& second, const QString& third,
                  const PrintOptionFont& f6)
{
    // No test before it; the test before the last row left it room.
    const PrintOptionFont totals = bold(f6);
    const double ty = list.textY();
    page.addText(1500, ty, QStringLiteral("Total"), totals);
    page.addText(6500, ty, first, totals, true);
    page.addText(8000, ty, second, totals, true);
    page.addText(9500, ty, third, totals, true);
    page.RunningY = list.edge(1) + 400;
}

} // namespace

// The non-empty caption makes numberCaption() use "Receive #" as the Vendor default and "Invoice
// #" for other kinds.
StatementStyle TemplatePreviewStatementStyle()
{
    StatementStyle s;
    s.partyNumber = true;
    s.vendorNumberCaption = QStringLiteral("Receive #");
    return s;
}

// Returns how many characters stay on the first row, 0 when there is no place to break. The limit
// is estimated from the average character width: 40 characters measuring 3600 twips give 40 * 2700
// / 3600 = 30, and the search runs back from there to the nearest break.
int StatementCommentCut(const QString& comment, double width)
{
    if (width <= 0)
        return 0;
    const int k = int(std::floor(comment.size() * 2700.0 / width));
    for (int p = std::min<int>(k, int(comment.size())); p >= 1; --p) {
        const QChar c = comment.at(p - 1);
        // The semicolon itself stays on the first row.
        if (c == QLatin1Char(';'))
            return p;
        // comment.at(p) is the character after the blank. A blank before "#" is no break, so
        // "Invoice #12" is not split between the word and its number.
        if (c == QLatin1Char(' ') && (p >= comment.size() || comment.at(p) != QLatin1Char('#')))
            return p;
    }
    return 0;
}

// Splits the foot text into pieces of at most k characters, k being estimated once from the
// average width of the whole text. 100 characters measuring 6600 twips give k = 50; breaks at 47
// and then 45 leave a last piece of 8. Separators stay at the end of their piece, so the pieces
// joined together give the text back.
QStringList StatementFootPieces(const QString& text, double width)
{
    if (width <= 3300)
        return {text};
    const int k = int(std::floor(text.size() * 3300.0 / width));
    QStringList pieces;
    QString rest = text;
    while (rest.size() > k) {
        int end = 0;
        for (int p = std::min<int>(k, int(rest.size())); p >= 1; --p) {
            const QChar c = rest.at(p - 1);
            if (c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char(';')) {
                end = p;
                break;
            }
        }
        // No blank, comma or semicolon within reach: the word is cut one character short of the
        // limit.
        if (end == 0)
            end = k - 1;
        // With k at 1 or 0 the line above gives 0 or -1, which would leave rest as long as before
        // and the loop without an end.
        end = std::max(end, 1); // the cut must advance
        pieces << rest.left(end);
        rest = rest.mid(end);
    }
    pieces << rest;
    return pieces;
}

void AddStatementHeader(FixedPageModel& page, const StatementQuery& query, long printKey, Recordset& partyRow,
                        const StatementStyle& style)
{
    const StatementBalances b = query.balances(printKey);
    const LayoutOptions o(page.Section, page.SettingsPath);
    const PrintOptionFont f1 = o.font(1), f2 = o.font(2), f3 = o.font(3);

    if (!o.isSet(7))
        page.addLogo(3175, 15);
    page.addText(5000, 405, o.caption(6), f1);

    const std::unique_ptr<Recordset> company = query.companyRow();
    // Without a company row only this block is left out; the other parts have fixed positions and
    // do not move up.
    if (!company->eof()) {
        page.addText(50, 350, textOf(company->value(QStringLiteral("CompanyName"))), bold(f2));
        for (int i = 1; i <= 4; ++i)
            page.addText(15, 350 + i * 250, textOf(company->value(QStringLiteral("BillingAddress%1").arg(i))), f2);
        page.addText(50, 1600, QStringLiteral("Phone: ") + textOf(company->value(QStringLiteral("Phone1"))), f2);
    }

    // Period: caption, date, caption, date, each 300 twips after the one before.
    const QString fromText = VariantText(query.from()), toText = VariantText(query.to());
    const QString caption0 = o.caption(0), caption1 = o.caption(1);
    // x carries the running position: a caption 900 twips wide at 4800 puts its date at 4800 + 900
    // + 300 = 6000.
    double x = 4800;
    page.addText(x, 800, caption0, bold(f2));
    x += widthOr0(page, caption0, f2) + 300;
    page.addText(x, 800, fromText, f2);
    x += widthOr0(page, fromText, f2) + 300;
    page.addText(x, 800, caption1, bold(f2));
    x += widthOr0(page, caption1, f2) + 300;
    page.addText(x, 800, toText, f2);

    const struct {
        int label;
        double dy;
        double amount;
    } balances[] = {{2, 1100, b.opening()}, {3, 1400, b.closing()}};
    for (const auto& line : balances) {
        const QString caption = o.caption(line.label);
        page.addText(4800, line.dy, caption, bold(f2));
        page.addText(4800 + widthOr0(page, caption, f2) + 300, line.dy, page.Amounts.format(line.amount), f2);
    }

    QString name = textOf(partyRow.value(QStringLiteral("CompanyName")));
    // With the party number shown, the company name is used even when blank; the fall-back to
    // FullName belongs to the other style only.
    if (style.partyNumber)
        name = textOf(partyRow.value(QStringLiteral("CustomNomer"))).trimmed() + QStringLiteral("   ") + name;
    else if (name.trimmed().isEmpty())
        name += textOf(partyRow.value(QStringLiteral("FullName"))).trimmed();
    page.addText(3000, 1900, o.caption(4) + QStringLiteral(" :  ") + name, bold(f2));
    for (int i = 1; i <= 4; ++i)
        page.addText(3000, 1900 + i * 250, textOf(partyRow.value(QStringLiteral("BillingAddress%1").arg(i))), f2);
    page.addText(3000, 3150, QStringLiteral("Phone: ") + textOf(partyRow.value(QStringLiteral("Phone1"))), f2);

    for (const double dy : {1850.0, 3400.0, 3400.0, 3800.0})
        page.addLine(0, dy, 9600, dy, 2);

    const PrintOptionFont heading = bold(f3);
    const bool noNumber = o.isSet(0);
    // A hidden column gets an empty text in place of its caption. Check0 blanks both the date and
    // the number caption here.
    page.addText(100, 3450, noNumber ? QString() : o.caption(30), heading);
    page.addText(2200, 3450, noNumber ? QString() : numberCaption(o, style, false), heading, true);
    page.addText(2550, 3450, o.isSet(4) ? QString() : o.caption(32), heading);
    page.addText(5260, 3450, o.caption(33), heading);
    page.addText(6750, 3450, o.isSet(1) ? QString() : o.caption(34), heading);
    page.addText(8200, 3450, o.isSet(2) ? QString() : o.caption(35), heading);

    const Dividers d = dividersOf(o);
    page.addLine(1250, 3400, 1250, 3800, 2);
    if (d.number)
        page.addLine(2450, 3400, 2450, 3800, 2);
    if (d.comment)
        page.addLine(5160, 3400, 5160, 3800, 2);
    page.addLine(6600, 3400, 6600, 3800, 2);
    if (d.paid)
        page.addLine(8100, 3400, 8100, 3800, 2);
    // The heading band's lower rule, where the rows can begin.
    page.RunningY = 3800;
}

void AddStatementLines(FixedPageModel& page, const StatementQuery& query, long partyKey, double start,
                       const StatementStyle& style)
{
    const QList<StatementRow> rows = query.rows(partyKey);
    const LayoutOptions o(page.Section, page.SettingsPath);
    const PrintOptionFont f6 = o.font(6);
    const bool noNumber = o.isSet(0), noComment = o.isSet(4), noPaid = o.isSet(1), noBalance = o.isSet(2);
    const bool noColumnDividers = o.isSet(5), noRowRules = o.isSet(6);
    const Dividers d = dividersOf(o);

    // The callback holds references to page and style; both outlive the list, which ends with this
    // function.
    RowList list(page, start, page.rowHeight(f6), [&page, &style] { AddStatementHeadings(page, style); });
    double sumTotal = 0, sumPaid = 0;
    for (const StatementRow& row : rows) {
        // Has to precede the row's texts, since a break changes the position they are placed at.
        list.breakIfDue();
        const QList<Cell> cells = {
            {0, textOf(row.date)},
            {1300, noNumber ? QString() : textOf(row.number)},
            {6500, page.Amounts.format(row.total), true},
            {8000, noPaid ? QString() : page.Amounts.format(row.paidAmount()), true},
            {9500, noBalance ? QString() : page.Amounts.format(row.balance()), true},
        };
        // With the number column hidden, a wrapped comment continues at 75, using the free space
        // on the left, instead of under its own column at 2500.
        addListRow(page, list, cells, noComment ? QString() : textOf(row.notes).trimmed(), noNumber ? 75 : 2500, d,
                   noColumnDividers, noRowRules, f6);
        // Summed whatever the switches hide, so the balance total still takes off payments when
        // the paid column is not shown.
        sumTotal += row.total;
        sumPaid += row.paidAmount();
    }
    addTotalsRow(page, list, page.Amounts.format(sumTotal), noPaid ? QString() : page.Amounts.format(sumPaid),
                 noBalance ? QString() : page.Amounts.format(sumTotal - sumPaid), f6);
}

void AddStatementPaymentHeadings(FixedPageModel& page, double top)
{
    const LayoutOptions o(page.Section, page.SettingsPath);
    const PrintOptionFont heading = bold(o.font(3));
    // A caller passes a small top, such as 0, to ask for headings at the head of a page; 350 then
    // doubles as the mark for that case in the test below.
    if (top < 300)
        top = 350;
    const auto caption = [&o](int index, bool hidden) {
        // An absent label takes the dialog's default text here, not the layout's as in the
        // statement list.
        return hidden ? QString() : o.caption(index, DialogCaptionDefault(o.kind(), index));
    };
    page.addText(100, top, caption(20, o.isSet(0)), heading);
    page.addText(2200, top, caption(21, o.isSet(3)), heading, true);
    page.addText(2550, top, caption(22, o.isSet(8)), heading);
    page.addText(5260, top, caption(23, false), heading);
    page.addText(6750, top, caption(24, o.isSet(9)), heading);
    page.addText(8200, top, caption(25, o.isSet(10)), heading);
    // An exact comparison is enough, because 350 is either assigned above or passed as a literal
    // on a page break. Headings further down a page neither count a page nor add a page caption.
    if (top == 350) {
        page.DocPage += 1;
        page.addPageCaption(FixedPageModel::PageCaptionText(QString(), QString(), page.DocPage, false), o.font(3));
    }
    page.addLine(0, top - 50, 9750, top - 50, 2);
    page.addLine(0, top + 350, 9750, top + 350, 2);
    const Dividers d = paymentDividersOf(o);
    const struct {
        double dx;
        bool shown;
    } dividers[] = {{1250, true}, {2450, d.number}, {5160, d.comment}, {6600, true}, {8100, d.paid}};
    for (const auto& div : dividers)
        if (div.shown)
            page.addLine(div.dx, top - 50, div.dx, top + 350, 2);
    // The lower rule, which AddStatementPayments takes as the start of its rows: headings at 350
    // end at 700.
    page.RunningY = top + 350;
}

void AddStatementPayments(FixedPageModel& page, const StatementQuery& query, long partyKey, double top)
{
    const QList<StatementPayment> payments = query.payments(partyKey);
    // Must run before the RowList is made, which starts at the RunningY set by these headings.
    AddStatementPaymentHeadings(page, top);
    const LayoutOptions o(page.Section, page.SettingsPath);
    const PrintOptionFont f6 = o.font(6);
    const bool noNumber = o.isSet(3), noComment = o.isSet(8), noApplied = o.isSet(9), noDeposit = o.isSet(10);
    const bool noColumnDividers = o.isSet(5), noRowRules = o.isSet(6);
    const Dividers d = paymentDividersOf(o);

    // Passing 350 makes the headings count the new page and print its caption.
    RowList list(page, page.RunningY, page.rowHeight(f6), [&page] { AddStatementPaymentHeadings(page, 350); });
    double sumTotal = 0, sumApplied = 0;
    for (const StatementPayment& p : payments) {
        list.breakIfDue();
        const QList<Cell> cells = {
            {0, textOf(p.date)},
            {1300, noNumber ? QString() : textOf(p.number)},
            {6500, page.Amounts.format(p.total), true},
            {8000, noApplied ? QString() : page.Amounts.format(p.paidAmount), true},
            {9500, noDeposit ? QString() : page.Amounts.format(p.deposit), true},
        };
        addListRow(page, list, cells, noComment ? QString() : textOf(p.comments).trimmed(), 2500, d, noColumnDividers,
                   noRowRules, f6);
        sumTotal += p.total;
        sumApplied += p.paidAmount;
    }
    // The last total is derived from the other two sums, not added up from the deposit cells: 500
    // received and 300 applied print 200.
    addTotalsRow(page, list, page.Amounts.format(sumTotal), noApplied ? QString() : page.Amounts.format(sumApplied),
                 noDeposit ? QString() : page.Amounts.format(sumTotal - sumApplied), f6);
}

void AddStatementHeadings(FixedPageModel& page, const StatementStyle& style)
{
    // Counted first, because the page caption below prints the new number.
    page.DocPage += 1;
    const LayoutOptions o(page.Section, page.SettingsPath);
    const PrintOptionFont f3 = o.font(3);
    const bool noNumber = o.isSet(0);
    page.addText(100, 300, o.caption(30, true).trimmed(), f3);
    page.addText(2200, 300, noNumber ? QString() : numberCaption(o, style, true), f3, true);
    page.addText(2550, 300, o.isSet(4) ? QString() : o.caption(32, true), f3);
    page.addText(5260, 300, o.caption(33, true), f3);
    page.addText(6750, 300, o.isSet(1) ? QString() : o.caption(34, true), f3);
    page.addText(8200, 300, o.isSet(2) ? QString() : o.caption(35, true), f3);
    page.addPageCaption(FixedPageModel::PageCaptionText(QString(), QString(), page.DocPage, false), f3);

    page.addLine(0, 250, 9750, 250, 2);
    page.addLine(0, 650, 9750, 650, 2);
    const Dividers d = dividersOf(o);
    const struct {
        double dx;
        bool shown;
    } dividers[] = {{1250, true}, {2450, d.number}, {5160, d.comment}, {6600, true}, {8100, d.paid}};
    // Here a hidden column's divider is added with no length, whereas the first page's header
    // leaves it out.
    for (const auto& div : dividers)
        page.addLine(div.dx, 250, div.dx, div.shown ? 650 : 250, 2);
    page.RunningY = 650;
}

// p is the top of the foot block and is changed only when the block moves to a new page, so the
// caller can tell from it where the foot was placed.
void AddStatementFooter(FixedPageModel& page, double& p)
{
    const LayoutOptions o(page.Section, page.SettingsPath);
    const PrintOptionFont f4 = o.font(4);
    // The foot is not split: it needs 1940 twips below p. With a top margin of 500 and a limit of
    // 15000, a p of 12559 still fits and 12560 starts a new page.
    if (page.TopMargin + p + 1940 >= page.pageLimit()) {
        StartBlockPage(page, o);
        p = 300;
    }

    const QString text = o.caption(17);
    // The step from one piece to the next: the text height plus 60, or 300 when the height is not
    // known.
    const double m = page.textHeight(f4).value_or(240) + 60;
    const double width = widthOr0(page, text, f4);
    int cut = 0; // pieces before the last
    if (width <= 3300) {
        page.addText(0, p + 450, text, f4);
    } else {
        const QStringList pieces = StatementFootPieces(text, width);
        cut = int(pieces.size()) - 1;
        for (int i = 1; i <= pieces.size(); ++i)
            page.addText(0, p + i * m, pieces.at(i - 1), f4);
    }
    page.addLine(0, p, 9600, p, 2);
    // The lower rule sits 1000 below the upper one unless the pieces need more. With m = 300,
    // three pieces (cut 2) give 900 and keep 1000; four (cut 3) give 1200, so the rule goes to p +
    // 1500, one step below the last piece.
    const double lower = cut > 0 && (cut + 1) * m > 1000 ? p + (cut + 2) * m : p + 1000;
    page.addLine(0, lower, 9600, lower, 2);
}

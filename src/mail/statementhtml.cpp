/*
 * Builds one HTML page of account statements for a list of customers or vendors. StatementHtml
 * opens the page, hands each key to renderStatement and closes the page; one query object, one
 * section object for fonts, captions and hidden columns, and one set of number formats serve the
 * whole run. renderStatement fetches balances, company and party before it adds markup, then
 * appends a complete table with two lists. The helpers headings, row and totals draw both lists,
 * and a column keeps the same index in the captions, the cells and the hidden flags.
 */
#include "statementhtml.h"

#include "htmlpage.h"
#include "core/ansicodepage.h"
#include "core/base/apperror.h"
#include "core/base/values.h"
#include "core/data/recordset.h"
#include "fixedprint/statementquery.h"

namespace {

const QString crlf = QStringLiteral("\r\n");

// The six cells of a list's heading row, in font 3; a hidden column keeps an empty caption.
QString headings(const HtmlSection& s, const QString (&captions)[6])
{
    // The second cell is written out because it carries its own colspan; the other five share this
    // opening text. The array reference in the signature makes the compiler reject a caption list
    // that is not six long.
    const QString cell = QStringLiteral("<TD  valign=middle align=center>");
    return QStringLiteral("<TR>") + cell + s.font(3, captions[0]) + QStringLiteral("</TD>") + crlf +
           QStringLiteral("<TD colspan=1 valign=middle align=center>") + s.font(3, captions[1]) + QStringLiteral("</TD>") + crlf +
           cell + s.font(3, captions[2]) + QStringLiteral("</TD>") + crlf + cell + s.font(3, captions[3]) +
           QStringLiteral("</TD>") + crlf + cell + s.font(3, captions[4]) + QStringLiteral("</TD>") + crlf + cell +
           s.font(3, captions[5]) + QStringLiteral("</TD></TR>") + crlf + HtmlRuleRow(HtmlRule::C, 6);
}

// A list row in font n: date, number, comment, total, paid, balance (an empty text: the cell
// of a hidden column, without markup).
QString row(const HtmlSection& s, int n, const QString (&cells)[6], const bool (&hidden)[6])
{
    // The first entry also opens the table row, and index 5 in the loop closes it, so reordering
    // these entries means moving the TR tags too.
    static const char* const opens[6] = {"<TR><TD  align=center>", "<TD  align=left>", "<TD  align=left>",
                                         "<TD  align=right>",      "<TD  align=right>", "<TD  align=right>"};
    QString out;
    // A hidden column still writes its opening and closing TD, which keeps later cells under their
    // headings: with index 2 hidden, the total stays in the fourth column.
    for (int i = 0; i < 6; ++i)
        out += QString::fromLatin1(opens[i]) + (hidden[i] ? QString() : s.font(n, cells[i])) +
               (i == 5 ? QStringLiteral("</TD></TR>") : QStringLiteral("</TD>")) + crlf;
    return out;
}

// A totals row, without font markup.
QString totals(const QString& total, const QString& paid, const QString& rest)
{
    // The cells add up to six columns: the label spans date and number, an empty cell stands under
    // the comment, and three amounts follow. An empty text for a hidden column leaves an empty
    // bold cell, so the balance does not slide to the left.
    return HtmlRuleRow(HtmlRule::D, 6) + QStringLiteral("<TR><TD colspan=2 align=right><B>Total:</B></TD><TD></TD>") + crlf +
           QStringLiteral("<TD align=right><B>") + total + QStringLiteral("</B></TD>") + crlf + QStringLiteral("<TD align=right><B>") +
           paid + QStringLiteral("</B></TD>") + crlf + QStringLiteral("<TD align=right><B>") + rest +
           QStringLiteral("</B></TD></TR>") + crlf;
}

// Appends one party's table to out, which may already hold earlier tables. A missing company or
// party row is found before the first append; an exception from the two list queries can still
// come with the table half written, and then leaves through StatementHtml, whose local page text
// is lost with it.
void renderStatement(const StatementQuery& q, const HtmlSection& s, const HtmlNumberFormats& f, long key, QString& out)
{
    // Comes ahead of the company and party checks, so if this throws, its error is the one the
    // caller sees.
    const StatementBalances b = q.balances(key);
    const std::unique_ptr<Recordset> company = q.companyRow();
    // The cells below read the current row through FieldOf, so an empty result has to stop here.
    if (company->eof())
        throw AppError(3021, QStringLiteral("The company record is missing."));
    const std::unique_ptr<Recordset> party = q.partyRow(key);
    if (party->eof())
        ThrowRecordNotFound(q.kind(), key);

    out += HtmlTableStart({12, 12, 31, 15, 15, 15, 1});

    // Company, title, period and balances.
    const auto c = [&](const char* column) { return FieldOf(*company, QString::fromLatin1(column)); };
    // Opens a row and its left cell over three columns but closes neither, as some rows go on with
    // cells in the right half.
    const QString left = QStringLiteral("<TR><TD COLSPAN=3 NOWRAP VALIGN=TOP>");
    // The title cell covers three rows of the right half. The next two address rows therefore end
    // after their left cell; a cell added there would fall outside the six columns. Right-hand
    // cells start again in the fourth row, with BillingAddress3.
    out += QStringLiteral("<TR><TD COLSPAN=3 NOWRAP VALIGN=TOP><B>") + s.font(2, HtmlValueText(c("CompanyName"))) +
           QStringLiteral("</B></TD>") + crlf + QStringLiteral("<TD rowspan=3 colspan=3 valign=center align=right>") +
           s.font(1, s.caption(6, q.kind())) + QStringLiteral("</TD></TR>") + crlf;
    out += left + s.font(2, HtmlValueText(c("BillingAddress1"), true)) + QStringLiteral("</TD></TR>") + crlf;
    out += left + s.font(2, HtmlValueText(c("BillingAddress2"), true)) + QStringLiteral("</TD></TR>") + crlf;
    out += left + s.font(2, HtmlValueText(c("BillingAddress3"), true)) + QStringLiteral("</TD>") + crlf +
           QStringLiteral("<TD  colspan=1 valign=center align=left><B>") + s.font(2, s.caption(0, QStringLiteral("Date from: "))) +
           QStringLiteral("</B></TD><TD  valign=center align=right>") + s.font(2, HtmlDateText(q.from())) +
           QStringLiteral("</TD>") + crlf + QStringLiteral("<TD  colspan=1 valign=center align=right>") +
           s.font(2, s.caption(1, QStringLiteral(" to: ")) + QLatin1Char(' ') + HtmlDateText(q.to())) +
           QStringLiteral("</TD></TR>") + crlf;
    // The label takes two columns; with the address before it and one amount after it the row
    // makes 3 + 2 + 1 = 6.
    const QString balance = QStringLiteral("<TD  colspan=2 valign=center align=left><B>");
    out += left + s.font(2, HtmlValueText(c("BillingAddress4"), true)) + QStringLiteral("</TD>") + crlf + balance +
           s.font(2, s.caption(2, QStringLiteral("Begining balance:"))) + QStringLiteral("</B></TD><TD  valign=center align=right>") +
           s.font(2, f.amount(b.opening())) + QStringLiteral("</TD>") + crlf + QStringLiteral("</TR>") + crlf;
    out += left + s.font(2, QStringLiteral("Phone:  ") + HtmlValueText(c("Phone1"), true)) + QStringLiteral("</TD>") + crlf +
           balance + s.font(2, s.caption(3, QStringLiteral("Current balance:"))) +
           QStringLiteral("</B></TD><TD  valign=center align=right>") + s.font(2, f.amount(b.closing())) +
           QStringLiteral("</TD>") + crlf + QStringLiteral("</TR>") + HtmlRuleRow(HtmlRule::A, 6);

    // The party.
    const auto p = [&](const char* column) { return FieldOf(*party, QString::fromLatin1(column)); };
    out += QStringLiteral("<TR><TD COLSPAN=1  VALIGN=TOP></TD><TD colspan=1><B>") + s.font(2, s.caption(4, QStringLiteral("Customer: "))) +
           QStringLiteral("</B></TD><TD colspan=4>") +
           s.font(2, QStringLiteral("  ") + HtmlValueText(p("CustomNomer")) + QStringLiteral(":  ") + HtmlValueText(p("CompanyName"))) +
           QStringLiteral("</TD></TR>") + crlf;
    // These names are read for customers and vendors alike, so partyRow has to deliver them for
    // both kinds. An empty value still writes its row.
    for (const char* column : {"BillingAddress1", "BillingAddress2", "BillingAddress3", "BillingAddress4", "Phone1"})
        out += QStringLiteral("<TR><TD COLSPAN=2  VALIGN=TOP></TD><TD colspan=4>") + s.font(2, HtmlValueText(p(column), true)) +
               QStringLiteral("</TD></TR>") + crlf;
    out += HtmlRuleRow(HtmlRule::A, 6) + HtmlRuleRow(HtmlRule::B, 6);

    // Documents of the period.
    const bool docHidden[6] = {false, s.isColumnHidden(QStringLiteral("INV#")), s.isColumnHidden(QStringLiteral("COMMENT")), false,
                               s.isColumnHidden(QStringLiteral("PAIDAMOUNT")), s.isColumnHidden(QStringLiteral("BALANCEDUE"))};
    // Same order as docHidden. Date and total have a fixed false there, so a section can hide just
    // the other four.
    const QString docCaptions[6] = {
        s.caption(30, QStringLiteral("Date")),
        docHidden[1] ? QString() : s.caption(31, QStringLiteral("Invoice #")),
        docHidden[2] ? QString() : s.caption(32, QStringLiteral("Comment")),
        s.caption(33, QStringLiteral("Total")),
        docHidden[4] ? QString() : s.caption(34, QStringLiteral("Paid Amount")),
        docHidden[5] ? QString() : s.caption(35, QStringLiteral("Balance Due")),
    };
    out += headings(s, docCaptions);
    // The sums add the rows' numbers, not the formatted cell texts. sumPaid is kept up even when
    // the paid column is hidden, because the balance total is derived from it.
    double sumTotal = 0, sumPaid = 0;
    for (const StatementRow& r : q.rows(key)) {
        const QString cells[6] = {HtmlDateText(r.date), HtmlValueText(r.number),  HtmlValueText(r.notes),
                                  f.amount(r.total),    f.amount(r.paidAmount()), f.amount(r.balance())};
        out += row(s, 6, cells, docHidden);
        sumTotal += r.total;
        sumPaid += r.paidAmount();
    }
    // The balance total is a subtraction, not a sum of the balance cells: documents of 100 and 50
    // with 30 and 50 paid give 150, 80 and 150 - 80 = 70.
    out += totals(f.amount(sumTotal), docHidden[4] ? QString() : f.amount(sumPaid),
                  docHidden[5] ? QString() : f.amount(sumTotal - sumPaid));
    out += HtmlRuleRow(HtmlRule::C, 6) + HtmlRuleRow(HtmlRule::C, 6);

    // Payments of the period.
    const bool payHidden[6] = {false, s.isColumnHidden(QStringLiteral("PAY#")), s.isColumnHidden(QStringLiteral("COMMENTR")), false,
                               s.isColumnHidden(QStringLiteral("APPLAY")), s.isColumnHidden(QStringLiteral("DEPOSIT"))};
    // Same order as payHidden. The comment column here goes by COMMENTR, not COMMENT, so it can be
    // hidden separately from the one in the document list.
    const QString payCaptions[6] = {
        s.caption(20, QStringLiteral("Date")),
        payHidden[1] ? QString() : s.caption(21, QStringLiteral("Payment #")),
        payHidden[2] ? QString() : s.caption(22, QStringLiteral("Comment")),
        s.caption(23, QStringLiteral("Total")),
        payHidden[4] ? QString() : s.caption(24, QStringLiteral("Applay Paid")),
        payHidden[5] ? QString() : s.caption(25, QStringLiteral("Deposit")),
    };
    out += headings(s, payCaptions);
    double payTotal = 0, payApplied = 0;
    for (const StatementPayment& r : q.payments(key)) {
        const QString cells[6] = {HtmlDateText(r.date), HtmlValueText(r.number), HtmlValueText(r.comments),
                                  f.amount(r.total),    f.amount(r.paidAmount),  f.amount(r.deposit)};
        out += row(s, 5, cells, payHidden);
        payTotal += r.total;
        payApplied += r.paidAmount;
    }
    // The deposit column's total is what the payments left unapplied.
    out += totals(f.amount(payTotal), payHidden[4] ? QString() : f.amount(payApplied),
                  payHidden[5] ? QString() : f.amount(payTotal - payApplied));
    out += HtmlRuleRow(HtmlRule::C, 6);
    // Adds a spacer row and closes the table that HtmlTableStart opened, so the next party starts
    // a table of its own.
    out += HtmlRuleRow(HtmlRule::D, 6) + QStringLiteral("<TR><TD height=50></TD></TR><TR></TR></TABLE>") + crlf;
}

} // namespace

// Keys are rendered as given: a key listed twice gives two tables. One failing key ends the whole
// call with its exception, without a partial page.
QString StatementHtml(Connection& db, const QString& kind, const QVector<long>& keys, const QDate& from, const QDate& to)
{
    // The comparison is case-sensitive, so "customer" also gives the empty text. It comes before
    // the query object is built, so nothing is read for another kind.
    if (kind != QLatin1String("Customer") && kind != QLatin1String("Vendor"))
        return QString();
    const StatementQuery q(db, kind, from, to);
    const HtmlSection s(kind);
    const HtmlNumberFormats formats;
    QString out = HtmlPageStart(AnsiCodePage());
    for (const long key : keys)
        renderStatement(q, s, formats, key, out);
    return out + HtmlPageEnd();
}

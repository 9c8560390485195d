/*
 * Builds one HTML text for a list of payments by appending to a single string. PaymentsHtml checks
 * the kind, opens the page, and hands the same section and number formats to renderPayment for
 * each key. renderPayment reads the company, the payment, its party and the documents it was
 * applied to, and writes them as rows of one seven-column table. An exception from any payment
 * leaves PaymentsHtml without a result, so a page is complete or not returned at all.
 */
#include "paymentshtml.h"

#include "htmlpage.h"
#include "core/ansicodepage.h"
#include "core/base/values.h"
#include "core/data/connection.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"
#include "printing/renderqueries.h"

namespace {

const QString crlf = QStringLiteral("\r\n");

// Appends one payment's table to out. The kind serves as table name, as default caption of the
// company block and as choice between customer and vendor, so it has to be one of the two names
// PaymentsHtml lets through.
void renderPayment(Connection& db, const QString& kind, const HtmlSection& s, const HtmlNumberFormats& formats, long key,
                   QString& out)
{
    const bool vendor = kind == QLatin1String("PaymentVen");
    const std::unique_ptr<Recordset> company = QueryOrThrow(db, CompanyQuery(false));
    // A table name cannot be a bound value, so the kind is put into the SQL text itself; the key
    // is bound.
    const std::unique_ptr<Recordset> payment =
        QueryOrThrow(db, QStringLiteral("SELECT * FROM %1 WHERE PaymentKey = ?").arg(kind), {qlonglong(key)});
    // Checked before the first append, so a missing payment adds nothing to out. It also guards
    // the field reads below, which all use this one row.
    if (payment->eof())
        ThrowRecordNotFound(kind, key);
    const auto v = [&](const char* column) { return FieldOf(*payment, QString::fromLatin1(column)); };
    const QString number = HtmlValueText(v("PaymentNomer"));

    // Seven columns. The rows below share them out through COLSPAN, so a change in their number
    // has to be carried through the headings, the detail cells and the total rows.
    out += HtmlTableStart({10, 10, 12, 12, 12, 10, 12});
    // Without a company row the whole block is left out, and with it the payment number and both
    // dates, which are passed in as parts of it. The rest of the table still follows.
    if (!company->eof())
        out += HtmlCompanyBlock(s, *company, s.caption(6, kind), number,
                                HtmlCaptionedValue(s, s.caption(3, QStringLiteral("Date:")), HtmlDateText(v("Date"))),
                                HtmlCaptionedValue(s, s.caption(2, QStringLiteral("Date Paid:")), HtmlDateText(v("DatePaid"))) + crlf,
                                QString());

    // The party, with the kind of payment and the amount paid.
    std::unique_ptr<Recordset> party;
    // The Customer column holds the party's key for both kinds: a VendorKey for "PaymentVen", a
    // CustomerKey otherwise. The vendor query renames VendorNomer to CustomNomer so that the rows
    // below can read either result by the same column names. With an empty Customer, party stays
    // null.
    if (!HtmlValueText(v("Customer")).isEmpty())
        party = QueryOrThrow(db,
                             vendor ? QStringLiteral("SELECT VendorNomer AS CustomNomer, CompanyName, BillingAddress1, "
                                                     "BillingAddress2, BillingAddress3, BillingAddress4, Phone1 FROM Vendor "
                                                     "WHERE VendorKey = ?")
                                    : QStringLiteral("SELECT CustomNomer, CompanyName, BillingAddress1, BillingAddress2, "
                                                     "BillingAddress3, BillingAddress4, Phone1 FROM Customer WHERE CustomerKey = ?"),
                             {qlonglong(ToLong(v("Customer")))});
    // A payment with no party, or whose party row is gone, skips all these rows, including the
    // kind of payment and the paid amount that share lines with the address.
    if (party && !party->eof()) {
        const auto p = [&](const char* column) { return FieldOf(*party, QString::fromLatin1(column)); };
        const QString left = QStringLiteral("<TR><TD COLSPAN=4  VALIGN=TOP>");
        const QString three = QStringLiteral("   ");
        out += QStringLiteral("<TR><TD COLSPAN=4  VALIGN=TOP><B>") +
               s.font(2, s.caption(0, QStringLiteral("Customer: ")) + QLatin1Char(' ') + HtmlValueText(p("CompanyName"))) +
               QStringLiteral("</B></TD>") + crlf;
        out += QStringLiteral("<TR><TD COLSPAN=4  VALIGN=TOP><B>") + s.font(2, QStringLiteral("Bill to: ")) + QStringLiteral("</B>") +
               s.font(2, HtmlValueText(p("BillingAddress1"), true)) + QStringLiteral("</TD>") + crlf +
               QStringLiteral("<TD  colspan=2 valign=top align=left><B>") + s.font(2, s.caption(5, QStringLiteral("Account Number:"))) +
               QStringLiteral("</B>") + s.font(2, three + HtmlValueText(p("CustomNomer"))) + QStringLiteral("</TD></TR>") + crlf;
        // Two records meet in this row: the address line comes from the party (p), the kind of
        // payment from the payment itself (v). The paid amount in the next row is read from the
        // payment in the same way.
        out += left + s.font(2, HtmlValueText(p("BillingAddress2"), true)) + QStringLiteral("</TD>") + crlf +
               QStringLiteral("<TD  colspan=3 valign=top align=left><B>") + s.font(2, s.caption(4, QStringLiteral("Kind of payment:"))) +
               QStringLiteral("</B>") + s.font(2, three + HtmlValueText(v("PaymentKind"))) + QStringLiteral("</TD></TR>") + crlf;
        out += left + s.font(2, HtmlValueText(p("BillingAddress3"), true)) + QStringLiteral("</TD>") + crlf +
               QStringLiteral("<TD  colspan=3 valign=top align=left><B>") + s.font(2, s.caption(18, QStringLiteral("Paid Amount:"))) +
               QStringLiteral("</B>") + s.font(2, three + formats.amount(v("PaidAmount"), true)) + QStringLiteral("</TD></TR>") + crlf;
        out += left + s.font(2, HtmlValueText(p("BillingAddress4"), true)) + QStringLiteral("</TD></TR>") + crlf;
        out += left + s.font(2, QStringLiteral("Phone:  ") + HtmlValueText(p("Phone1"), true)) + QStringLiteral("</TD>") + crlf;
    }

    out += HtmlRuleRow(HtmlRule::A);
    out += QStringLiteral("<TR><TD COLSPAN=7  VALIGN=TOP><B>") + s.font(2, s.caption(9, QStringLiteral("Reference:"))) +
           QStringLiteral("</B>") + s.font(2, HtmlValueText(v("CreditCard"), true)) + QStringLiteral("</TD></TR>") + crlf;
    out += QStringLiteral("<TR><TD COLSPAN=3  VALIGN=TOP><B>") + s.font(2, QStringLiteral("Payment Application:")) +
           QStringLiteral("</B></TD></TR>") + crlf;
    out += HtmlRuleRow(HtmlRule::A);

    // Column headings; a switched-off column keeps its cell, empty.
    const bool documents = !s.isSet(0), date = !s.isSet(4), balance = !s.isSet(1), notes = !s.isSet(2);
    const QString heading = QStringLiteral("<TD  valign=middle align=center>");
    // The switches work in reverse: a set switch turns its column off. Switch 0 governs the first
    // two columns together, the document and its number, while the applied amount has no switch
    // and is always shown.
    out += QStringLiteral("<TR>") + heading + s.font(3, documents ? s.caption(30, QStringLiteral("Document:")) : QString()) +
           QStringLiteral("</TD>") + crlf;
    out += heading + s.font(3, documents ? s.caption(31, QStringLiteral("Number:")) : QString()) + QStringLiteral("</TD>") + crlf;
    out += heading + s.font(3, date ? s.caption(32, QStringLiteral("Date")) : QString()) + QStringLiteral("</TD>") + crlf;
    out += heading + s.font(3, balance ? s.caption(33, QStringLiteral("Balance Due:")) : QString()) + QStringLiteral("</TD>") + crlf;
    out += heading + s.font(3, s.caption(34, QStringLiteral("Applied Amount:"))) + QStringLiteral("</TD>") + crlf;
    // The notes span two columns, so these six headings fill the seven: 5 single cells + 2.
    out += QStringLiteral("<TD  colspan=2 valign=middle align=center>") +
           s.font(3, notes ? s.caption(35, QStringLiteral("Notes:")) : QString()) + QStringLiteral("</TD></TR>") + crlf;
    out += HtmlRuleRow(HtmlRule::C);

    // The documents the payment was applied to.
    const BoundQuery applied = DetailQuery(kind, number, db.dialect());
    // The applied documents are looked up by the payment's number text, not by its key. With no
    // such documents the loop does not run and the headings are followed directly by the closing
    // rule.
    const std::unique_ptr<Recordset> lines = QueryOrThrow(db, applied.sql, applied.binds);
    for (; !lines->eof(); lines->moveNext()) {
        const auto l = [&](const char* column) { return FieldOf(*lines, QString::fromLatin1(column)); };
        // Empty cells stand in for a column that is off; without them the later cells of the row
        // would slide to the left, under the wrong headings.
        if (documents)
            out += QStringLiteral("<TR><TD  align=left>") + s.font(6, HtmlValueText(l("Payment"))) + QStringLiteral("</TD>") + crlf +
                   QStringLiteral("<TD  align=right>") + s.font(6, HtmlValueText(l("InvNomer"))) + QStringLiteral("</TD>") + crlf;
        else
            out += QStringLiteral("<TR><TD ></TD><TD></TD>");
        if (date)
            out += QStringLiteral("<TD  align=center>") + s.font(6, HtmlDateText(l("Date"))) + QStringLiteral("</TD>") + crlf;
        else
            out += QStringLiteral("<TD ></TD>");
        if (balance)
            out += QStringLiteral("<TD  align=right>") + s.font(6, formats.amount(l("BalanceDue"), true)) + QStringLiteral("</TD>") + crlf;
        else
            out += QStringLiteral("<TD ></TD>");
        // PaidAmount is read here from the detail row: the part applied to this document. The
        // PaidAmount further up is that of the whole payment.
        out += QStringLiteral("<TD  align=right>") + s.font(6, formats.amount(l("PaidAmount"), true)) + QStringLiteral("</TD>") + crlf;
        if (notes)
            out += QStringLiteral("<TD colspan=2 align=left>") + s.font(6, HtmlValueText(l("Notes"))) + QStringLiteral("</TD></TR>") + crlf;
        else
            out += QStringLiteral("</TR>");
    }

    // Total, comments and deposit.
    out += HtmlRuleRow(HtmlRule::D);
    out += QStringLiteral("<TR ><TD colspan=3 align=left ><B>") + s.font(4, s.caption(20, QStringLiteral("Comments:"))) +
           QStringLiteral("</B></TD>") + crlf + QStringLiteral("<TD align=right ><B>") +
           s.font(4, s.caption(17, QStringLiteral("Total:"))) + QStringLiteral("</B></TD>") + crlf +
           QStringLiteral("<TD valign=top align=right>") + s.font(4, formats.amount(v("Total"), true)) + QStringLiteral("</TD></TR>");
    // The comments cell opens a row that is left unclosed on purpose: both branches below end it,
    // either with the deposit cells or with a bare closing tag. The cell spans three columns, and
    // the deposit's caption and amount take the next two.
    out += QStringLiteral("<TR><TD colspan=3 rowspan=5 valign=top>") + s.font(5, HtmlValueText(v("Comments"))) +
           QStringLiteral("</TD>") + crlf;
    // The deposit shows while Check3 reads 0 (a text that is no number counts 0).
    if (s.switchNumber(3) == 0)
        out += QStringLiteral("<TD align=right ><B>") + s.font(4, s.caption(19, QStringLiteral("Deposit:"))) +
               QStringLiteral("</B></TD>") + crlf + QStringLiteral("<TD valign=top align=right>") +
               s.font(4, formats.amount(v("Deposit"), true)) + QStringLiteral("</TD></TR>");
    else
        out += QStringLiteral("</TR>");
    out += HtmlTableEnd();
}

} // namespace

QString PaymentsHtml(Connection& db, const QString& kind, const QVector<long>& keys)
{
    // The names are compared with case, and any other kind returns before the database is touched.
    // This is also what keeps the table name in renderPayment to two known values.
    if (kind != QLatin1String("Payment") && kind != QLatin1String("PaymentVen"))
        return QString();
    const HtmlSection s(kind);
    const HtmlNumberFormats formats;
    QString out = HtmlPageStart(AnsiCodePage());
    // Tables follow the order of the keys, and a key listed twice is rendered twice.
    for (const long key : keys)
        renderPayment(db, kind, s, formats, key, out);
    return out + HtmlPageEnd();
}

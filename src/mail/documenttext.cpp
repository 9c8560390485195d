/*
 * Lays out a sales order or invoice as plain text, line by line from top to bottom. DocumentText
 * reads the company, header, party and lines in turn, with the header's customer key and number
 * selecting the last two. Columns are formed by counting characters: what is missing up to a fixed
 * size goes to filler. The small lambdas read a column of the company, header or party as text.
 */
#include "documenttext.h"

#include "documentshtml.h"
#include "htmlpage.h"
#include "core/base/presenter.h"
#include "core/base/values.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"
#include "fixedprint/printoptionsection.h"
#include "printing/renderqueries.h"

#include <algorithm>

namespace {

const QString crlf = QStringLiteral("\r\n");

// 2 x k blanks: each character of difference is made up by two blanks.
QString filler(qsizetype k) { return QString(2 * std::max<qsizetype>(0, k), QLatin1Char(' ')); }

} // namespace

QString DocumentText(Connection& db, long key, const QString& kind, int width)
{
    if (kind != QLatin1String("Order") && kind != QLatin1String("Invoice"))
        return QString();
    const PrintOptionSection section(kind);
    const std::unique_ptr<Recordset> company = QueryOrThrow(db, CompanyQuery(false));
    // The table name is one of two fixed words; only the key comes from the caller, and it is
    // bound.
    const std::unique_ptr<Recordset> header =
        QueryOrThrow(db, QStringLiteral("SELECT * FROM %1 WHERE InvKey = ?").arg(kind == QLatin1String("Order") ? "SOrder" : "Invoice"),
                     {qlonglong(key)});
    if (header->eof()) {
        MsgBox(QStringLiteral("Document is absent!"));
        return QString();
    }
    const auto h = [&](const char* column, bool trimmed = false) {
        return HtmlValueText(FieldOf(*header, QString::fromLatin1(column)), trimmed);
    };
    // Does not test for a company row itself, so each use stands behind hasCompany.
    const auto c = [&](const char* column, bool trimmed = false) {
        return HtmlValueText(FieldOf(*company, QString::fromLatin1(column)), trimmed);
    };
    const bool hasCompany = !company->eof();
    // A line of the company's address with a text at the right: on the next line when the
    // address leaves no room.
    const auto rightOf = [&](const char* address, const QString& text, const QString& value) {
        QString out;
        // Reserves 16 characters for the value. With width 80 and "INVOICE", k is 80 - 7 - 16 =
        // 57. An address of 20 leaves 37 on the same line; one of 60 gives -3, so the text moves
        // to a new line and k returns to 57.
        qsizetype k = width - text.size() - 16;
        if (hasCompany) {
            const QString a = c(address, true);
            out += a;
            k -= a.size();
            if (k < 0) {
                out += crlf;
                k = width - text.size() - 16;
            }
        }
        return out + filler(k) + text + filler(16 - value.size()) + value + crlf;
    };

    QString out;
    if (hasCompany)
        out += c("CompanyName") + crlf;
    out += rightOf("BillingAddress1", TrimBlanks(section.label(6, kind)).toUpper(), h("InvNomer", true));
    if (hasCompany)
        out += c("BillingAddress2") + crlf;
    out += rightOf("BillingAddress3", TrimBlanks(section.label(3, QStringLiteral("Date:"))),
                   TrimBlanks(HtmlDateText(FieldOf(*header, QStringLiteral("Date")))));
    if (hasCompany)
        out += c("BillingAddress4") + crlf + c("Phone1") + crlf;
    // The lower bound of 0 matters for a width under 5, as a negative count must not reach
    // QString.
    out += QString(std::max(0, width - 5), QLatin1Char('_')) + crlf;

    std::unique_ptr<Recordset> party;
    if (!h("Customer").isEmpty())
        party = QueryOrThrow(db, DocumentPartySql(kind), {qlonglong(ToLong(FieldOf(*header, QStringLiteral("Customer"))))});
    const bool hasParty = party && !party->eof();
    const auto p = [&](const QString& column, bool trimmed = false) {
        // Empty without a party, so the account number line below can be printed in either case.
        return hasParty ? HtmlValueText(FieldOf(*party, column), trimmed) : QString();
    };
    if (hasParty) {
        out += QStringLiteral("Customer:          ") + p(QStringLiteral("CompanyName")) + crlf;
        out += QStringLiteral("Bill to: ") + QString(50, QLatin1Char(' ')) + section.label(5, QStringLiteral("Ship to:")) + crlf;
        for (int i = 1; i <= 4; ++i) {
            const QString billing = p(QStringLiteral("BillingAddress%1").arg(i), true);
            // The billing line is counted against 35 characters: one of 20 passes 15 to filler,
            // which gives 30 blanks.
            out += billing + filler(35 - billing.size()) +
                   HtmlValueText(FieldOf(*header, QStringLiteral("ShipTo%1").arg(i)), true) + crlf;
        }
        out += QString(std::max(0, width - 5), QLatin1Char('_')) + crlf;
    }

    const QString terms = h("Terms", true), termsCaption = section.label(4, QStringLiteral("Payment Terms:"));
    out += termsCaption + terms + filler(40 - terms.size() - termsCaption.size()) + QStringLiteral("Account Number:  ") +
           p(QStringLiteral("CustomNomer")) + crlf;
    const QString notes = h("Notes", true), notesCaption = section.label(9, QStringLiteral("Reference:"));
    // Caption and notes share 40 characters. "Reference:" with notes of 20 leaves 10; with notes
    // of 35 the result is -5, and the salesperson goes to a line of its own without indent.
    qsizetype k = 40 - notes.size() - notesCaption.size();
    out += notesCaption + notes;
    if (k < 0) {
        out += crlf;
        k = 0;
    }
    out += filler(k) + section.label(2, QStringLiteral("Salesperson:")) + h("Salesperson", true) + crlf;
    out += QString(std::max(0, width), QLatin1Char('_')) + crlf;
    out += section.label(30, QStringLiteral("Product Code:")) + QStringLiteral(" |          ") +
           section.label(31, QStringLiteral("Description:")) + QStringLiteral("                        | ") +
           section.label(32, QStringLiteral("Tax:")) + QStringLiteral(" | ") + section.label(33, QStringLiteral("Quantity:")) +
           QStringLiteral("  |   ") + section.label(34, QStringLiteral("Price:")) + QStringLiteral("  |  ") +
           section.label(35, QStringLiteral("Extention:")) + crlf;
    out += QString(std::max(0, width), QLatin1Char('_')) + crlf;

    const std::unique_ptr<Recordset> lines = QueryOrThrow(db, DocumentLinesSql(kind), {h("InvNomer")});
    for (; !lines->eof(); lines->moveNext()) {
        const QString code = HtmlValueText(FieldOf(*lines, QStringLiteral("ProductCode")), true);
        // Takes Description and not DescriptionS, so serials do not appear in the text.
        const QString description = HtmlValueText(FieldOf(*lines, QStringLiteral("Description")), true);
        out += code;
        qsizetype k = 14 - code.size();
        // A code of 6 leaves 8, so the description follows on the same line after 16 blanks. A
        // description over 30 characters or a code over 14 moves it to the next line, indented by
        // 10.
        if (description.size() > 30 || k < 0) {
            out += crlf;
            k = 5;
        }
        out += filler(k) + description + crlf;
    }
    return out;
}

/*
 * Builds one HTML page from a list of document keys of a single kind. DocumentsHtml looks up the
 * kind's table and column names, creates one DocumentPage and has it append a table for each key
 * between the page's start and end. render reads the header row first, because the number and the
 * party key found there select the lines and the party. The page object keeps the print-option
 * section, the number formats and a cache of product comments for the whole run. A missing
 * document or a failed query leaves by exception, so the text built so far is dropped.
 */
#include "documentshtml.h"

#include "htmlpage.h"
#include "core/ansicodepage.h"
#include "core/base/values.h"
#include "core/data/connection.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"
#include "core/data/recordsetfields.h"
#include "printing/renderqueries.h"

#include <QHash>

namespace {

const QString crlf = QStringLiteral("\r\n");

// What differs between the kinds in the database, so that render can be written once for all of
// them. The table, key column and paid view are put into the SQL as text and not bound, so they
// must stay fixed names set in kindInfo.
struct KindInfo {
    QString table;
    QString keyColumn;
    QString numberColumn;
    QString partyColumn;
    QString paidView; // none for receipts
    // With receipt it tells the two vendor kinds apart: a purchase order sets vendor alone, a
    // receipt sets both.
    bool vendor = false;
    bool receipt = false;
};

// Decides which kinds are rendered: DocumentsHtmlRenders and DocumentsHtml both ask here. The
// comparison is exact, so "invoice" gives nullopt. A kind added here also needs its queries in
// DocumentLinesSql and DocumentPartySql, which return an empty text for a kind they do not know.
std::optional<KindInfo> kindInfo(const QString& kind)
{
    if (kind == QLatin1String("Order"))
        return KindInfo{"SOrder", "InvKey", "InvNomer", "Customer", "OrderSale", false, false};
    if (kind == QLatin1String("Invoice"))
        return KindInfo{"Invoice", "InvKey", "InvNomer", "Customer", "InvPay", false, false};
    if (kind == QLatin1String("POrder"))
        return KindInfo{"POrder", "POrdKey", "POrdNomer", "Vendor", "POrderPay", true, false};
    // The paid view is empty, so its name must not reach the paid query; render skips that query
    // when receipt is set.
    if (kind == QLatin1String("Receiver"))
        return KindInfo{"Receiver", "ReceiverKey", "ReceiverNomer", "Vendor", "", true, true};
    return std::nullopt;
}

// Column indexes of the lines query, found once.
struct LineColumns {
    // Found by the names the query gives its columns, so each text of DocumentLinesSql has to
    // yield all seven, by alias where the source differs: a receipt's Costs arrives as UnitPrice.
    int code, description, descriptionS, taxable, quantity, price, extension;
    explicit LineColumns(const Recordset& rs)
        : code(FieldIndexByName(&rs, "ProductCode")), description(FieldIndexByName(&rs, "Description")),
          descriptionS(FieldIndexByName(&rs, "DescriptionS")), taxable(FieldIndexByName(&rs, "Taxable")),
          quantity(FieldIndexByName(&rs, "Quantity")), price(FieldIndexByName(&rs, "UnitPrice")),
          extension(FieldIndexByName(&rs, "Extention"))
    {
    }
};

double numberOf(const QVariant& v) { return ToDouble(NzZero(v)); }

class DocumentPage {
public:
    // Holds a reference to the connection, which must outlive the page. The kind's name also
    // selects the print-option section.
    DocumentPage(Connection& db, const QString& kind, const KindInfo& info, DocumentsHtmlForm form)
        : db_(db), kind_(kind), info_(info), form_(form), s_(kind)
    {
    }

    // Appends to out and leaves what is already there, so calls for several keys build up one
    // page.
    void render(long key, QString& out);

private:
    QString caption(int n, const QString& defaultValue) const { return s_.caption(n, defaultValue); }
    // A caption of the totals: empty when its code is hidden, except in the fixed footer.
    QString total(int n, const QString& defaultValue, const QString& code) const
    {
        return fixedFooter() || !s_.isColumnHidden(code) ? caption(n, defaultValue) : QString();
    }
    // The same test as in total, for the value beside the caption; the two must agree or a value
    // would stand without its caption. With "SHIP" hidden, Full gives an empty caption and no
    // value, while FixedFooter prints both.
    bool shows(const QString& code) const { return fixedFooter() || !s_.isColumnHidden(code); }
    bool fixedFooter() const { return form_ == DocumentsHtmlForm::FixedFooter; }
    QString comments(const QString& code);

    Connection& db_;
    QString kind_;
    KindInfo info_;
    DocumentsHtmlForm form_;
    HtmlSection s_;
    HtmlNumberFormats formats_;
    // Comments by product code, kept from one document to the next, so a code that occurs in ten
    // lines costs one query. A code without comments is kept too, as an empty text.
    QHash<QString, QString> productComments_;
};

QString DocumentPage::comments(const QString& code)
{
    if (const auto it = productComments_.constFind(code); it != productComments_.constEnd())
        return *it;
    // Should several products share a code, the order by ProductKey makes the lowest key's
    // comments the ones used.
    const std::unique_ptr<Recordset> rs =
        QueryOrThrow(db_, QStringLiteral("SELECT ProductKey, ProductCode, Comments FROM Product WHERE ProductCode = ? "
                                         "ORDER BY ProductKey"),
                     {code});
    const QString text = rs->eof() ? QString() : HtmlValueText(FieldOf(*rs, QStringLiteral("Comments")));
    productComments_.insert(code, text);
    return text;
}

void DocumentPage::render(long key, QString& out)
{
    const std::unique_ptr<Recordset> company = QueryOrThrow(db_, CompanyQuery(false));
    const std::unique_ptr<Recordset> header =
        QueryOrThrow(db_, QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(info_.table, info_.keyColumn), {qlonglong(key)});
    // Checked before anything of this document is appended and before h reads a column, since h
    // needs a current row.
    if (header->eof())
        ThrowRecordNotFound(kind_, key);
    // Reads a column of the header row by name. Columns such as DateRequired and VendorInv are
    // asked for only under a test of the kind.
    const auto h = [&](const char* column) { return FieldOf(*header, QString::fromLatin1(column)); };
    // The Latin-1 copy of the column name is a temporary that lives until the end of this
    // statement, long enough for h. The number is printed in the title and is also the value bound
    // to the lines query.
    const QString number = HtmlValueText(h(info_.numberColumn.toLatin1().constData()));
    // Groups as (not vendor, or receipt) ? flag : false, so a purchase order counts as not
    // serialized without its Serialized column being read. For the other kinds the flag decides
    // which description the lines show.
    const bool serialized = !info_.vendor || info_.receipt ? ToLong(NzZero(h("Serialized"))) != 0 : false;
    const bool receipt = info_.receipt;

    // Seven widths for seven columns: the cells and spans of the rows below are laid out against
    // that number, such as 3 + 4 in the address rows.
    out += HtmlTableStart({12, 20, 15, 6, 9, 9, 11});

    // Company block with the title, the number and the dates.
    if (!company->eof()) {
        const QString address3 = HtmlCaptionedValue(s_, caption(3, QStringLiteral("Date:")), HtmlDateText(h("Date")));
        QString address4, phone;
        // Caption 26 serves two kinds with different defaults. The line break belongs to the
        // value, so sales documents, which leave address4 empty, get no blank line.
        if (kind_ == QLatin1String("POrder"))
            address4 = HtmlCaptionedValue(s_, caption(26, QStringLiteral("Expected Date:")), HtmlDateText(h("DateRequired"))) + crlf;
        else if (receipt)
            address4 = HtmlCaptionedValue(s_, caption(26, QStringLiteral("Purchase Order #:")), HtmlValueText(h("POrdNomer"))) + crlf;
        if (receipt)
            phone = HtmlCaptionedValue(s_, caption(25, QStringLiteral("Date Received:")), HtmlDateText(h("DateReceived"))) + crlf;
        out += HtmlCompanyBlock(s_, *company, caption(6, kind_), number, address3, address4, phone);
    }

    // The customer or vendor with the ship-to address (a receipt: the vendor's invoice).
    std::unique_ptr<Recordset> party;
    const QVariant partyKey = h(info_.partyColumn.toLatin1().constData());
    // An empty party key runs no query and leaves party null, which is why hasParty tests the
    // pointer before eof.
    if (!HtmlValueText(partyKey).isEmpty())
        party = QueryOrThrow(db_, DocumentPartySql(kind_), {qlonglong(ToLong(partyKey))});
    const bool hasParty = party && !party->eof();
    if (hasParty) {
        const auto p = [&](const char* column) { return FieldOf(*party, QString::fromLatin1(column)); };
        // Only vendor kinds put a caption before the name; a customer's name stands alone.
        const QString name = info_.vendor ? caption(0, QStringLiteral("Vendor: ")) + QLatin1Char(' ') + HtmlValueText(p("CompanyName"))
                                          : HtmlValueText(p("CompanyName"));
        out += QStringLiteral("<TR><TD COLSPAN=3  VALIGN=TOP><B>") + s_.font(2, name) + QStringLiteral("</B></TD>") + crlf;
        // The first address row carries the captions: the billing address on the left, spanning 3
        // columns, and on the right, spanning 4, the ship-to address or a receipt's vendor invoice
        // number.
        out += QStringLiteral("<TR><TD COLSPAN=3  VALIGN=TOP><B>") + s_.font(2, QStringLiteral("Bill to: ")) + QStringLiteral("</B>") +
               s_.font(2, HtmlValueText(p("BillingAddress1"), true)) + QStringLiteral("</TD>") + crlf +
               QStringLiteral("<TD  colspan=4 valign=top align=left><B>") +
               s_.font(2, caption(5, receipt ? QStringLiteral("Vendor Invoice:") : QStringLiteral("Ship to: "))) +
               QStringLiteral("</B>") + s_.font(2, HtmlValueText(receipt ? h("VendorInv") : h("ShipTo1"))) +
               QStringLiteral("</TD></TR>") + crlf;
        for (int i = 2; i <= 4; ++i) {
            out += QStringLiteral("<TR><TD COLSPAN=3  VALIGN=TOP>") +
                   s_.font(2, HtmlValueText(FieldOf(*party, QStringLiteral("BillingAddress%1").arg(i)), true)) +
                   QStringLiteral("</TD>") + crlf;
            if (receipt)
                out += QStringLiteral("</TR>");
            else
                out += QStringLiteral("<TD  colspan=4 valign=top align=left>") +
                       s_.font(2, HtmlValueText(FieldOf(*header, QStringLiteral("ShipTo%1").arg(i)))) +
                       QStringLiteral("</TD></TR>") + crlf;
        }
        out += HtmlRuleRow(HtmlRule::A);
    }

    // Terms rows.
    out += QStringLiteral("<TR><TD COLSPAN=3  VALIGN=TOP><B>") + s_.font(2, caption(4, QStringLiteral("Payment Terms: "))) +
           QStringLiteral("</B>") + s_.font(2, HtmlValueText(h("Terms"), true)) + QStringLiteral("</TD>") + crlf +
           QStringLiteral("<TD  colspan=4 valign=top align=left><B>") + s_.font(2, QStringLiteral("Account Number:    ")) +
           QStringLiteral("</B>") + s_.font(2, hasParty ? HtmlValueText(FieldOf(*party, QStringLiteral("CustomNomer"))) : QString()) +
           QStringLiteral("</TD></TR>") + crlf;
    out += QStringLiteral("<TR><TD COLSPAN=3  VALIGN=TOP><B>") + s_.font(2, caption(9, QStringLiteral("Reference:"))) +
           QStringLiteral("</B>") + s_.font(2, HtmlValueText(h("Notes"), true)) + QStringLiteral("</TD>") + crlf +
           QStringLiteral("<TD  colspan=4 valign=top align=left><B>") + s_.font(2, caption(2, QStringLiteral("Salesperson:"))) +
           QStringLiteral("</B>") + s_.font(2, HtmlValueText(h("Salesperson"))) + QStringLiteral("</TD></TR>") + crlf;
    out += HtmlRuleRow(HtmlRule::B);

    // Column headings: a hidden column keeps its cell.
    const bool codeShown = !s_.isColumnHidden(QStringLiteral("CODE"));
    const bool taxShown = !s_.isColumnHidden(QStringLiteral("Tax"));
    const bool extShown = !s_.isColumnHidden(QStringLiteral("Ext"));
    const QString heading = QStringLiteral("<TD  valign=middle align=center>");
    out += QStringLiteral("<TR>") + heading + s_.font(3, codeShown ? caption(30, QStringLiteral("Product Code:")) : QString()) +
           QStringLiteral("</TD>") + crlf + QStringLiteral("<TD colspan=2 valign=middle align=center>") +
           s_.font(3, caption(31, QStringLiteral("Description:"))) + QStringLiteral("</TD>") + crlf;
    out += heading + s_.font(3, taxShown ? caption(32, QStringLiteral("Tax:")) : QString()) + QStringLiteral("</TD>") + crlf;
    out += heading + s_.font(3, caption(33, QStringLiteral("Quantity:"))) + QStringLiteral("</TD>") + crlf;
    out += heading + s_.font(3, caption(34, QStringLiteral("Price:"))) + QStringLiteral("</TD>") + crlf;
    out += heading + s_.font(3, extShown ? caption(35, QStringLiteral("Extention:")) : QString()) + QStringLiteral("</TD></TR>") + crlf;
    out += HtmlRuleRow(HtmlRule::C);

    // Lines.
    const bool useComments = form_ == DocumentsHtmlForm::Full && s_.isSet(10);
    Recordset lines;
    // Selected by the document's number, not its key. Forward-only is enough because the loop
    // below passes over the lines once.
    if (!lines.open(DocumentLinesSql(kind_), db_, CursorType::ForwardOnly, LockType::ReadOnly, {number}))
        ThrowFirstError(&db_, QStringLiteral("The lines of %1 %2 could not be read.").arg(kind_, number));
    // Made after the open, because the indexes are looked up in the opened result, and before the
    // loop, so that names are not searched again for each line.
    const LineColumns c(lines);
    // The description takes over the place of a hidden code or tax cell. With both shown a row is
    // 1 + 2 + 1 + 3 = 7 columns; with one of them hidden it is 3 + 1 + 3 = 7.
    const QString descriptionCell = codeShown && taxShown ? QStringLiteral("<TD colspan=2 align=left>")
                                                          : QStringLiteral("<TD colspan=3 align=left>");
    // Each piece goes straight onto the page: a row put together first and then appended
    // would copy every text once more.
    const QString codeCell = QStringLiteral("<TR><TD  align=left>"), taxCell = QStringLiteral("<TD  align=center>");
    const QString numberCell = QStringLiteral("<TD  align=right>"), cellEnd = QStringLiteral("</TD>\r\n");
    const QString rowEnd = QStringLiteral("</TD></TR>\r\n");
    for (; !lines.eof(); lines.moveNext()) {
        const QString code = HtmlValueText(lines.value(c.code));
        // A serialized document shows the description that includes the serial.
        QString description = TrimBlanks(HtmlValueText(lines.value(serialized ? c.descriptionS : c.description)));
        if (useComments) {
            const QString productComments = comments(code);
            // Blank comments do not replace the description. The trimmed copy is for the test
            // only; the comments are printed with their blanks.
            if (!TrimBlanks(productComments).isEmpty())
                description = productComments;
        }
        if (codeShown) {
            out += codeCell;
            s_.appendFont(out, 6, code);
            out += cellEnd;
        } else {
            // codeCell also opens the row, so without it the row has to be opened here.
            out += QLatin1String("<TR>");
        }
        out += descriptionCell;
        s_.appendFont(out, 6, description);
        out += cellEnd;
        if (taxShown) {
            out += taxCell;
            s_.appendFont(out, 6, HtmlValueText(lines.value(c.taxable)));
            out += cellEnd;
        }
        out += numberCell;
        s_.appendFont(out, 6, HtmlPlainNumber(lines.value(c.quantity)));
        out += cellEnd;
        out += numberCell;
        s_.appendFont(out, 6, formats_.price(lines.value(c.price)));
        out += cellEnd;
        out += numberCell;
        // Unlike code and tax, a hidden extension keeps its cell, filled with a blank, since no
        // other cell widens to take its place.
        if (extShown)
            s_.appendFont(out, 6, formats_.amount(lines.value(c.extension)));
        else
            out += QLatin1Char(' ');
        out += rowEnd;
    }
    // A recordset no longer open after the loop counts as a failed read, so that a page with only
    // some of its lines is not returned as complete.
    if (!lines.isOpen())
        ThrowFirstError(&db_, QStringLiteral("The lines of %1 %2 could not be read.").arg(kind_, number));

    // Footer.
    out += HtmlRuleRow(HtmlRule::D);
    out += QStringLiteral("<TR ><TD align=left ><B>") + s_.font(4, caption(20, QStringLiteral("Comments:"))) +
           QStringLiteral("</B></TD>") + crlf;
    // A receipt has no discount, so its row ends after the comments caption.
    if (receipt) {
        out += QStringLiteral("</TR>");
    } else {
        const QVariant percent = h("DiscountProc"), discount = h("Discount");
        // A zero discount is normally left out, caption and figure alike; FixedFooter prints it as
        // a number. The percentage and the amount are tested separately, so one can appear without
        // the other.
        const bool hasPercent = fixedFooter() || numberOf(percent) != 0;
        const bool hasDiscount = fixedFooter() || numberOf(discount) != 0;
        out += QStringLiteral("<TD></TD><TD colspan=2 align=right><B>") +
               s_.font(4, hasPercent ? caption(11, QStringLiteral("Discount %:")) : QString()) + QStringLiteral("</B></TD>");
        if (hasPercent)
            out += QStringLiteral("<TD  align=center>") + s_.font(4, HtmlPlainNumber(numberOf(percent))) +
                   QStringLiteral("</TD>");
        out += QStringLiteral("<TD valign=top align=right><B>") +
               s_.font(4, hasDiscount ? caption(12, QStringLiteral("Discount:")) : QString()) + QStringLiteral("</B></TD>");
        if (hasDiscount)
            out += QStringLiteral("<TD valign=top align=right>") + s_.font(4, HtmlPlainNumber(numberOf(discount))) +
                   QStringLiteral("</TD></TR>");
    }
    // The comments cell stands beside the seven rows of totals: subtotal, shipping, two taxes,
    // total, paid and balance. It covers columns 1 and 2, so later rows start at column 3. Adding
    // or removing a total row means changing the rowspan.
    out += QStringLiteral("<TR><TD colspan=2 rowspan=7 valign=top>") + s_.font(5, HtmlValueText(h("Comments"))) +
           QStringLiteral("</TD>") + crlf;
    const QString label = QStringLiteral("<TD valign=top align=right><B>");
    const QString value = QStringLiteral("<TD valign=top align=right>");
    if (receipt) {
        out += QStringLiteral("</TR>");
    } else {
        // Completes the row begun with the comments cell: 2 + 3 empty + caption + value = 7
        // columns. The subtotal has no switch and is printed in each form.
        out += QStringLiteral("<TD></TD><TD></TD><TD></TD>") + label + s_.font(4, caption(13, QStringLiteral("Sub Total:"))) +
               QStringLiteral("</B></TD>") + value + s_.font(4, formats_.amount(h("Subtotal"))) + QStringLiteral("</TD></TR>");
        out += QStringLiteral("<TR><TD></TD><TD></TD><TD></TD>") + label +
               s_.font(4, total(14, QStringLiteral("Shipping:"), QStringLiteral("SHIP"))) + QStringLiteral("</B></TD>");
        if (shows(QStringLiteral("SHIP")))
            out += value + s_.font(4, formats_.amount(h("Shipping"))) + QStringLiteral("</TD></TR>");
        // Prints one tax as a single row: rate caption over 2 columns, rate, amount caption,
        // amount, which with the 2 columns of the comments cell makes 7. One code switches both
        // the rate and the amount.
        const auto taxRows = [&](int rateCaption, const char* rateDefault, int amountCaption, const char* amountDefault,
                                 const char* rate, const char* amount, const QString& code) {
            out += QStringLiteral("<TR><TD colspan=2 valign=top align=right><B>") +
                   s_.font(4, total(rateCaption, QString::fromLatin1(rateDefault), code)) + QStringLiteral("</B></TD>");
            if (shows(code))
                out += QStringLiteral("<TD valign=top align=center>") + s_.font(4, HtmlRateText(h(rate))) + QStringLiteral("</TD>");
            out += QStringLiteral("<TD  valign=top align=right><B>") +
                   s_.font(4, total(amountCaption, QString::fromLatin1(amountDefault), code)) + QStringLiteral("</B></TD>");
            if (shows(code))
                out += QStringLiteral("<TD  valign=top align=right>") + s_.font(4, formats_.amount(h(amount))) +
                       QStringLiteral("</TD></TR>");
        };
        // Caption 32 is the one used for the tax column's heading, so changing it in the section
        // changes both places.
        taxRows(15, "Tax Rate %:", 32, "Tax:", "TaxRate", "Tax", QStringLiteral("TAX1"));
        taxRows(24, "Tax2 Rate %:", 23, "Tax2:", "TaxRate2", "Tax2", QStringLiteral("TAX2"));
    }
    // Outside the receipt test: the total is the one figure that receipts share with the other
    // kinds.
    out += QStringLiteral("<TR><TD></TD><TD></TD><TD></TD><TD  valign=top align=right><B>") +
           s_.font(4, total(17, QStringLiteral("Total:"), QStringLiteral("TOTAL"))) + QStringLiteral("</B></TD>");
    if (shows(QStringLiteral("TOTAL")))
        out += QStringLiteral("<TD  valign=top align=right>") + s_.font(4, formats_.amount(h("Total"))) + QStringLiteral("</TD></TR>");
    if (!receipt) {
        // No row in the paid view (a document that does not count) is paid 0.
        const std::unique_ptr<Recordset> paid =
            QueryOrThrow(db_, QStringLiteral("SELECT Paid FROM %1 WHERE InvKey = ?").arg(info_.paidView), {qlonglong(key)});
        const QVariant paidAmount = paid->eof() ? QVariant() : FieldOf(*paid, QStringLiteral("Paid"));
        const QString row = QStringLiteral("<TR><TD></TD><TD></TD><TD colspan=2 valign=top align=right><B>");
        out += row + s_.font(4, total(19, QStringLiteral("Paid Amount:"), QStringLiteral("PAID"))) + QStringLiteral("</B></TD>");
        if (shows(QStringLiteral("PAID")))
            out += QStringLiteral("<TD  valign=top align=right>") + s_.font(4, formats_.amount(paidAmount, true)) +
                   QStringLiteral("</TD></TR>");
        // The balance is taken from the header's BalanceDue and not worked out here from the total
        // and the paid amount.
        out += row + s_.font(4, total(18, QStringLiteral("Balance Due:"), QStringLiteral("BALANCE"))) + QStringLiteral("</B></TD>");
        if (shows(QStringLiteral("BALANCE")))
            out += QStringLiteral("<TD  valign=top align=right>") + s_.font(4, formats_.amount(h("BalanceDue"))) +
                   QStringLiteral("</TD></TR>");
    }
    out += HtmlTableEnd();
}

} // namespace

bool DocumentsHtmlRenders(const QString& kind) { return kindInfo(kind).has_value(); }

// The aliases bring the kinds to common column names, so render reads them all through one
// LineColumns. Purchase orders select an empty DescriptionS to keep the set complete, and receipts
// give ToDayReceiv as Quantity.
QString DocumentLinesSql(const QString& kind)
{
    if (kind == QLatin1String("Order") || kind == QLatin1String("Invoice"))
        return QStringLiteral("SELECT InvKey, InvDetKey, ProductKey, InvNomer, Serial, ProductCode, Description, DescriptionS, "
                              "Taxable, Quantity, UnitPrice, Extention FROM %1 WHERE InvNomer = ? ORDER BY InvDetKey")
            .arg(kind == QLatin1String("Order") ? QStringLiteral("OrderDetailq") : QStringLiteral("InvoiceDetailq"));
    if (kind == QLatin1String("POrder"))
        return QStringLiteral("SELECT POrdKey AS InvKey, POrdDetKey, ProductKey, POrdNomer, ProductCode, Description, "
                              "'' AS DescriptionS, Taxable, Quantity, UnitPrice, Extention FROM POrderDetail "
                              "WHERE POrdNomer = ? ORDER BY POrdDetKey");
    if (kind == QLatin1String("Receiver"))
        return QStringLiteral("SELECT RecDetKey, ProductCode, Description, DescriptionS, Taxable, ToDayReceiv AS Quantity, "
                              "Costs AS UnitPrice, Extention FROM ReceiverDetailq WHERE ReceiverNomer = ? ORDER BY RecDetKey");
    return {};
}

// VendorNomer is renamed to CustomNomer so that the account number is read in the same way for
// customers and vendors. DocumentText uses this query as well.
QString DocumentPartySql(const QString& kind)
{
    if (kind == QLatin1String("Order") || kind == QLatin1String("Invoice"))
        return QStringLiteral("SELECT CustomNomer, CompanyName, BillingAddress1, BillingAddress2, BillingAddress3, "
                              "BillingAddress4, Phone1 FROM Customer WHERE CustomerKey = ?");
    if (kind == QLatin1String("POrder") || kind == QLatin1String("Receiver"))
        return QStringLiteral("SELECT VendorNomer AS CustomNomer, CompanyName, BillingAddress1, BillingAddress2, "
                              "BillingAddress3, BillingAddress4, Phone1 FROM Vendor WHERE VendorKey = ?");
    return {};
}

QString DocumentsHtml(Connection& db, const QString& kind, const QVector<long>& keys, DocumentsHtmlForm form)
{
    const std::optional<KindInfo> info = kindInfo(kind);
    if (!info)
        return QString();
    // One page object serves all keys, which lets the documents share the comments cache and the
    // section's settings. It refers to db and must not outlive this call's connection.
    DocumentPage page(db, kind, *info, form);
    QString out = HtmlPageStart(AnsiCodePage());
    // Keys are taken as they come: a key given twice is printed twice, and the first key without a
    // document ends the whole page by exception.
    for (const long key : keys)
        page.render(key, out);
    out += HtmlPageEnd(); // not out + ...: that would copy the whole page
    return out;
}

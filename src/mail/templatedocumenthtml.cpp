/*
 * Builds the HTML page of a single sales or purchase document, laid out by a screen template whose
 * numbered items say what is shown and under which caption. The two public functions check the
 * kind, load the template text and hand over to a TemplatePage, which lives for one render call.
 * render loads the header record first, because the parts that follow read it, and then appends
 * company, party, references, lines and footer to one text in that order. The rows are laid out
 * over seven columns, so a cell added or dropped usually needs a matching colspan elsewhere.
 */
#include "templatedocumenthtml.h"

#include "htmlpage.h"
#include "core/ansicodepage.h"
#include "core/base/apperror.h"
#include "core/base/values.h"
#include "core/data/connection.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"
#include "printing/previewload.h"
#include "printing/renderqueries.h"

namespace {

const QString crlf = QStringLiteral("\r\n");

// The template's items: shown or not, and their captions.
class TemplateItems {
public:
    // Parses the template text once; the lookups below then work on the kept lines.
    explicit TemplateItems(const QString& text) : lines_(ParseScreenTemplate(text)) {}
    bool shown(int item) const
    {
        // The caption is thrown away here. An item that has no line in the template counts as
        // hidden.
        QString unused;
        return ScreenTemplateLabel(item, lines_, unused);
    }
    // The caption whether shown or not ("" without a line).
    QString rawCaption(int item) const
    {
        QString caption;
        // The result is ignored on purpose: ScreenTemplateLabel fills in the caption of a hidden
        // line too, and leaves the empty text in place when there is no line.
        ScreenTemplateLabel(item, lines_, caption);
        return caption;
    }
    // The caption of a shown item, else "".
    QString caption(int item) const
    {
        QString caption;
        return ScreenTemplateLabel(item, lines_, caption) ? caption : QString();
    }

private:
    QVector<ScreenTemplateLine> lines_;
};

// Holds what the page parts share: the kind, the key, the template items and the header record.
// The parts are private and rely on render having filled header_ with a row, so a new part must be
// called after that point.
class TemplatePage {
public:
    // Runs no query on the document itself; that waits for render. db is kept as a reference and
    // must outlive the object.
    TemplatePage(Connection& db, const QString& kind, long key, bool purchase, const QString& templateText)
        : db_(db), kind_(kind), key_(key), purchase_(purchase), items_(templateText), s_(kind)
    {
    }
    QString render();

private:
    // Dereferences header_, which is null until render has run its query.
    QVariant h(const QString& column) const { return FieldOf(*header_, column); }
    // A value of a shown item, else "".
    QString valueOf(int item, const QString& text) const { return items_.shown(item) ? text : QString(); }
    // Takes 3 + 1 columns beside a left cell of 3, which fills the seven. The last TD stays open,
    // so the caller must add the closing TD and TR.
    QString dateCells(const QString& caption, const QString& value) const
    {
        return QStringLiteral("<TD  colspan=3 valign=center align=right><B>") + s_.font(2, caption) +
               QStringLiteral("</B></TD><TD  valign=center align=right>") + s_.font(2, value);
    }
    void companyBlock(QString& out, const QString& number);
    void partyBlock(QString& out);
    void referenceRows(QString& out);
    void lines(QString& out);
    void footer(QString& out);

    Connection& db_;
    QString kind_;
    long key_;
    // True for the kinds of TemplatePurchaseHtml. It selects the company query, the vendor in
    // place of the customer, and drops the ship date, the order numbers and the warranty.
    bool purchase_;
    TemplateItems items_;
    HtmlSection s_;
    HtmlNumberFormats formats_;
    // Set by render and left on its first row, from which h reads.
    std::unique_ptr<Recordset> header_;
};

// Without a company row the block is left out and the page goes on. The title, the document number
// and the dates are part of this block, so they go with it.
void TemplatePage::companyBlock(QString& out, const QString& number)
{
    const std::unique_ptr<Recordset> company =
        QueryOrThrow(db_, purchase_ ? QStringLiteral("SELECT * FROM Company") : CompanyQuery(false));
    if (company->eof())
        return;
    const auto c = [&](const char* column) { return HtmlValueText(FieldOf(*company, QString::fromLatin1(column)), true); };
    const QString left = QStringLiteral("<TR><TD COLSPAN=3 NOWRAP VALIGN=TOP>");
    // The title and number cells cover two rows, 3 + 3 + 1 columns, so the BillingAddress1 row
    // below has just its left cell. rawCaption prints the title even when the template hides item
    // 0.
    out += QStringLiteral("<TR><TD COLSPAN=3 NOWRAP VALIGN=TOP><B>") +
           s_.font(2, HtmlValueText(FieldOf(*company, QStringLiteral("CompanyName")))) + QStringLiteral("</B></TD>") + crlf +
           QStringLiteral("<TD rowspan=2 colspan=3 valign=center align=right>") + s_.font(1, items_.rawCaption(0)) +
           QStringLiteral("</TD><TD rowspan=2 valign=center align=right>") + s_.font(1, number) + QStringLiteral("</TD></TR>") + crlf;
    out += left + s_.font(2, c("BillingAddress1")) + QStringLiteral("</TD></TR>") + crlf;
    // The document date ignores the shown flag of item 5, unlike the two dates that follow.
    out += left + s_.font(2, c("BillingAddress2")) + QStringLiteral("</TD>") +
           dateCells(items_.rawCaption(5), HtmlDateText(h(QStringLiteral("Date")))) + QStringLiteral("</TD></TR>") + crlf;
    out += left + s_.font(2, c("BillingAddress3")) + QStringLiteral("</TD>");
    // dateCells leaves its cell open, so this branch closes a cell and the row, while the other
    // has just the row to close.
    if (items_.shown(6))
        out += dateCells(items_.caption(6), HtmlDateText(h(QStringLiteral("DateRequired")))) + QStringLiteral("</TD></TR>") + crlf;
    else
        out += QStringLiteral("</TR>") + crlf;
    out += left + s_.font(2, c("BillingAddress4")) + QStringLiteral("</TD>") + crlf;
    // A purchase document has no ship date row, whatever the template says about item 9.
    if (!purchase_ && items_.shown(9))
        out += dateCells(items_.caption(9), HtmlDateText(h(QStringLiteral("DateShip")))) + QStringLiteral("</TD></TR>") + crlf;
    else
        out += QStringLiteral("</TR>") + crlf;
    // The last left-hand line differs: a purchase shows a fifth address line, a sale the company's
    // phone.
    out += left + s_.font(2, purchase_ ? c("BillingAddress5") : QStringLiteral("Phone:  ") + c("Phone1")) +
           QStringLiteral("</TD>") + crlf + QStringLiteral("</TR>") + HtmlRuleRow(HtmlRule::A);
}

// Writes the party's name with the billing and shipping texts. It returns without markup for a
// customer's payment, for a header without a party key and for a key that has no record, so the
// billing and shipping texts are missing then as well.
void TemplatePage::partyBlock(QString& out)
{
    QString partyColumn = QStringLiteral("Customer");
    QString sql = QStringLiteral("SELECT CustomNomer, CompanyName, BillingAddress1, BillingAddress2, BillingAddress3, "
                                 "BillingAddress4 FROM Customer WHERE CustomerKey = ?");
    if (purchase_) {
        if (kind_ == QLatin1String("Payment"))
            return; // a customer's payment has no vendor
        // For PaymentVen the vendor's key is read from the header's Customer column, yet it is
        // looked up in the Vendor table.
        partyColumn = kind_ == QLatin1String("PaymentVen") ? QStringLiteral("Customer") : QStringLiteral("Vendor");
        sql = QStringLiteral("SELECT VendorNomer AS CustomNomer, CompanyName, BillingAddress1, BillingAddress2, "
                             "BillingAddress3, BillingAddress4 FROM Vendor WHERE VendorKey = ?");
    }
    const QVariant partyKey = h(partyColumn);
    // Tested as text before the conversion to a number, so an empty key ends here and no query is
    // run for it.
    if (HtmlValueText(partyKey).isEmpty())
        return;
    const std::unique_ptr<Recordset> party = QueryOrThrow(db_, sql, {qlonglong(ToLong(partyKey))});
    if (party->eof())
        return;
    const auto trimmed = [&](const QString& column) { return HtmlValueText(h(column), true); };
    // A receipt uses the ship-to area for the vendor's invoice number, and its caption comes from
    // the section instead of template item 3.
    const bool receipt = kind_ == QLatin1String("Receiver");
    const QString shipCaption = receipt ? s_.caption(5, QStringLiteral("Vendor Invoice:")) : items_.caption(3);
    const auto shipTo = [&](int n) {
        if (receipt)
            return n == 1 ? trimmed(QStringLiteral("VendorInv")) : QString();
        return valueOf(3, trimmed(QStringLiteral("ShipTo%1").arg(n)));
    };
    out += QStringLiteral("<TR><TD COLSPAN=3  VALIGN=TOP><B>") + s_.font(2, HtmlValueText(FieldOf(*party, QStringLiteral("CompanyName")))) +
           QStringLiteral("</B></TD>") + crlf + QStringLiteral("<TD  colspan=4 valign=top align=left><B>") +
           s_.font(2, items_.caption(12) + QLatin1Char(' ')) + QStringLiteral("</B>") +
           s_.font(2, valueOf(12, trimmed(QStringLiteral("ShipVia")))) + QStringLiteral("</TD></TR>") + crlf;
    out += QStringLiteral("<TR><TD COLSPAN=3  VALIGN=TOP><B>") +
           s_.font(2, items_.caption(2) + (purchase_ ? QStringLiteral(": ") : QStringLiteral(" "))) + QStringLiteral("</B>") +
           s_.font(2, valueOf(2, trimmed(QStringLiteral("BillAddress1")))) + QStringLiteral("</TD>") + crlf +
           QStringLiteral("<TD  colspan=4 valign=top align=left><B>") + s_.font(2, shipCaption + QStringLiteral(": ")) +
           QStringLiteral("</B>") + s_.font(2, shipTo(1)) + QStringLiteral("</TD></TR>") + crlf;
    for (int n = 2; n <= 5; ++n)
        out += QStringLiteral("<TR><TD COLSPAN=3  VALIGN=TOP>") +
               s_.font(2, valueOf(2, trimmed(QStringLiteral("BillAddress%1").arg(n)))) + QStringLiteral("</TD>") + crlf +
               QStringLiteral("<TD  colspan=4 valign=top align=left>") + s_.font(2, shipTo(n)) + QStringLiteral("</TD></TR>") + crlf;
    out += HtmlRuleRow(HtmlRule::A);
}

void TemplatePage::referenceRows(QString& out)
{
    // Returns a caption and its value, and closes the bold tag that pair opened before calling it.
    // A hidden item gives an empty caption and an empty value, but its cell remains.
    const auto half = [&](int item, const char* column) {
        return s_.font(2, items_.caption(item) + QLatin1Char(' ')) + QStringLiteral("</B>") +
               s_.font(2, valueOf(item, HtmlValueText(h(QString::fromLatin1(column)), true)));
    };
    const auto pair = [&](int a, const char* columnA, int b, const char* columnB) {
        out += QStringLiteral("<TR><TD COLSPAN=3  VALIGN=TOP><B>") + half(a, columnA) + QStringLiteral("</TD>") + crlf +
               QStringLiteral("<TD  colspan=4 valign=top align=left><B>") + half(b, columnB) + QStringLiteral("</TD></TR>") + crlf;
    };
    // Purchases skip this row altogether, so these two header columns are not read for them.
    if (!purchase_)
        pair(7, "POrder", 8, "OrdNomer");
    pair(10, "PaymentTerm", 11, "FOB");
    pair(13, "Notes", 14, "Salesperson");
    out += HtmlRuleRow(HtmlRule::B);
}

// Writes the heading row for each kind, then one table row per detail record. Payments end after
// the headings.
void TemplatePage::lines(QString& out)
{
    // Column headings; a hidden column keeps its cell.
    QString description = items_.caption(27);
    // Serial, location and warranty have no column of their own; their captions join the
    // description heading. If items 27 and 32 are captioned "Item" and "Serial" and both shown, it
    // reads "Item / Serial". The warranty condition must match the one used for the rows below.
    for (const int item : {32, 33, 42})
        if (items_.shown(item) && (item != 42 || !purchase_))
            description += QStringLiteral(" / ") + items_.caption(item);
    const QString heading = QStringLiteral("<TD  valign=middle align=center>");
    out += QStringLiteral("<TR>") + heading + s_.font(3, items_.caption(26)) + QStringLiteral("</TD>") + crlf +
           QStringLiteral("<TD colspan=2 valign=middle align=center>") + s_.font(3, description) + QStringLiteral("</TD>") + crlf;
    // Item 31 stays out of this loop because its cell also ends the row.
    for (const int item : {28, 29, 30})
        out += heading + s_.font(3, items_.caption(item)) + QStringLiteral("</TD>") + crlf;
    out += heading + s_.font(3, items_.caption(31)) + QStringLiteral("</TD></TR>") + crlf + HtmlRuleRow(HtmlRule::C);

    const bool isPayment = kind_ == QLatin1String("Payment") || kind_ == QLatin1String("PaymentVen");
    if (isPayment)
        return;
    // The details are looked up by the document's number from the header, not by key_.
    const QString number = HtmlValueText(h(DocumentNumberColumn(kind_)));
    BoundQuery q = DetailQuery(kind_, number, db_.dialect());
    // Replaces the general query for receipts. The aliases Quantity and UnitPrice give the
    // received quantity and the cost the names that the loop below reads, so they must stay in
    // step with it.
    if (kind_ == QLatin1String("Receiver"))
        q = {QStringLiteral("SELECT ReceiverDetailq.*, ToDayReceiv AS Quantity, Costs AS UnitPrice FROM ReceiverDetailq "
                            "WHERE ReceiverNomer = ? ORDER BY RecDetKey"),
             {number}};
    const std::unique_ptr<Recordset> rs = QueryOrThrow(db_, q.sql, q.binds);
    // The flags are the same for each line, so they are looked up once before the loop.
    const bool code = items_.shown(26), tax = items_.shown(28), quantity = items_.shown(29), price = items_.shown(30),
               amount = items_.shown(31);
    const bool serial = items_.shown(32), location = items_.shown(33), warranty = !purchase_ && items_.shown(42);
    // With code and tax shown a line takes 1 + 2 + 1 + 3 = 7 columns. When one of those two is
    // hidden its cell is dropped and the description widens to 3, which again makes 7.
    const QString descriptionCell = code && tax ? QStringLiteral("<TD colspan=2 align=left>") : QStringLiteral("<TD colspan=3 align=left>");
    for (; !rs->eof(); rs->moveNext()) {
        const auto l = [&](const char* column) { return FieldOf(*rs, QString::fromLatin1(column)); };
        QString text = items_.shown(27) ? HtmlValueText(l("Description")) : QString();
        // The separator is added even if the serial is empty, and the same goes for the location,
        // so the parts keep their places under the joined heading.
        if (serial)
            text += QStringLiteral(" / ") + HtmlValueText(l("Serial"));
        if (location)
            text += QStringLiteral(" / ") + HtmlValueText(l("StorageLoc"));
        const QVariant w = l("Warranty");
        // A line without a warranty date gets no separator, unlike serial and location.
        if (warranty && w.isValid() && !w.isNull())
            text += QStringLiteral(" / ") + HtmlDateText(w);
        // The cell with the code also opens the table row, so the other branch must open it
        // instead.
        if (code)
            out += QStringLiteral("<TR><TD  align=left>") + s_.font(6, HtmlValueText(l("ProductCode"))) + QStringLiteral("</TD>") + crlf;
        else
            out += QStringLiteral("<TR>");
        out += descriptionCell + s_.font(6, text) + QStringLiteral("</TD>") + crlf;
        if (tax)
            out += QStringLiteral("<TD  align=center>") + s_.font(6, HtmlValueText(l("Taxable"))) + QStringLiteral("</TD>") + crlf;
        // Quantity and price keep an empty cell when hidden; the wider description makes up for
        // code or tax, not for these.
        out += QStringLiteral("<TD  align=right>") + s_.font(6, quantity ? HtmlPlainNumber(l("Quantity")) : QString()) +
               QStringLiteral("</TD>") + crlf;
        out += QStringLiteral("<TD  align=right>") + s_.font(6, price ? formats_.price(l("UnitPrice")) : QString()) +
               QStringLiteral("</TD>") + crlf;
        out += QStringLiteral("<TD  align=right>") + (amount ? s_.font(6, formats_.amount(l("Extention"))) : QStringLiteral(" ")) +
               QStringLiteral("</TD></TR>") + crlf;
    }
}

// Writes the discount row, then the comments beside seven rows of amounts. Those rows are written
// even when their items are hidden, with empty texts, because the comments cell counts on their
// number.
void TemplatePage::footer(QString& out)
{
    const auto number = [&](const char* column) { return ToDouble(NzZero(h(QString::fromLatin1(column)))); };
    // Zero stands for no discount here: the percent cell and the amount cell are left out for it.
    const double percent = number("DiscountProc"), discount = number("Discount");
    out += HtmlRuleRow(HtmlRule::D) + QStringLiteral("<TR ><TD align=left ><B>") + s_.font(4, items_.caption(15)) +
           QStringLiteral("</B></TD>") + crlf;
    out += QStringLiteral("<TD></TD><TD colspan=2 align=right><B>") + s_.font(4, percent != 0 ? items_.caption(35) : QString()) +
           QStringLiteral("</B></TD>");
    if (percent != 0)
        out += QStringLiteral("<TD  align=center>") + s_.font(4, HtmlPlainNumber(percent) + QStringLiteral(" %")) + QStringLiteral("</TD>");
    out += QStringLiteral("<TD valign=top align=right><B>") +
           s_.font(4, percent != 0 && discount != 0 ? items_.caption(35) : QString()) + QStringLiteral("</B></TD>");
    if (discount != 0)
        out += QStringLiteral("<TD valign=top align=right>") + s_.font(4, HtmlPlainNumber(discount)) + QStringLiteral("</TD></TR>");
    // rowspan=7 matches the rows that follow: subtotal in this same row, then shipping, two taxes,
    // total, paid and balance. Adding or removing one means changing this number.
    out += QStringLiteral("<TR><TD colspan=2 rowspan=7 valign=top>") + s_.font(5, valueOf(15, HtmlValueText(h(QStringLiteral("Comments"))))) +
           QStringLiteral("</TD>") + crlf;

    // The amount is formatted before valueOf decides, so the header column is read for a hidden
    // item too.
    const auto amountOf = [&](int item, const char* column) { return valueOf(item, formats_.amount(h(QString::fromLatin1(column)))); };
    // Fills the gap between the comments and the amounts: 2 + 3 + 1 + 1 = 7 columns.
    const QString three = QStringLiteral("<TD></TD><TD></TD><TD></TD>");
    out += three + QStringLiteral("<TD valign=top align=right><B>") + s_.font(4, items_.caption(20)) +
           QStringLiteral("</B></TD><TD valign=top align=right>") + s_.font(4, amountOf(20, "Subtotal")) + QStringLiteral("</TD></TR>");
    out += QStringLiteral("<TR>") + three + QStringLiteral("<TD valign=top align=right><B>") + s_.font(4, items_.caption(21)) +
           QStringLiteral("</B></TD><TD valign=top align=right>") + s_.font(4, amountOf(21, "Shipping")) + QStringLiteral("</TD></TR>");
    // The caption over two columns, the rate and an empty cell take up 4 columns, and the amount
    // follows in the fifth. With the 2 of the comments that is 7, so the tax lines up with the
    // other amounts.
    const auto taxRow = [&](int item, const char* rate, const char* tax) {
        out += QStringLiteral("<TR><TD colspan=2 valign=top align=right><B>") + s_.font(4, items_.caption(item)) +
               QStringLiteral("</B></TD><TD valign=top align=center>") +
               s_.font(4, valueOf(item, HtmlRateText(h(QString::fromLatin1(rate))))) +
               QStringLiteral("</TD><TD  valign=top align=right><B>") + s_.font(4, QString()) +
               QStringLiteral("</B></TD><TD  valign=top align=right>") + s_.font(4, amountOf(item, tax)) + QStringLiteral("</TD></TR>");
    };
    taxRow(22, "TaxRate", "Tax");
    taxRow(23, "TaxRate2", "Tax2");
    out += QStringLiteral("<TR>") + three + QStringLiteral("<TD  valign=top align=right><B>") + s_.font(4, items_.caption(24)) +
           QStringLiteral("</B></TD><TD  valign=top align=right>") + s_.font(4, amountOf(24, "Total")) + QStringLiteral("</TD></TR>");

    // Paid, from the kind's paid view; an estimate has none.
    QString paidCaption, paidValue;
    // Stays empty for both payment kinds as well, and then no query is run.
    QString view;
    if (kind_ == QLatin1String("Order"))
        view = QStringLiteral("OrderSale");
    else if (kind_ == QLatin1String("Invoice"))
        view = QStringLiteral("InvPay");
    else if (kind_ == QLatin1String("POrder"))
        view = QStringLiteral("POrderPay");
    else if (kind_ == QLatin1String("Receiver"))
        view = QStringLiteral("ReceivPay");
    if (!view.isEmpty() && items_.shown(19)) {
        // The view name is put into the text because an SQL parameter cannot stand for a table
        // name; it comes from the literals above, and the key is bound. The four views are
        // searched by the same column, InvKey.
        const std::unique_ptr<Recordset> paid =
            QueryOrThrow(db_, QStringLiteral("SELECT Paid FROM %1 WHERE InvKey = ?").arg(view), {qlonglong(key_)});
        // Without a row both texts stay empty, and the paid row below shows neither caption nor
        // amount.
        if (!paid->eof()) {
            paidCaption = items_.caption(19);
            paidValue = formats_.amount(FieldOf(*paid, QStringLiteral("Paid")), true);
        }
    }
    const QString row = QStringLiteral("<TR><TD></TD><TD></TD><TD colspan=2 valign=top align=right><B>");
    // Written even without a paid amount, as the comments cell spans this row too.
    out += row + s_.font(4, paidCaption) + QStringLiteral("</B></TD><TD  valign=top align=right>") + s_.font(4, paidValue) +
           QStringLiteral("</TD></TR>");
    out += row + s_.font(4, items_.caption(25)) + QStringLiteral("</B></TD><TD  valign=top align=right>") +
           s_.font(4, amountOf(25, "BalanceDue")) + QStringLiteral("</TD></TR>");
}

// Loads the header and puts the parts together. It throws when the key has no record, before any
// markup is made.
QString TemplatePage::render()
{
    std::optional<BoundQuery> q;
    // For these three kinds the table is named like the kind itself, so kind_ goes straight into
    // the SQL. The public functions let through just fixed kinds, which must stay so for this to
    // hold.
    if (kind_ == QLatin1String("Receiver") || kind_ == QLatin1String("Payment") || kind_ == QLatin1String("PaymentVen")) {
        const QString keyColumn = kind_ == QLatin1String("Receiver") ? QStringLiteral("ReceiverKey") : QStringLiteral("PaymentKey");
        q = BoundQuery{QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(kind_, keyColumn), {qlonglong(key_)}};
    } else {
        q = PreviewHeaderQuery(kind_, key_);
    }
    header_ = QueryOrThrow(db_, q->sql, q->binds);
    if (header_->eof())
        ThrowRecordNotFound(kind_, key_);
    const QString number = HtmlValueText(h(DocumentNumberColumn(kind_)));

    QString out = HtmlPageStart(AnsiCodePage()) + HtmlTableStart({12, 20, 15, 6, 9, 9, 11});
    // The parts append to out in page order, and each expects to start on a new table row.
    companyBlock(out, number);
    partyBlock(out);
    referenceRows(out);
    lines(out);
    footer(out);
    return out + HtmlTableEnd() + HtmlPageEnd();
}

// Tells a missing template from an empty one: no text throws, while an empty text is passed on to
// the parser.
QString templateText(Connection& db, long templateKey)
{
    const std::optional<QString> text = ReadScreenTemplate(db, templateKey);
    if (!text)
        throw AppError(3021, QStringLiteral("Template %1 was not found.").arg(templateKey));
    return *text;
}

} // namespace

// Returns whether the item is shown and hands back its caption even if it is not. When the item
// has no line, caption is left untouched, so callers should start with an empty text, as
// TemplateItems does.
bool ScreenTemplateLabel(int item, const QVector<ScreenTemplateLine>& lines, QString& caption)
{
    const std::optional<ScreenTemplateLine> line = FirstScreenTemplateLine(lines, item);
    if (!line)
        return false;
    // A line without a caption sets the empty text, so an old value in the caller's variable does
    // not survive.
    caption = line->caption ? NzText(*line->caption).toString() : QString();
    return line->shown;
}

// Sales side. A template key of 0 or less, or a kind outside these three, gives an empty text
// before the database is read. The template is loaded before the page is built, so a missing
// template is reported ahead of a missing document.
QString TemplateDocumentHtml(Connection& db, long templateKey, const QString& kind, long key)
{
    if (templateKey <= 0 ||
        (kind != QLatin1String("Order") && kind != QLatin1String("Invoice") && kind != QLatin1String("Estimate")))
        return QString();
    return TemplatePage(db, kind, key, false, templateText(db, templateKey)).render();
}

// Purchase counterpart, with the same checks and order of loading. The true passed on selects the
// vendor side of the page; Payment comes through here too, although its page has no party block.
QString TemplatePurchaseHtml(Connection& db, long templateKey, const QString& kind, long key)
{
    if (templateKey <= 0 || (kind != QLatin1String("POrder") && kind != QLatin1String("Receiver") &&
                             kind != QLatin1String("Payment") && kind != QLatin1String("PaymentVen")))
        return QString();
    return TemplatePage(db, kind, key, true, templateText(db, templateKey)).render();
}

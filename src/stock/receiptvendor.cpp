/*
 * Reads a vendor's row and works out, without touching the receipt, which header fields choosing
 * that vendor changes. ReadReceiptVendor's result, empty when there is no row, goes into
 * ChooseReceiptVendor, whose returned map holds just the columns to write; a column not in it
 * keeps its value.
 */
#include "receiptvendor.h"

#include "receiptqueries.h"
#include "core/base/values.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"

namespace {

QString text(const QVariant& v) { return NzText(v).toString(); }

// PrintNotesInv is kept as text: a number other than 0 or "True" is set.
bool switchedOn(const QVariant& v)
{
    // Both forms are tested, since a word is not a number and a number is not "True".
    return ToLong(v) != 0 || TrimBlanks(v.toString()).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<ReceiptVendor> ReadReceiptVendor(long key, Connection& db)
{
    auto rs = QueryOrThrow(db, ReceiptVendorChoiceQuery(), {qlonglong(key)});
    if (rs->eof())
        return std::nullopt;
    ReceiptVendor v;
    v.number = text(rs->value(QStringLiteral("VendorNomer")));
    v.companyName = text(rs->value(QStringLiteral("CompanyName")));
    v.salesperson = text(rs->value(QStringLiteral("Salesperson")));
    v.comments = text(rs->value(QStringLiteral("Comments")));
    v.printNotes = switchedOn(rs->value(QStringLiteral("PrintNotesInv")));
    v.hold = ToLong(rs->value(QStringLiteral("Hold"))) != 0;
    return v;
}

ReceiptVendorChange ChooseReceiptVendor(long previous, long chosen, const std::optional<ReceiptVendor>& vendor,
                                        const QVariant& purchaseOrder)
{
    ReceiptVendorChange c;
    c.header.insert(QStringLiteral("Vendor"), qlonglong(chosen));
    if (!vendor) {
        c.shownName = QStringLiteral(" ");
        return c;
    }
    c.holdWarning = vendor->hold;
    c.header.insert(QStringLiteral("Salesperson"), vendor->salesperson);
    if (vendor->printNotes)
        c.header.insert(QStringLiteral("Comments"), vendor->comments);
    c.shownNumber = vendor->number;
    c.shownName = vendor->companyName;
    // Choosing the same vendor again keeps the order link. For another vendor, -1 and an empty
    // number replace it; an order key of 0, -1 or Null leaves nothing to clear.
    if (chosen != previous && ToLong(NzZero(purchaseOrder)) > 0) {
        c.header.insert(QStringLiteral("POrdKey"), -1);
        c.header.insert(QStringLiteral("POrdNomer"), QString());
    }
    return c;
}

/*
 * Copies a stored invoice onto an open document in two parts, the header and the lines. The first
 * query reads the source's header row by key; that row's number then selects the source's lines in
 * the second. PastedHeaderValues compares the header row with the document's present values and
 * returns a list, leaving the writing to its caller. PasteDocumentLines instead writes straight
 * into the line model and uses up the source recordset as it goes.
 */
#include "invoicepaste.h"

#include "core/base/values.h"
#include "core/data/linerecordsetmodel.h"
#include "core/data/recordset.h"

namespace {

bool isEmptyText(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return true;
    // Only text is looked into, so a numeric 0 falls through to false and the paste leaves it
    // alone.
    if (v.typeId() == QMetaType::QString)
        return TrimBlanks(v.toString()).isEmpty();
    return false;
}

// Unlike the Customer test below, -1 counts as a key here: a document with TermPkey -1 keeps it.
bool isNoKey(const QVariant& v) { return v.isNull() || !v.isValid() || ToLong(v) == 0; }

} // namespace

QString PasteSourceQuery()
{
    // The left join still returns the invoice when its customer is missing; the two customer
    // columns are then Null.
    return QStringLiteral("SELECT Invoice.*, Customer.CompanyName AS CustomerCompanyName, "
                          "Customer.CustomNomer AS CustomerNumber FROM Invoice LEFT JOIN Customer "
                          "ON Invoice.Customer = Customer.CustomerKey WHERE Invoice.InvKey = ?");
}

QString PasteSourceLinesQuery()
{
    return QStringLiteral("SELECT * FROM InvoiceDetail WHERE InvNomer = ? ORDER BY InvDetKey");
}

QList<HeaderAssignment> PastedHeaderValues(const std::function<QVariant(const QString&)>& current,
                                           const Recordset& source, bool copyTerms)
{
    QList<HeaderAssignment> out;
    const auto src = [&](const char* field) { return source.value(QString::fromLatin1(field)); };

    // No customer: 0, or -1 and Null as the customer-by-ID check leaves a document.
    const QVariant customer = current(QStringLiteral("Customer"));
    if (customer.isNull() || !customer.isValid() || ToLong(customer) == 0 || ToLong(customer) == -1)
        out.append({QStringLiteral("Customer"), src("Customer")});

    const QString number = NzText(src("InvNomer")).toString();
    const QString orders = NzText(current(QStringLiteral("OrdNomer"))).toString();
    // The source's own InvNomer goes in, not its OrdNomer. A document holding "100" that takes
    // invoice 205 gets "100,205"; an empty one gets "205".
    out.append({QStringLiteral("OrdNomer"), orders.isEmpty() ? number : orders + QLatin1Char(',') + number});

    const auto fillText = [&](const QString& field) {
        if (isEmptyText(current(field)))
            out.append({field, source.value(field)});
    };
    const auto fillKey = [&](const QString& field) {
        if (isNoKey(current(field)))
            out.append({field, source.value(field)});
    };
    for (int i = 1; i <= 5; ++i)
        fillText(QStringLiteral("ShipTo%1").arg(i));
    fillText(QStringLiteral("ShipMethod"));
    if (copyTerms)
        fillKey(QStringLiteral("TermPkey"));
    for (const char* field : {"FOB", "Comments", "Salesperson", "Notes", "KeyCode", "Statement"})
        fillText(QString::fromLatin1(field));
    fillKey(QStringLiteral("TaxCode"));
    fillKey(QStringLiteral("TaxCode2"));
    // These two are written on every paste, even when nothing changes: 5 on the document and Null
    // on the source gives 5, while 5 and 3 give 8.
    for (const char* field : {"Shipping", "Discount"}) {
        const QString name = QString::fromLatin1(field);
        out.append({name, ToDouble(NzZero(current(name))) + ToDouble(NzZero(source.value(name)))});
    }
    return out;
}

// The quantity is not looked at, so a line with a quantity but no item, description or price still
// counts as blank.
bool IsBlankDocumentLine(const LineRecordsetModel& lines, int row)
{
    const Recordset* rs = lines.recordset();
    // The recordset's count: lineCount() lags behind while a bulk change holds the signals.
    if (!rs || row < 0 || row >= rs->recordCount())
        return false;
    const auto text = [&](const char* field) {
        return TrimBlanks(NzText(lines.value(row, rs->fieldIndex(QString::fromLatin1(field)))).toString());
    };
    return text("ProductCode").isEmpty() && text("Description").isEmpty()
           && ToDouble(NzZero(lines.value(row, rs->fieldIndex(QStringLiteral("UnitPrice"))))) == 0;
}

int PasteDocumentLines(LineRecordsetModel& lines, Recordset& source, const QVariant& number, bool copyGroupFlag)
{
    Recordset* rs = lines.recordset();
    if (!rs)
        return 0;
    const auto put = [&](int row, const char* field, const QVariant& value) {
        const int column = rs->fieldIndex(QString::fromLatin1(field));
        // A field the document's lines lack has no column and is skipped.
        if (column >= 0)
            lines.setValue(row, column, value);
    };
    int copied = 0;
    for (; !source.eof(); source.moveNext()) {
        const auto src = [&](const char* field) { return source.value(QString::fromLatin1(field)); };
        // Chosen anew for each source line: a line that took an item, description or price is
        // current but no longer blank, so the next one is appended.
        int row = lines.currentLine();
        if (row < 0 || !IsBlankDocumentLine(lines, row))
            row = lines.appendLine();
        if (row < 0)
            break;
        put(row, "ProductCode", NzText(src("ProductCode")).toString());
        put(row, "Description", NzText(src("Description")).toString());
        put(row, "Taxable", src("Taxable"));
        put(row, "Quantity", ToDouble(NzZero(src("Quantity"))));
        put(row, "UnitPrice", ToDouble(NzZero(src("UnitPrice"))));
        for (const char* field : {"ProductKey", "Serial", "Warehouse", "VendorK", "ItemType", "Warranty"})
            put(row, field, src(field));
        if (copyGroupFlag)
            put(row, "PrintItemsGroup", src("PrintItemsGroup"));
        // Lines are read back by InvNomer, so the document's number, not the source's, makes the
        // line its own.
        put(row, "InvNomer", number);
        // The grid's names of the location and the vendor (joined columns, not stored) come with
        // the next load.
        lines.moveTo(row);
        ++copied;
    }
    return copied;
}

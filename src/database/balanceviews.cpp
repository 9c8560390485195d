// Customer and vendor balances: a party's documents and payments that count, summed per
// party (see MakeSumView for the form each engine gets).
#include "viewregistry.h"
#include "viewtemplate.h"

namespace {
// Customer totals count invoices (TxnType 0) of status 0 or empty; vendor totals receipts
// and adjustments of status below 2, an empty status not. Customer payments count status 0
// or empty, vendor payments below 2 or empty.
const QString customerInvoiceCounts =
    QStringLiteral("Invoice.TxnType=0 AND (Invoice.Status=0 OR Invoice.Status IS NULL)");
const QString customerPaymentCounts = QStringLiteral("(Payment.Status=0 OR Payment.Status IS NULL)");
const QString vendorReceiptCounts = QStringLiteral("Receiver.Status < 2");
const QString vendorPaymentCounts = QStringLiteral("(PaymentVen.Status < 2 OR PaymentVen.Status IS NULL)");

struct Party {
    QString table;     // Customer / Vendor
    QString typeTable; // CustomerType / VendorType
    QString keyColumn; // the key presented as CustomerKey
    DetailSum total;
    DetailSum paid;
};

Party customer()
{
    return {"Customer", "CustomerType", "Customer.CustomerKey",
            {"PartyTotal", "Invoice.Total", "Invoice", "Customer", "Customer.CustomerKey", customerInvoiceCounts},
            {"PartyPaid", "Payment.PaidAmount", "Payment", "Customer", "Customer.CustomerKey", customerPaymentCounts}};
}

Party vendor()
{
    return {"Vendor", "VendorType", "Vendor.VendorKey AS CustomerKey",
            {"PartyTotal", "Receiver.Total", "Receiver", "Vendor", "Vendor.VendorKey", vendorReceiptCounts},
            {"PartyPaid", "PaymentVen.PaidAmount", "PaymentVen", "Customer", "Vendor.VendorKey", vendorPaymentCounts}};
}

// The leading columns of every balance view; `withPaid` adds the payments and the balance.
QString leadColumns(const Party& p, bool withPaid)
{
    QString cols = QStringLiteral("%2, %1.FullName, %1.CompanyName, %1.Phone1, {PartyTotal} AS Sum_Total")
                       .arg(p.table, p.keyColumn);
    if (withPaid)
        cols += ", {PartyPaid} AS Sum_PaidAmount, (coalesce({PartyTotal},0)-coalesce({PartyPaid},0)) AS BalanceDue";
    return cols;
}

QString contactColumns(const Party& p)
{
    return QStringLiteral(", %1.FirstName, %1.LastName, %1.Fax, %1.Contact, %1.BillingCity, %1.BillingState, "
                          "%1.BillingCountry, ci(case %1.Hold when 0 then 'No' else 'Yes' end) AS InActive, "
                          "%1.CreditLimit, %1.JobStartDate, %1.JobProjectedEndDate, %1.JobEndDate")
        .arg(p.table);
}

// The full form: the party's own columns; `extra` are the columns other readers need.
QString fullColumns(const Party& p, const QString& typeColumn, const QString& extra)
{
    return leadColumns(p, true)
        + QStringLiteral(", %1.KeyCode, %1.BillingAddress1, %1.BillingAddress2, %1.BillingAddress3, %1.BillingAddress4, "
                         "%1.Email, %1.%2, %1.PaymentTerm, Users.UserName, %1.DateEdit, %1.Web, %3")
              .arg(p.table, typeColumn, extra);
}

QString withUsers(const Party& p)
{
    return QStringLiteral("%1 LEFT JOIN Users ON %1.UserKey = Users.UserKey").arg(p.table);
}

// "<Party>Balance" from its columns and joins, and the short forms "<Party>Balance0" to "3".
void addParty(QHash<QString, ViewText>& out, const Party& p, const QString& columns, const QString& from)
{
    const QString typed = QStringLiteral("%1 LEFT JOIN %2 ON %1.CustomerType = %2.PKey").arg(p.table, p.typeTable);
    const QString typeName = QStringLiteral(", %1.FullName AS KeyCode, %2.Email").arg(p.typeTable, p.table);
    const QString name = p.table + "Balance";
    const QVector<DetailSum> both = {p.total, p.paid};
    const QVector<DetailSum> total = {p.total};
    const struct {
        QString suffix, columns, from;
        QVector<DetailSum> sums;
    } views[] = {
        {"", columns, from, both},
        {"0", leadColumns(p, true) + typeName, typed, both},
        {"1", leadColumns(p, true) + typeName + contactColumns(p), typed, both},
        {"2", leadColumns(p, false) + typeName + contactColumns(p), typed, total},
        {"3", leadColumns(p, false) + typeName, typed, total},
    };
    for (const auto& v : views)
        out.insert(name + v.suffix, MakeSumView(name + v.suffix, v.columns, v.from, QString(), v.sums));
}
} // namespace

QHash<QString, ViewText> BalanceViewTexts()
{
    QHash<QString, ViewText> out;
    auto add = [&out](const QString& name, const QString& select) { out.insert(name, MakeViewText(name, select)); };

    add("CustomerTotal", "SELECT Customer.CustomerKey, Customer.CompanyName, Sum(Invoice.Total) AS Sum_Total "
                         "FROM Customer INNER JOIN Invoice ON Invoice.Customer = Customer.CustomerKey WHERE "
                         + customerInvoiceCounts + " GROUP BY Customer.CustomerKey, Customer.CompanyName");
    // A customer without payments has a row with an empty sum; one whose payments all have
    // another status has none.
    add("CustomerPaid", "SELECT Customer.CustomerKey, Customer.CompanyName, Sum(Payment.PaidAmount) AS Sum_PaidAmount "
                        "FROM Customer LEFT JOIN Payment ON Customer.CustomerKey = Payment.Customer WHERE "
                        + customerPaymentCounts + " GROUP BY Customer.CustomerKey, Customer.CompanyName");
    add("VendorTotal", "SELECT Vendor.VendorKey, Vendor.CompanyName, Sum(Receiver.Total) AS Sum_Total "
                       "FROM Vendor INNER JOIN Receiver ON Vendor.VendorKey = Receiver.Vendor WHERE "
                       + vendorReceiptCounts + " GROUP BY Vendor.VendorKey, Vendor.CompanyName");
    add("VendorPaid", "SELECT Vendor.VendorKey, Vendor.CompanyName, Sum(PaymentVen.PaidAmount) AS Sum_PaidAmount "
                      "FROM Vendor LEFT JOIN PaymentVen ON PaymentVen.Customer = Vendor.VendorKey WHERE "
                      + vendorPaymentCounts + " GROUP BY Vendor.VendorKey, Vendor.CompanyName");

    // The full forms end with the party's number as CustomNomer (and for customers the
    // customer type as Type), which the statements and the customers report read.
    const Party c = customer();
    addParty(out, c, fullColumns(c, "CustomerType", "Customer.CustomNomer, CustomerType.FullName AS Type"),
             withUsers(c) + " LEFT JOIN CustomerType ON Customer.CustomerType = CustomerType.PKey");
    const Party v = vendor();
    addParty(out, v, fullColumns(v, "Type", "Vendor.VendorNomer AS CustomNomer"), withUsers(v));
    return out;
}

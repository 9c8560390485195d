/*
 * Builds a print job's title from the kind's display name and the documents' names or numbers.
 */
#include "printjobname.h"

#include <QHash>

namespace {

QString kindName(QString kind)
{
    static const QHash<QString, QString> names = {
        {"Invoice", "Invoice"},
        {"SaleReceipt", "Sales Receipt"},
        {"Order", "Sales Order"},
        {"Estimate", "Estimate"},
        {"WorkOrder", "Work Order"},
        {"Transfer", "Transfer"},
        {"Receiver", "Receipt"},
        {"POrder", "Purchase Order"},
        {"Adjustment", "Adjustment"},
        {"Payment", "Payment"},
        {"PaymentVen", "Payment to Vendor"},
        {"Customer", "Customer Statement"},
        {"Vendor", "Vendor Statement"},
        {"Product", "Item Labels"},
        {"CustomerLabel", "Customer Labels"},
        {"VendorLabel", "Vendor Labels"},
    };
    // The exact kind is tried before the trailing "m" is cut, so a listed kind that ended in "m"
    // would keep its own name. "WorkOrderm" becomes "Work Order"; an unlisted kind comes back
    // whole, its "m" included.
    if (const auto it = names.constFind(kind); it != names.constEnd())
        return *it;
    if (kind.endsWith(QLatin1Char('m')))
        if (const auto it = names.constFind(kind.chopped(1)); it != names.constEnd())
            return *it;
    return kind;
}

} // namespace

QString PrintJobName(const QString& kind, const QStringList& names)
{
    QString out = kindName(kind.trimmed());
    QStringList given;
    // Blank names are dropped before counting: "", "0000012" and "0000013" give "0000012 and 1
    // more". Repeated names count each time.
    for (const QString& n : names)
        if (!n.trimmed().isEmpty())
            given << n.trimmed();
    if (given.isEmpty())
        return out;
    out += QLatin1Char(' ') + given.first();
    if (given.size() > 1)
        out += QStringLiteral(" and %1 more").arg(given.size() - 1);
    return out;
}

/*
 * Looks up default print and screen texts through two replaceable functions, and writes a kind's
 * default as a Template row when no active one is found. The per-kind functions pass a fixed kind
 * name to printOf or screenOf, which give empty text while no source is installed, so
 * SetDefaultTemplateSource has to run before a lookup can yield anything. Storing checks the kind,
 * then its print text, then the existing rows, and inserts last.
 */
#include "defaulttemplates.h"

#include "core/data/connection.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"

#include <QHash>

namespace {
// The one shared source, built on first use, so it can be installed even while other static
// objects are still being initialised.
DefaultTemplateSource& source()
{
    static DefaultTemplateSource s;
    return s;
}

QString printOf(const QString& kind)
{
    // An unset std::function must not be called: it would throw std::bad_function_call.
    return source().print ? source().print(kind) : QString();
}

QString screenOf(const QString& kind)
{
    return source().screen ? source().screen(kind) : QString();
}
} // namespace

void SetDefaultTemplateSource(DefaultTemplateSource s)
{
    source() = std::move(s);
}

bool HasDefaultTemplate(const QString& kind)
{
    // The print text alone decides; a kind with only a screen text counts as having no default.
    return !printOf(kind).isEmpty();
}

QString DefaultTemplatePrintInvoice() { return printOf("Invoice"); }
QString DefaultTemplatePrintSaleReceipt() { return printOf("SaleReceipt"); }
QString DefaultTemplatePrintOrder() { return printOf("Order"); }
QString DefaultTemplatePrintEstimate() { return printOf("Estimate"); }
QString DefaultTemplatePrintPOrder() { return printOf("POrder"); }
QString DefaultTemplatePrintReceiver() { return printOf("Receiver"); }
QString DefaultTemplatePrintPayment() { return printOf("Payment"); }
QString DefaultTemplatePrintPaymentVen() { return printOf("PaymentVen"); }
QString DefaultTemplatePrintTransfer() { return printOf("Transfer"); }
QString DefaultTemplatePrintWorkOrder() { return printOf("WorkOrder"); }
QString DefaultTemplatePrintProduct() { return printOf("Product"); }
QString DefaultTemplatePrintCustomer() { return printOf("Customer"); }
QString DefaultTemplatePrintVendor() { return printOf("Vendor"); }

QString DefaultTemplateScreenInvoice() { return screenOf("Invoice"); }
QString DefaultTemplateScreenSaleReceipt() { return screenOf("SaleReceipt"); }
QString DefaultTemplateScreenOrder() { return screenOf("Order"); }
QString DefaultTemplateScreenEstimate() { return screenOf("Estimate"); }
QString DefaultTemplateScreenPOrder() { return screenOf("POrder"); }
QString DefaultTemplateScreenReceiver() { return screenOf("Receiver"); }
QString DefaultTemplateScreenPayment() { return screenOf("Payment"); }
QString DefaultTemplateScreenPaymentVen() { return screenOf("PaymentVen"); }
QString DefaultTemplateScreenTransfer() { return screenOf("Transfer"); }
QString DefaultTemplateScreenWorkOrder() { return screenOf("WorkOrder"); }

QString ActiveTemplatesQuery(const QString& kind, QVariantList* binds)
{
    if (kind == QLatin1String("Invoice")) {
        // This query has both form names written in and no placeholder, so values left in binds
        // from an earlier use must go. Asking for "SaleReceipt" takes the other branch and lists
        // that kind alone.
        binds->clear();
        return QStringLiteral("select PKey,TemplateName from Template where Inactive=0 and "
                              "(FormName='Invoice' or FormName='SaleReceipt') Order by TemplateName");
    }
    *binds = {kind};
    return QStringLiteral("select PKey,TemplateName from Template where Inactive=0 and FormName=? Order by TemplateName");
}

void StoreDefaultTemplateIfNone(const QString& kind, Connection& db)
{
    // Also serves as the list of kinds that can be stored: a kind not spelt exactly as a key here
    // returns without an error.
    static const QHash<QString, QString> names{
        {"Invoice", "Invoice Template"},          {"Order", "Sales Order Template"},
        {"SaleReceipt", "Sales Receipt Template"}, {"Estimate", "Estimate Template"},
        {"POrder", "POrder Template"},            {"Receiver", "Receiving Template"},
        {"Payment", "Customer Payment Template"}, {"PaymentVen", "Vendor Payment Template"},
        {"Transfer", "Transfer Template"},        {"WorkOrder", "Work Order Template"},
        {"Product", "Item Label Template"},       {"Customer", "Customer Label Template"},
        {"Vendor", "Vendor Label Template"},
    };
    const auto name = names.constFind(kind);
    if (name == names.constEnd())
        return;
    // Checked before the database is touched, so without an installed source no query is run.
    const QString print = printOf(kind);
    if (print.isEmpty())
        return;
    QVariantList binds;
    // For "Invoice" the query covers sales receipts too, so one active "SaleReceipt" template is
    // enough to keep the invoice default from being stored.
    if (!QueryOrThrow(db, ActiveTemplatesQuery(kind, &binds), binds)->eof())
        return;
    // Label templates have no screen part.
    const bool label = kind == QLatin1String("Product") || kind == QLatin1String("Customer") || kind == QLatin1String("Vendor");
    // For a label the screen value is a null string and screenOf is not asked. A refused insert is
    // raised to the caller rather than ignored.
    if (!db.execute("insert into Template (FormName,TemplateName,TemplatePrint,TemplateScreen) values (?,?,?,?)",
                    {kind, *name, print, label ? QString() : screenOf(kind)}))
        ThrowFirstError(&db, "Template not saved");
}

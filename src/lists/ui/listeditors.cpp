/*
 * Turns a list's kind name and a row key into an OpenRequest, or into nullopt when the kind has no
 * such window. No window is opened here. The two editor functions look the name up in a table and
 * start from the shared helper, which settles the key and the empty party; the balance and output
 * functions build their requests from scratch. Names are matched exactly, case included, so a new
 * kind has to be added to each function that should know it.
 */
#include "listeditors.h"

#include "core/base/values.h"
#include "core/data/recordset.h"
#include "lists/documentlist.h"

namespace {

OpenRequest request(OpenerKind kind, long key, bool isNew)
{
    OpenRequest r;
    r.kind = kind;
    r.isNew = isNew;
    // A new record gets -1 whatever row the list stands on: key 57 with isNew true becomes -1,
    // with isNew false it stays 57.
    r.key = isNew ? -1 : key;
    r.presets.insert(QString::fromLatin1(Preset::Party), -1);
    return r;
}

} // namespace

std::optional<OpenRequest> MasterEditorRequest(const QString& regim, long key, bool isNew, long itemType)
{
    static const struct {
        const char* regim;
        OpenerKind kind;
    } editors[] = {
        {"Customer", OpenerKind::Customer},     {"Vendor", OpenerKind::Vendor},
        {"Product", OpenerKind::Item},          {"Warehouse", OpenerKind::Location},
        {"PaymentTerms", OpenerKind::PaymentTerms}, {"Comments", OpenerKind::Comments},
        {"CustomerType", OpenerKind::CustomerType}, {"JobType", OpenerKind::JobType},
        {"VendorType", OpenerKind::VendorType}, {"CustomerTax", OpenerKind::TaxCode},
        {"ShipVia", OpenerKind::ShipMethod},    {"PaymentMethod", OpenerKind::PaymentMethod},
    };
    for (const auto& e : editors) {
        if (regim != QLatin1String(e.regim))
            continue;
        // The own location is the company's: its record is the company window's.
        if (e.kind == OpenerKind::Location && !isNew && key == 1)
            return request(OpenerKind::Company, key, false);
        OpenRequest r = request(e.kind, key, isNew);
        if (e.kind == OpenerKind::Item) {
            // The item editor is told its kind as well. An item type below 1, such as the default
            // -1, adds no ItemType preset at all.
            r.presets.insert(QString::fromLatin1(Preset::DocumentKind), QStringLiteral("Product"));
            if (itemType >= 1)
                r.presets.insert(QString::fromLatin1(Preset::ItemType), qlonglong(itemType));
        }
        return r;
    }
    return std::nullopt;
}

std::optional<OpenRequest> DocumentEditorRequest(const QString& regim, long key, const QString& number, bool isNew,
                                                 bool manufacture)
{
    static const struct {
        const char* regim;
        OpenerKind kind;
    } editors[] = {
        {"Invoice", OpenerKind::Invoice},   {"SaleReceipt", OpenerKind::SaleReceipt},
        {"Order", OpenerKind::SalesOrder},  {"Estimate", OpenerKind::Estimate},
        {"Receiver", OpenerKind::Receiver}, {"WorkOrder", OpenerKind::WorkOrder},
        {"Transfer", OpenerKind::Transfer},
    };
    for (const auto& e : editors) {
        if (regim != QLatin1String(e.regim))
            continue;
        OpenRequest r = request(e.kind, key, isNew);
        r.presets.insert(QString::fromLatin1(Preset::DocumentKind), regim);
        // The number argument counts for receipts alone. A new one gets the mark instead, since
        // the number passed in is that of an existing row.
        if (e.kind == OpenerKind::Receiver)
            r.presets.insert(QString::fromLatin1(Preset::Number), isNew ? QString::fromLatin1(NewReceiptMark) : number);
        // The flag is preset even when false; the other kinds ignore the argument.
        if (e.kind == OpenerKind::WorkOrder || e.kind == OpenerKind::Transfer)
            r.presets.insert(QString::fromLatin1(Preset::Manufacture), manufacture);
        return r;
    }
    return std::nullopt;
}

std::optional<OpenRequest> MasterBalanceRequest(const QString& regim, const Recordset& rs)
{
    // This local hides the helper of the same name, so a balance request carries no Party preset.
    OpenRequest request;
    request.kind = OpenerKind::BalanceBox;
    // The key is read by position: the list's query must return it as its first column.
    request.key = ToLong(rs.value(0));
    QString mode;
    if (regim == QLatin1String("Product") || regim == QLatin1String("ProductW")) {
        mode = QStringLiteral("Product");
        // Each pair is a label's name and its text. Three texts are read from the row by field
        // name, so the query must supply On_Hand, FullName and CompanyName.
        const std::pair<const char*, QString> labels[] = {
            {"lblBalance", QStringLiteral("On Hand")},
            {"lBalance", VariantText(NzZero(rs.value(QStringLiteral("On_Hand"))))},
            {"LblNomer", QStringLiteral("Product Code")},
            {"lNomer", VariantText(rs.value(QStringLiteral("FullName")))},
            {"lName", VariantText(rs.value(QStringLiteral("CompanyName")))},
            {"lblPayment", QStringLiteral("Last Receiver")},
            {"lblPhone", QStringLiteral("Last POrder")},
        };
        for (const auto& [label, text] : labels)
            request.presets.insert(QString::fromLatin1(label), text);
    } else if (regim == QLatin1String("Customer")) {
        mode = QStringLiteral("Customer");
    } else if (regim == QLatin1String("Vendor")) {
        mode = QStringLiteral("PaymentVen");
    } else {
        return std::nullopt;
    }
    request.presets.insert(QString::fromLatin1(Preset::DocumentKind), mode);
    if (request.key <= 0)
        return std::nullopt;
    return request;
}

std::optional<OpenRequest> DocumentBalanceRequest(Connection& db, const QString& regim, long documentKey)
{
    const DocumentBalance balance = DocumentBalanceOf(db, regim, documentKey);
    // Both are needed: the mode says what the box shows, the party whose balance it is. The
    // request's key is then the party's, not the document's.
    if (balance.mode.isEmpty() || balance.party <= 0)
        return std::nullopt;
    OpenRequest request;
    request.kind = OpenerKind::BalanceBox;
    request.key = balance.party;
    request.presets.insert(QString::fromLatin1(Preset::DocumentKind), balance.mode);
    return request;
}

std::optional<OpenRequest> DocumentOutputRequest(const QString& regim, long key, bool print)
{
    OpenRequest request;
    if (regim == QLatin1String("Invoice") || regim == QLatin1String("Order")) {
        // Invoices and orders share one opener kind, so the preset has to tell them apart;
        // receipts have a kind of their own.
        request.kind = OpenerKind::SalesDocumentOutput;
        request.presets.insert(QString::fromLatin1(Preset::DocumentKind), regim);
    } else if (regim == QLatin1String("Receiver")) {
        request.kind = OpenerKind::ReceiptOutput;
    } else {
        return std::nullopt;
    }
    request.key = key;
    request.presets.insert(QString::fromLatin1(Preset::Print), print);
    return request;
}

#include "listeditors.h"

namespace {

OpenRequest request(OpenerKind kind, long key, bool isNew)
{
    OpenRequest r;
    r.kind = kind;
    r.isNew = isNew;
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
        if (e.kind == OpenerKind::Receiver)
            r.presets.insert(QString::fromLatin1(Preset::Number), isNew ? QString::fromLatin1(NewReceiptMark) : number);
        if (e.kind == OpenerKind::WorkOrder || e.kind == OpenerKind::Transfer)
            r.presets.insert(QString::fromLatin1(Preset::Manufacture), manufacture);
        return r;
    }
    return std::nullopt;
}

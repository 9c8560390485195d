#include "columnrules.h"

GridColumn ListColumn::gridColumn() const
{
    return {field, caption, format, (rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter};
}

bool ColumnRule::matches(const QString& field) const
{
    if (isNot.contains(field))
        return false;
    for (const QString& c : contains)
        if (field.contains(c, Qt::CaseSensitive))
            return true;
    if (is.contains(field))
        return true;
    const QString trimmed = field.trimmed();
    return isTrimmed.contains(trimmed);
}

ListColumn ApplyColumnRules(const QString& field, const QVector<ColumnRule>& rules)
{
    ListColumn c;
    c.field = field;
    c.caption = field;
    for (const ColumnRule& r : rules) {
        if (!r.matches(field))
            continue;
        const ColumnEffect& e = r.effect;
        if (e.caption)
            c.caption = *e.caption;
        if (e.widthTwips)
            c.widthTwips = *e.widthTwips;
        if (e.visible)
            c.visible = *e.visible;
        if (e.rightAligned)
            c.rightAligned = *e.rightAligned;
        if (e.format)
            c.format = *e.format;
    }
    return c;
}

QVector<ListColumn> ApplyColumnRules(const QStringList& fields, const QVector<ColumnRule>& rules)
{
    QVector<ListColumn> out;
    out.reserve(fields.size());
    for (const QString& f : fields)
        out.append(ApplyColumnRules(f, rules));
    return out;
}

namespace {

ColumnEffect look(std::optional<int> width, std::optional<QString> caption = std::nullopt,
                  std::optional<bool> visible = std::nullopt, std::optional<bool> right = std::nullopt,
                  std::optional<QString> format = std::nullopt)
{
    return {std::move(caption), width, visible, right, std::move(format)};
}

ColumnRule contains(QStringList texts, ColumnEffect e) { return {std::move(texts), {}, {}, {}, std::move(e)}; }
ColumnRule is(QStringList names, ColumnEffect e) { return {{}, std::move(names), {}, {}, std::move(e)}; }

} // namespace

QVector<ColumnRule> MasterListColumnRules(const QString& regim, const QString& priceFormat,
                                          const QString& amountFormat)
{
    const bool items = regim == QLatin1String("Product");
    const bool customers = regim == QLatin1String("Customer");
    const bool vendors = regim == QLatin1String("Vendor");
    const auto none = std::nullopt;

    QVector<ColumnRule> r;
    r << ColumnRule{{"Key"}, {}, {}, {"KeyCode"}, look(200, QString("Key"), false)};
    r << contains({"Nomer"}, items ? look(2000, QString("Item")) : look(1100, regim + " #"));
    r << contains({"Name", "Descrip"}, look(2000, QString("Description")));
    if (customers || vendors)
        r << is({"CompanyName"}, look(2000, QString("Company Name")));
    if (regim == QLatin1String("Warehouse"))
        r << contains({"FullName"}, look(7500, QString("Location")));
    else if (vendors)
        r << contains({"FullName"}, look(1800, QString("Vendor")));
    else if (customers)
        r << contains({"FullName"}, look(1800, QString("Customer")));
    else if (items)
        r << contains({"FullName"}, look(1800, QString("Item")));
    else
        r << contains({"FullName"}, look(7500));
    r << contains({"Phon"}, look(1200, QString("Phone"), false));
    r << contains({"Addres"}, look(2000, QString("Address")));
    r << contains({"PaymentTerm"}, look(4000, QString("Payment Term")));
    r << contains({"PaymentMethod"}, look(4000, QString("Payment Method")));
    r << contains({"PaymentType"}, look(4000, QString("Payment Type")));
    r << is({"Comments"}, look(6000, QString("Customer message")));
    r << is({"ShippingMethod"}, look(4000, QString("Shipping method")));
    r << contains({"Balan"}, look(1000, none, none, true, amountFormat));
    r << contains({"Price", "Cost"}, look(1000, none, none, true, priceFormat));
    r << is({"ListPrice"}, look(none, QString("Vend.Price")));
    r << ColumnRule{{"Sum"}, {"On_Hand"}, {}, {}, look(1000, none, none, true, QString("#0.####"))};
    r << ColumnRule{{"KeyCode"}, {}, {"Department"}, {}, look(1400, QString(items ? "Category" : "Type"))};
    r << contains({"Total"}, look(1000, QString("Total"), none, true, amountFormat));
    r << contains({"Paid"}, look(1000, QString("Paid"), none, true, amountFormat));
    r << contains({"Balan"}, look(none, QString("Balance")));
    r << contains({"Receiv"}, look(none, QString("Received")));
    r << contains({"Quant"}, look(none, QString("Sold"), none, true));
    r << is({"Sum_Paid"}, look(none, QString("Sum buying")));
    r << is({"Sum_Sale"}, look(none, none, none, none, amountFormat));
    r << is({"TaxInv"}, look(none, none, false));
    r << is({"TaxCode"}, look(1000, QString("Tax Code")));
    r << is({"CustomerType"}, look(2000, QString("Customer Type")));
    r << is({"JobType"}, look(2000, QString("Job Type")));
    r << is({"Active"}, look(600, QString("Active"), false));
    r << is({"Allocated"}, look(1000, none, none, true));
    r << contains({"IType"}, look(1000, QString("Type")));
    r << contains({"ProdType", "PrintItemsGroup", "ListID", "Email"}, look(none, none, false));
    return r;
}

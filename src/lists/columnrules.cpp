/*
 * Turns field names into grid columns by running each name through an ordered table of rules.
 * ApplyColumnRules starts from the name itself and the defaults, asks ColumnRule::matches about
 * every rule, and copies just the properties that the rule's ColumnEffect holds.
 * MasterListColumnRules builds such a table with Look, Contains and Is; several of its rules
 * correct earlier, broader ones, so moving a line can change captions, widths or formats.
 */
#include "columnrules.h"

GridColumn ListColumn::gridColumn() const
{
    // Width and visibility have no place here, so a caller must take them from the ListColumn
    // itself.
    return {field, caption, format, (rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter};
}

bool ColumnRule::matches(const QString& field) const
{
    // The exclusion comes first and beats the other three lists; it compares the whole name,
    // blanks included.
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
        // Each test asks whether a value is present, not what it is: false or an empty string
        // still overrides.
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

ColumnEffect Look(std::optional<int> width, std::optional<QString> caption, std::optional<bool> visible,
                  std::optional<bool> right, std::optional<QString> format)
{
    // The members go in ColumnEffect's order, caption before width, unlike the parameters.
    return {std::move(caption), width, visible, right, std::move(format)};
}

ColumnRule Contains(QStringList texts, ColumnEffect effect) { return {std::move(texts), {}, {}, {}, std::move(effect)}; }
ColumnRule Is(QStringList names, ColumnEffect effect) { return {{}, std::move(names), {}, {}, std::move(effect)}; }

QVector<ColumnRule> MasterListColumnRules(const QString& regim, const QString& priceFormat,
                                          const QString& amountFormat)
{
    const bool items = regim == QLatin1String("Product");
    const bool customers = regim == QLatin1String("Customer");
    const bool vendors = regim == QLatin1String("Vendor");
    const auto none = std::nullopt;

    QVector<ColumnRule> r;
    // KeyCode contains "Key" too; the exclusion keeps it visible, as no later rule sets visible
    // back to true.
    r << ColumnRule{{"Key"}, {}, {}, {"KeyCode"}, Look(200, QString("Key"), false)};
    r << Contains({"Nomer"}, items ? Look(2000, QString("Item")) : Look(1100, regim + " #"));
    // This also catches CompanyName and FullName, so their own rules must come after it.
    r << Contains({"Name", "Descrip"}, Look(2000, QString("Description")));
    if (customers || vendors)
        r << Is({"CompanyName"}, Look(2000, QString("Company Name")));
    if (regim == QLatin1String("Warehouse"))
        r << Contains({"FullName"}, Look(7500, QString("Location")));
    else if (vendors)
        r << Contains({"FullName"}, Look(1800, QString("Vendor")));
    else if (customers)
        r << Contains({"FullName"}, Look(1800, QString("Customer")));
    else if (items)
        r << Contains({"FullName"}, Look(1800, QString("Item")));
    else
        r << Contains({"FullName"}, Look(7500));
    r << Contains({"Phon"}, Look(1200, QString("Phone"), false));
    r << Contains({"Addres"}, Look(2000, QString("Address")));
    r << Contains({"PaymentTerm"}, Look(4000, QString("Payment Term")));
    r << Contains({"PaymentMethod"}, Look(4000, QString("Payment Method")));
    r << Contains({"PaymentType"}, Look(4000, QString("Payment Type")));
    r << Is({"Comments"}, Look(6000, QString("Customer message")));
    r << Is({"ShippingMethod"}, Look(4000, QString("Shipping method")));
    r << Contains({"Balan"}, Look(1000, none, none, true, amountFormat));
    r << Contains({"Price", "Cost"}, Look(1000, none, none, true, priceFormat));
    r << Is({"ListPrice"}, Look(none, QString("Vend.Price")));
    // Sum_Paid and Sum_Sale start here with up to four decimals; the "Paid" and Sum_Sale rules
    // below replace that with amountFormat.
    r << ColumnRule{{"Sum"}, {"On_Hand"}, {}, {}, Look(1000, none, none, true, QString("#0.####"))};
    r << ColumnRule{{"KeyCode"}, {}, {"Department"}, {}, Look(1400, QString(items ? "Category" : "Type"))};
    r << Contains({"Total"}, Look(1000, QString("Total"), none, true, amountFormat));
    r << Contains({"Paid"}, Look(1000, QString("Paid"), none, true, amountFormat));
    // Repeats "Balan" for the caption after "Total": TotalBalance is first captioned "Total", then
    // "Balance".
    r << Contains({"Balan"}, Look(none, QString("Balance")));
    r << Contains({"Receiv"}, Look(none, QString("Received")));
    r << Contains({"Quant"}, Look(none, QString("Sold"), none, true));
    // Must follow the "Paid" rule, which captions this field "Paid"; its width, alignment and
    // format stay.
    r << Is({"Sum_Paid"}, Look(none, QString("Sum buying")));
    r << Is({"Sum_Sale"}, Look(none, none, none, none, amountFormat));
    r << Is({"TaxInv"}, Look(none, none, false));
    r << Is({"TaxCode"}, Look(1000, QString("Tax Code")));
    r << Is({"CustomerType"}, Look(2000, QString("Customer Type")));
    r << Is({"JobType"}, Look(2000, QString("Job Type")));
    r << Is({"Active"}, Look(600, QString("Active"), false));
    r << Is({"Allocated"}, Look(1000, none, none, true));
    r << Contains({"IType"}, Look(1000, QString("Type")));
    r << Contains({"ProdType", "PrintItemsGroup", "ListID", "Email"}, Look(none, none, false));
    return r;
}

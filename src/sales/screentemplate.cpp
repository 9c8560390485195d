/*
 * Converts between the stored text of a screen template and its items, and works out from two
 * fixed tables what each document kind offers. Reading splits the text into lines that are already
 * range checked, so callers can use their item numbers as array indexes. Writing goes the other
 * way and consults the catalogue to hide what a kind does not offer. The catalogue is built in two
 * passes, a column shared by related kinds and then the exceptions of the single kind. The
 * database is touched only to fetch the text of one template row.
 */
#include "screentemplate.h"

#include "core/base/filenumber.h"
#include "core/base/values.h"
#include "core/data/connection.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"

#include <QHash>
#include <QStringList>

namespace {

// Reading and writing share this separator. A text broken by LF alone is not split: it counts as
// one line, of which at most the first item is read.
const QString Separator = QStringLiteral("\r\n");

// The catalogue in seven columns: Invoice and SaleReceipt, Order and Estimate, WorkOrder,
// Transfer, Receiver, POrder, Payment and PaymentVen; nullptr where the column offers nothing.
constexpr int Columns = 7;
using CatalogueRow = std::array<const char*, Columns>;
// The position of a row is its item number, the same number stored in saved templates, so rows
// must not be reordered or removed. A row left out at the end would still compile and read as
// nullptr, that is, not offered.
const std::array<CatalogueRow, ScreenTemplateItemCount> kOffered{{
    {"Invoice", "Sales Order", "Work Order", "Transfer Order", "Item Receipt", "Purchase Order", "Payment"},
    {"Customer", "Customer", "Inventory Assembly", nullptr, "Vendor", "Vendor", "Customer"},
    {"Bill to", "Bill to", "Description", "Person", "Payment Terms", "Bill to", "Payment Method"},
    {"Ship to", "Ship to", "Quantity", nullptr, "Vendor Invoice", "Ship to", nullptr},
    {"Invoice #", "Order #", "Order #", "Order #", "Item Receipt No.", "POrder No", "Number"},
    {"Date", "Date", "Date", "Date", "Date", "Date", "Date"},
    {"Date Req.", "Due Date", "Price", nullptr, "Date Received", "Expected Date", "Date Paid"},
    {"POrder No.", "POrder No.", "Amount", nullptr, "POrder No.", nullptr, nullptr},
    {"Sales Order No.", "Sales Order No.", "Serial", nullptr, "Reference", nullptr, "Reference"},
    {"Ship Date", "Ship Date", "Customer:Job", nullptr, "Sales person", nullptr, nullptr},
    {"Payment Terms", "Payment Terms", "Assembly Location", "Destin. Location", nullptr, "Payment Terms", nullptr},
    {"FOB", "FOB", nullptr, "Date Req.", nullptr, "FOB", nullptr},
    {"Ship Via", "Ship Via", nullptr, nullptr, nullptr, "Ship Via", nullptr},
    {"Reference", "Reference", "Reference", "Reference", nullptr, "Reference", nullptr},
    {"Sales person", "Sales person", nullptr, nullptr, nullptr, "Sales person", nullptr},
    {"Comments", "Comments", "Comments", "Comments", "Comments", "Comments", "Comments"},
    {"Group", "Group", "Group", "Group", "Group", "Group", "Group"},
    {"Location", "Location", "Item Location", "Source Location", "Location", "Location", nullptr},
    {"Note", "Note", "Note", "Memo", "Note", "Note", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"Subtotal", "Subtotal", "Total", "Total", "Subtotal", "Subtotal", "Applied total"},
    {"Shipping", "Shipping", nullptr, nullptr, "Shipping", "Shipping", "Deposit"},
    {"Tax", "Tax", nullptr, nullptr, "Tax", "Tax", nullptr},
    {"Tax2", "Tax2", nullptr, nullptr, nullptr, "Tax2", nullptr},
    {"Total", "Total", nullptr, nullptr, "Total", "Total", "Paid Amount"},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"Item", "Item", "Item", "Item", "Item", "Item", "Document"},
    {"Description", "Description", "Description", "Description", "Description", "Description", "No"},
    {"Tax", "Tax", "Tax", "Tax", "Tax", "Tax", "Date"},
    {"Quantity", "Quantity", "Quantity", "Quantity", "Quantity", "Quantity", "Balance Due"},
    {"Price", "Price", "Price", "Price", "Price", "Price", "Paid Amount"},
    {"Amount", "Amount", "Amount", "Amount", "Amount", "Amount", "Notes"},
    {"Serial", "Serial", "Serial", "Serial", "Serial", "Serial", nullptr},
    {"Location", "Location", "Location", "Location", "Location", "Location", nullptr},
    {"Vendor", "Vendor", "Vendor", nullptr, "Customer:Job", "Customer:Job", nullptr},
    {"Discount", "Discount", nullptr, nullptr, "Discount", "Discount", nullptr},
    {"Calculate Tax", "Calculate Tax", nullptr, nullptr, "Calculate Tax", "Calculate Tax", nullptr},
    {"Calculate Tax 2", "Calculate Tax 2", nullptr, nullptr, nullptr, "Calculate Tax 2", nullptr},
    {"Tax Shipping", "Tax Shipping", nullptr, nullptr, "Tax Shipping", "Tax Shipping", nullptr},
    {"Tax Shipping 2", "Tax Shipping 2", nullptr, nullptr, nullptr, "Tax Shipping 2", nullptr},
    {"Calculate Price as Amount / Quantity", "Calculate Price as Amount / Quantity", nullptr, nullptr, nullptr,
     "Calculate Price as Amount / Quantity", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr, "Received", nullptr},
    {"Warranty", nullptr, nullptr, nullptr, "Warranty", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, "Costs", nullptr, nullptr},
}};

// Where the second kind of a column differs, and the captions named but never offered.
struct Difference {
    const char* kind;
    int item;
    // False keeps the item unavailable and only replaces its design caption.
    bool offered;
    const char* caption;
};
// Applied after the column, so an entry here wins over kOffered. The item is used as an index
// without a check and must stay within 0 to 43.
const Difference kDifferences[] = {
    {"SaleReceipt", 0, true, "Receipt"},    {"SaleReceipt", 4, true, "Receipt #"},
    {"Estimate", 0, true, "Estimate"},      {"PaymentVen", 1, true, "Vendor"},
    {"PaymentVen", 21, true, "Credit"},
    {"Invoice", 19, false, "Paid Amount"},  {"SaleReceipt", 19, false, "Paid Amount"},
    {"Order", 19, false, "Paid Amount"},    {"Estimate", 19, false, "Paid Amount"},
    {"Receiver", 19, false, "Paid"},        {"POrder", 19, false, "Paid Amount"},
    {"Invoice", 25, false, "Balance Due"},  {"SaleReceipt", 25, false, "Balance Due"},
    {"Order", 25, false, "Balance Due"},    {"Estimate", 25, false, "Balance Due"},
    {"Receiver", 25, false, "Balance Due"}, {"POrder", 25, false, "Balance Due"},
};

const char* const DesignCaption = "Check1";

} // namespace

QVector<ScreenTemplateLine> ParseScreenTemplate(const QString& text)
{
    QVector<ScreenTemplateLine> out;
    for (const QString& line : text.split(Separator)) {
        // The two leading fields with their comma already take 13 characters, so nothing valid is
        // lost here; the empty piece after the last CR LF is dropped too.
        if (line.size() <= 10)
            continue;
        // Each comma separates, also one inside a caption: "scrHead,check,3,1,Ship, to" gives six
        // fields and the caption "Ship".
        const QStringList f = line.split(QLatin1Char(','));
        if (f.size() < 2 || f[0] != QLatin1String("scrHead") || f[1] != QLatin1String("check"))
            continue;
        if (f.size() < 4)
            continue;
        const long item = FileWholeNumber(f[2]).value_or(0); // no number: item 0
        // Checked while still a long, before the narrowing to int, so that a large number cannot
        // wrap into the valid range.
        if (item < 0 || item >= ScreenTemplateItemCount)
            continue;
        ScreenTemplateLine l;
        l.item = int(item);
        l.state = f[3];
        // An exact comparison: "1 " or "01" counts as hidden, while state keeps what was written.
        l.shown = f[3] == QLatin1String("1");
        // No caption and an empty caption differ: "scrHead,check,5,1" leaves caption unset,
        // "scrHead,check,5,1," sets it to empty. Blanks around other text are kept.
        if (f.size() >= 5)
            l.caption = TrimBlanks(f[4]).isEmpty() ? QString() : f[4];
        out.append(l);
    }
    return out;
}

// With lines "5,1" and then "5,0" for item 5 this returns the shown one, whereas applying all
// lines in order ends with the item hidden.
std::optional<ScreenTemplateLine> FirstScreenTemplateLine(const QVector<ScreenTemplateLine>& lines, int item)
{
    for (const ScreenTemplateLine& l : lines)
        if (l.item == item)
            return l;
    return std::nullopt;
}

QString ScreenTemplateText(const ScreenTemplateItems& items, const QString& kind)
{
    // An empty kind and an unknown kind both leave no catalogue, and then each item keeps its own
    // state. "Product", "Customer" and "Vendor" do have one, which offers nothing, so all their
    // items are written hidden.
    const std::optional<ScreenCatalogue> catalogue = kind.isEmpty() ? std::nullopt : ScreenTemplateCatalogue(kind);
    QString text;
    for (int i = 0; i < ScreenTemplateItemCount; ++i) {
        const ScreenTemplateItem& item = items[size_t(i)];
        const bool shown = item.shown && (!catalogue || (*catalogue)[size_t(i)].offered);
        // The caption is joined on after the arg calls, so a "%1" inside it stays as typed. It is
        // written for hidden items too, and without a check for commas.
        text += QStringLiteral("scrHead,check,%1,%2,").arg(i).arg(shown ? 1 : 0) + item.caption + Separator;
    }
    return text;
}

std::optional<ScreenCatalogue> ScreenTemplateCatalogue(const QString& kind)
{
    // The value is a column of kOffered; -1 marks a known kind without items, which gets a full
    // catalogue of unoffered entries instead of none.
    static const QHash<QString, int> columns{{"Invoice", 0},  {"SaleReceipt", 0}, {"Order", 1},    {"Estimate", 1},
                                             {"WorkOrder", 2}, {"Transfer", 3},    {"Receiver", 4}, {"POrder", 5},
                                             {"Payment", 6},   {"PaymentVen", 6},  {"Product", -1}, {"Customer", -1},
                                             {"Vendor", -1}};
    const auto column = columns.constFind(kind);
    if (column == columns.constEnd())
        return std::nullopt;
    ScreenCatalogue out;
    for (int i = 0; i < ScreenTemplateItemCount; ++i) {
        // The sign is tested first because -1 must never reach the array index.
        const char* caption = *column < 0 ? nullptr : kOffered[size_t(i)][size_t(*column)];
        out[size_t(i)] = caption ? ScreenCatalogueEntry{true, QString::fromUtf8(caption)}
                                 : ScreenCatalogueEntry{false, QString::fromLatin1(DesignCaption)};
    }
    // For "SaleReceipt", item 0 first takes "Invoice" from column 0 and becomes "Receipt" here;
    // items without an entry keep the column's caption.
    for (const Difference& d : kDifferences)
        if (kind == QLatin1String(d.kind))
            out[size_t(d.item)] = {d.offered, QString::fromUtf8(d.caption)};
    return out;
}

std::optional<QString> ReadScreenTemplate(Connection& db, long templateKey)
{
    // Keys of 0 and below return without a query.
    if (templateKey <= 0)
        return std::nullopt;
    auto rs = QueryOrThrow(db, QStringLiteral("Select TemplateScreen from Template Where PKey=?"),
                           {qlonglong(templateKey)});
    if (rs->eof())
        return std::nullopt;
    // A stored Null becomes an empty text, so callers can tell a row without a template text from
    // a row that is not there.
    return NzText(rs->value(0)).toString();
}

/*
 * Describes the lookup lists as data, so that one check and one write serve them all. LookupLists
 * builds the definitions once, and the two finders return entries of that same list.
 * CheckLookupSave takes a definition and the typed input and returns either a message or the name
 * and full name to store; WriteLookupColumns then puts those into the current row. Whether a list
 * has parents, as byFullName tells, decides which column is compared and which columns are
 * written.
 */
#include "lookuplists.h"

#include "core/base/apperror.h"
#include "core/data/dberrors.h"
#include "core/data/dialect.h"
#include "core/data/recordset.h"

namespace {

// Builds one definition from plain Latin-1 texts. The last two arguments are left out for a list
// without parents; its chain then stays at Chain::Warehouse, which CheckLookupSave does not use,
// as it follows a chain only for a row under a parent.
LookupListDef def(LookupList list, const char* window, const char* caption, const char* table, const char* column,
                  const char* mainCaption, const char* mainBox, const char* emptyText, const char* emptyTitle,
                  const char* duplicateText, const char* duplicateTitle, LookupParents parents = LookupParents::None,
                  Chain chain = Chain::Warehouse)
{
    LookupListDef d;
    d.list = list;
    d.window = QString::fromLatin1(window);
    d.caption = QString::fromLatin1(caption);
    d.table = QString::fromLatin1(table);
    d.column = QString::fromLatin1(column);
    d.mainCaption = QString::fromLatin1(mainCaption);
    d.mainBox = QString::fromLatin1(mainBox);
    d.emptyText = QString::fromLatin1(emptyText);
    d.emptyTitle = QString::fromLatin1(emptyTitle);
    // The two lines of a duplicate message: a line break in the box.
    d.duplicateText = QString::fromLatin1(duplicateText).replace(QLatin1Char('|'), QLatin1Char('\n'));
    d.duplicateTitle = QString::fromLatin1(duplicateTitle);
    d.parents = parents;
    // The caption follows from the kind of parents, so a new kind other than Locations would read
    // "Subtype of" unless it gets a case here.
    d.parentCaption = parents == LookupParents::Locations ? QStringLiteral("Sublocation of")
                      : parents != LookupParents::None    ? QStringLiteral("Subtype of")
                                                          : QString();
    d.chain = chain;
    return d;
}

} // namespace

// The list is built on the first call and stays unchanged, so references and pointers to its
// entries remain valid while the program runs.
const QList<LookupListDef>& LookupLists()
{
    using P = LookupParents;
    // The entries must stand in the order of the LookupList enumeration, because LookupListOf uses
    // the enumerator as an index. An entry added or moved in one place only would give a window
    // another list's table and messages. The "|" in a duplicate text marks where def puts the line
    // break.
    static const QList<LookupListDef> lists = {
        def(LookupList::Location, "frmWarehouse", "Location", "Warehouse", "WarehouseName", "Name", "Text1_0",
            "Please enter name", "Warehouse", "This name is already in use.| Please use another name.", "Warehouse",
            P::Locations, Chain::Warehouse),
        def(LookupList::PaymentTerms, "frmPaymentTerms", "Payment Terms", "PaymentTerms", "PaymentTerm",
            "Payment Terms", "Text1_0", "Please enter name", "Payment Terms",
            "This  name is already in use.| Please use another name.", "Payment Terms"),
        def(LookupList::Comments, "frmComments", "Comments", "Comments", "Comments", "Comments", "Text1",
            "Please enter text", "Comments", "This  text is already in use.| Please use another text.", "Comments"),
        def(LookupList::SalesTaxCode, "frmSalesTaxCode", "Sales Tax Code", "SalesTaxCode", "TaxCode", "Sales Tax Code",
            "Text1", "Please enter Tax Code", "Tax Code", "This  code is already in use.| Please use another text.",
            "Tax Code"),
        def(LookupList::JobType, "frmJobType", "Job Type", "JobType", "JobType", "Job Type", "Text1",
            "Please enter text", "Job Type", "This  type is already in use.| Please use another text.", "Job Type",
            P::TypesWithAddNew, Chain::JobType),
        def(LookupList::PaymentMethod, "frmPaymentMethod", "Payment Method", "PaymentMethod", "PaymentMethod",
            "Payment Method ", "Text1", "Please enter text", "Payment Method",
            "This  Payment Method is already in use.| Please use another text.", "Payment Method"),
        def(LookupList::VendorType, "frmVendorType", "Vendor Type", "VendorType", "VendorType", "Vendor Type", "Text1",
            "Please enter text", "Vendor Type", "This  type is already in use.| Please use another text.",
            "Vendor Type", P::Types, Chain::VendorType),
        def(LookupList::ShipMethod, "frmShipVia", "Ship Via", "ShipMethod", "ShippingMethod", "Shipping Method ",
            "Text1", "Please enter text", "Ship Via",
            "This  Shipping Method is already in use.| Please use another text.", "Shipping Method"),
        def(LookupList::CustomerType, "frmCustomerType", "Customer Type", "CustomerType", "CustomerType",
            "Customer Type", "Text1", "Please enter text", "Customer Type",
            "This  type is already in use.| Please use another text.", "Customer Type", P::Types,
            Chain::CustomerType),
    };
    return lists;
}

// Each enumerator needs an entry in LookupLists, as the index is not checked here.
const LookupListDef& LookupListOf(LookupList list) { return LookupLists().at(int(list)); }

// The name must match exactly, letter case included, and the result can be nullptr, so test it
// before use. The pointer refers to the shared list and must not be deleted.
const LookupListDef* LookupListByWindow(const QString& window)
{
    for (const LookupListDef& d : LookupLists())
        if (d.window == window)
            return &d;
    return nullptr;
}

// Stops at the first problem, in the order empty text, parent loop, duplicate. The name is filled
// in even for a refused save, so callers must go by ok() and not by whether name has text.
LookupSaveCheck CheckLookupSave(Connection& db, const LookupListDef& d, const LookupSaveInput& in)
{
    LookupSaveCheck check;
    check.name = in.text.trimmed();
    if (check.name.isEmpty()) {
        check.message = d.emptyText;
        check.title = d.emptyTitle;
        return check;
    }
    // For a list without parents a parentKey in the input has no effect.
    const bool underParent = d.byFullName() && in.parentKey > 0;
    // A new row has no key yet and so nothing can lie under it; the chain is followed only for a
    // stored row.
    if (underParent && in.key > 0 && ChainReaches(db, d.chain, in.parentKey, in.key)) {
        check.message = d.list == LookupList::Location
                            ? QStringLiteral("A location cannot be a sublocation of itself or of one of its own "
                                             "sublocations.")
                            : QStringLiteral("A type cannot be a subtype of itself or of one of its own subtypes.");
        check.title = d.emptyTitle;
        return check;
    }
    // Parent "Main:Shelf" and text " A1 " give "Main:Shelf:A1"; without a parent the full name is
    // just "A1". The parent's name is taken from the input, not read again from the table.
    check.fullName = underParent ? in.parentFullName + QLatin1Char(':') + check.name : check.name;
    // With parents the full name is what must be unique, so "Retail:Small" and "Wholesale:Small"
    // may both exist.
    const QString column = d.byFullName() ? QStringLiteral("FullName") : d.column;
    const QString value = d.byFullName() ? check.fullName : check.name;
    // The row's own key is left out, so saving it unchanged is no duplicate. The table and column
    // names come from the fixed definitions, while the key and the text are bound in the order of
    // their placeholders.
    auto rs = QueryOrThrow(db,
                           QStringLiteral("select PKey from %1 where PKey<>? and %2")
                               .arg(d.table, db.dialect().textEquals(column)),
                           {qlonglong(in.key), value});
    if (!rs->eof()) {
        check.message = d.duplicateText;
        check.title = d.duplicateTitle;
    }
    return check;
}

// Only sets values in the current row: the caller positions the recordset before this and sends
// the update after it. The check must have passed, since nothing is tested again here. Rows under
// this one are not touched, so their FullName keeps the old parent name after a rename.
void WriteLookupColumns(Recordset& rs, const LookupListDef& d, const LookupSaveCheck& check, long parentKey)
{
    rs.setValue(d.column, check.name);
    // The other lists end here, with the main column alone set.
    if (!d.byFullName())
        return;
    rs.setValue(QStringLiteral("FullName"), check.fullName);
    // Takes the same parentKey that was given to the check; a different one would leave Parent and
    // FullName telling of different parents.
    rs.setValue(QStringLiteral("Parent"), parentKey > 0 ? QString::number(parentKey) : QStringLiteral("0"));
}

const QList<QString>& PaymentTypeNames()
{
    static const QList<QString> names = {QStringLiteral("Cash"),     QStringLiteral("Check"),
                                         QStringLiteral("American Express"), QStringLiteral("Discover"),
                                         QStringLiteral("Master Card"), QStringLiteral("Visa"),
                                         QStringLiteral("Other")};
    return names;
}

// DiscountPct appears twice, once for each option, so a field name alone does not identify a box;
// the field together with dateDriven does. Both boxes stand for the same column of the row.
const QList<TermBox>& PaymentTermBoxes()
{
    static const QList<TermBox> boxes = {
        {QStringLiteral("Net due in"), QStringLiteral("StdDueDays"), QStringLiteral("days"), false},
        {QStringLiteral("Discount percantage is"), QStringLiteral("DiscountPct"), QStringLiteral("%"), false},
        {QStringLiteral("Discount if paid within"), QStringLiteral("StdDiscountDays"), QStringLiteral("days"), false},
        {QStringLiteral("Net due before the"), QStringLiteral("DayOfMonthDue"), QStringLiteral("th day of month"), true},
        {QStringLiteral("Due the next month if issued within"), QStringLiteral("DueNextMonthDays"),
         QStringLiteral("days of due date"), true},
        {QStringLiteral("Discount percantage is"), QStringLiteral("DiscountPct"), QStringLiteral("%"), true},
        {QStringLiteral("Discount if paid before the"), QStringLiteral("DiscountDayOfMonth"),
         QStringLiteral("th day of month"), true},
    };
    return boxes;
}

/*
 * Fills combos and lists from database rows and answers the clicks on them. Most fills run the
 * query first and only then replace the entries, each of which carries its row's key as item data;
 * many put an "add new" entry and a separator line on top. The click routines depend on that
 * layout: entry 0 opens an editor, entry 1 is no choice, and later entries return their key. After
 * an editor has saved, the same fill runs again and the new key is selected, so a fill and its
 * click routine must agree on the head entries.
 */
#include "combos.h"

#include "listselect.h"
#include "lookupeditors.h"
#include "core/base/apperror.h"
#include "core/base/numberformat.h"
#include "core/base/values.h"
#include "core/connect.h"
#include "core/data/connection.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"
#include "core/defaulttemplates.h"
#include "core/lookups.h"

#include "masters/itemstock.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QListWidget>
#include <QTableWidget>

QString SeparatorLine()
{
    return QString(22, QLatin1Char('_'));
}

QString LongSeparatorLine()
{
    return QString(31, QLatin1Char('_'));
}

namespace {

void clearList(QComboBox* c) { c->clear(); }
void clearList(QListWidget* l) { l->clear(); }

// The default key 0 marks entries that stand for no row, such as the head entries.
void addEntry(QComboBox* c, const QString& text, const QVariant& key = 0) { c->addItem(text, key); }
void addEntry(QListWidget* l, const QString& text, const QVariant& key = 0)
{
    auto* item = new QListWidgetItem(text, l);
    item->setData(Qt::UserRole, key);
}

// A filled combo starts with nothing selected, as its window expects.
void finishFill(QComboBox* c) { c->setCurrentIndex(-1); }
// Adding items to a list widget selects nothing, so there is nothing to undo; this overload lets
// the fill templates serve both widget types.
void finishFill(QListWidget*) {}

template <typename List>
void addHead(List* list, const QString& separator)
{
    addEntry(list, AddNewEntry);
    addEntry(list, separator);
}

// Clears the list, adds the head entries, then one entry per row of the query.
template <typename List>
void fillRows(List* list, Connection& db, const QString& sql, const QVariantList& binds, const QString& textColumn,
              const QString& keyColumn, const QStringList& head = {}, bool skipEmptyText = false)
{
    // The query and the column check come before the clearing, so when either throws, the list
    // still shows its former entries.
    auto rs = QueryOrThrow(db, sql, binds);
    const int textIndex = rs->fieldIndex(textColumn);
    const int keyIndex = rs->fieldIndex(keyColumn);
    if (textIndex < 0 || keyIndex < 0)
        throw AppError(3265, "Item cannot be found in the collection corresponding to the requested name or ordinal.");
    // Painting is held back while the rows are added, so the widget is not redrawn for each one;
    // it must be switched on again at the end.
    list->setUpdatesEnabled(false);
    clearList(list);
    for (const QString& h : head)
        addEntry(list, h);
    for (; !rs->eof(); rs->moveNext()) {
        const QString text = NzText(rs->value(textIndex)).toString();
        // Only a text without any characters is skipped here; one made of spaces still gets an
        // entry.
        if (skipEmptyText && text.isEmpty())
            continue;
        // The key is converted to qlonglong because QVariant has no constructor for a plain long.
        addEntry(list, text, qlonglong(ToLong(rs->value(keyIndex))));
    }
    finishFill(list);
    list->setUpdatesEnabled(true);
}

QStringList addNewHead() { return {AddNewEntry, SeparatorLine()}; }

// The group words of a table, for the group combos.
const QStringList& groupTables()
{
    static const QStringList tables{"Customer", "Vendor",   "Product", "Invoice", "SOrder",
                                    "Estimate", "Receiver", "POrder",  "Payment", "PaymentVen"};
    return tables;
}

// The flow common to the six click routines.
long comboClick(QComboBox* combo, QVariant& key, const LookupEditorRequest& request,
                const std::function<void()>& refill, const std::function<long(const LookupEditorResult&)>& newKeyOf)
{
    // Starts from the caller's key, which is the answer when the separator is clicked, the editor
    // is left without saving, or the saved entry yields no key above 0.
    long result = ToLong(key);
    const int index = combo->currentIndex();
    if (index == 0) {
        const LookupEditorResult editor = OpenLookupEditor(request);
        if (editor.saved) {
            // The list is filled anew before the key is looked up, since the new row has no entry
            // until then.
            refill();
            const long newKey = newKeyOf(editor);
            if (newKey > 0) {
                key = qlonglong(newKey);
                result = newKey;
            }
        }
    } else if (index != 1) {
        // An ordinary row only returns its key; the caller's key variable is left as it was and is
        // written just for a newly added entry.
        return ToLong(combo->itemData(index));
    }
    // Moves the selection off the "add new" entry or the separator: to the new row after a save,
    // otherwise back to the row of the old key. A refill has also left nothing selected, so this
    // step is needed there too.
    SelectComboByKey(combo, key);
    return result;
}

long editorKey(const LookupEditorResult& r) { return r.key; }

} // namespace

void FillStatusCombo(QComboBox* combo, Connection& db)
{
    // No head entries here, so the first status stands at index 0 and this combo does not fit
    // comboClick, which takes index 0 for "add new".
    fillRows(combo, db, "select * from Status Order by StatusCode", {}, "StatusName", "StatusCode");
}

void FillPaymentTermsCombo(QComboBox* combo, Connection& db)
{
    fillRows(combo, db, "select PKey,PaymentTerm from PaymentTerms where Inactive=0 Order by PaymentTerm", {},
             "PaymentTerm", "PKey", addNewHead());
}

void FillTaxCodeCombo(QComboBox* combo, Connection& db)
{
    fillRows(combo, db, "select * from SalesTaxCode where Inactive=0 Order by TaxCode", {}, "TaxCode", "PKey",
             addNewHead());
}

void FillCommentsCombo(QComboBox* combo, Connection& db)
{
    // Comments are listed by key rather than by text, under the longer separator of 31 underscores
    // instead of 22.
    fillRows(combo, db, "select PKey,Comments from Comments where Inactive=0 Order by PKey", {}, "Comments", "PKey",
             {AddNewEntry, LongSeparatorLine()});
}

void FillShipMethodCombo(QComboBox* combo, Connection& db)
{
    fillRows(combo, db, "select PKey,ShippingMethod from ShipMethod where Inactive=0 Order by ShippingMethod", {},
             "ShippingMethod", "PKey", addNewHead());
}

void FillPaymentMethodCombo(QComboBox* combo, Connection& db)
{
    fillRows(combo, db, "select PKey,PaymentMethod from PaymentMethod where Inactive=0 Order by PaymentMethod", {},
             "PaymentMethod", "PKey", addNewHead());
}

void FillWarehouseCombo(QListWidget* list, Connection& db)
{
    // Rows with a key of 0 or less are kept out of the choice, besides the inactive ones.
    fillRows(list, db, "select * from Warehouse where Inactive=0 and PKey>0 Order by FullName", {}, "FullName", "PKey",
             addNewHead());
}

void FillJobTypeCombo(QComboBox* combo, Connection& db)
{
    // Sorted by the JobType column while FullName is what the user sees, so the shown texts need
    // not be in alphabetical order.
    fillRows(combo, db, "select * from JobType where Inactive=0 Order by JobType", {}, "FullName", "PKey",
             addNewHead());
}

void FillSalespersonCombo(QComboBox* combo, Connection& db)
{
    // The names come from the invoices themselves, one entry per distinct name, and carry no key;
    // a caller has to use the text. An empty entry goes first so that no salesperson can be
    // chosen, and names that are blank after trimming are dropped.
    auto rs = QueryOrThrow(db, "SELECT Salesperson From Invoice GROUP BY Salesperson Order by Salesperson");
    combo->clear();
    combo->addItem(QString());
    for (; !rs->eof(); rs->moveNext()) {
        const QString name = NzText(rs->value(0)).toString();
        if (!name.trimmed().isEmpty())
            combo->addItem(name);
    }
    finishFill(combo);
}

void FillCustomerList(QListWidget* list, Connection& db)
{
    fillRows(list, db, "select CustomerKey,FullName from Customer where Hold=0 Order by FullName", {}, "FullName",
             "CustomerKey", addNewHead());
}

void FillCustomerCombo(QComboBox* combo, long leaveOut, Connection& db)
{
    // The key left out is bound as a parameter. A value that no customer has, leaves the list
    // complete.
    fillRows(combo, db, "select CustomerKey,FullName from Customer where Hold=0 and CustomerKey<>? Order by FullName",
             {qlonglong(leaveOut)}, "FullName", "CustomerKey", addNewHead());
}

void FillVendorCombo(QComboBox* combo, long leaveOut, Connection& db)
{
    fillRows(combo, db, "select VendorKey,FullName from Vendor where Hold=0 and VendorKey<>? Order by FullName",
             {qlonglong(leaveOut)}, "FullName", "VendorKey", addNewHead());
}

void FillCustomerTypeCombo(QComboBox* combo, bool rowsOnly, Connection& db)
{
    // With rowsOnly the first type stands at index 0, otherwise at index 2 after the head entries.
    // Types with an empty name are skipped in both cases.
    fillRows(combo, db, "select * from CustomerType where Inactive=0 Order by FullName", {}, "FullName", "PKey",
             rowsOnly ? QStringList() : addNewHead(), true);
}

void FillVendorTypeCombo(QComboBox* combo, bool rowsOnly, Connection& db)
{
    // Works as the customer types do, but sorts by VendorType while showing FullName.
    fillRows(combo, db, "select * from VendorType where Inactive=0 Order by VendorType", {}, "FullName", "PKey",
             rowsOnly ? QStringList() : addNewHead(), true);
}

void FillItemTypeCombo(QComboBox* combo, Connection& db)
{
    fillRows(combo, db, "select * from ItemType Order by PKey", {}, "iType", "PKey");
    // An empty table still offers two types, with keys 1 and 2. The selection is cleared once more
    // because adding the first item to an empty combo makes it current.
    if (combo->count() == 0) {
        combo->addItem("Service", qlonglong(1));
        combo->addItem("Inventory Part", qlonglong(2));
        finishFill(combo);
    }
}

namespace {

// The group words of a table, blanks left out.
QStringList groupCodes(const QString& table, Connection& db)
{
    // The table name goes into the SQL text: only the tables that have group words are taken.
    const int i = groupTables().indexOf(table);
    // The match is case-sensitive: "Customer" is accepted, "customer" throws error 5 before any
    // SQL is built.
    if (i < 0)
        throw AppError(5, "Invalid procedure call or argument");
    auto rs = QueryOrThrow(db, "SELECT KeyCode From " + groupTables().at(i) + " GROUP BY KeyCode Order by KeyCode");
    QStringList codes;
    for (; !rs->eof(); rs->moveNext()) {
        const QString code = NzText(rs->value(0)).toString();
        // Trimming serves only the blank test; a code with spaces around it is listed exactly as
        // stored.
        if (!code.trimmed().isEmpty())
            codes << code;
    }
    return codes;
}

template <typename List>
void fillGroupCodes(List* list, const QString& table, const QStringList& head, Connection& db)
{
    // Codes are read before the list is cleared, so an unknown table or a failed query leaves the
    // old entries in place.
    const QStringList codes = groupCodes(table, db);
    clearList(list);
    // Entries get an invalid QVariant instead of key 0, as a group word is identified by its text
    // alone.
    for (const QString& h : head)
        addEntry(list, h, QVariant());
    for (const QString& code : codes)
        addEntry(list, code, QVariant());
    finishFill(list);
}

} // namespace

void FillGroupCodeCombo(QComboBox* combo, const QString& table, const QString& firstEntry, Connection& db)
{
    // An empty firstEntry means no extra entry at all, not a blank one; FillGroupCodeComboBlank is
    // the call for that.
    fillGroupCodes(combo, table, firstEntry.isEmpty() ? QStringList() : QStringList{firstEntry}, db);
}

void FillGroupCodeList(QListWidget* list, const QString& table, Connection& db)
{
    fillGroupCodes(list, table, {}, db);
}

void FillGroupCodeComboBlank(QComboBox* combo, const QString& table, Connection& db)
{
    fillGroupCodes(combo, table, {QString()}, db);
}

void FillLocationCombo(QComboBox* combo, long leaveOut, bool allLocations, Connection& db)
{
    // With allLocations there is one head entry and no separator, so the locations start at index
    // 1 instead of 2. That form does not suit comboClick, which treats index 1 as the separator.
    fillRows(combo, db, "select * from Warehouse where Inactive=0 and PKey>0 and PKey<>? Order by FullName",
             {qlonglong(leaveOut)}, "FullName", "PKey",
             allLocations ? QStringList{"<All locations>"} : addNewHead());
}

namespace {

// Items as "<prefix><name padded to the longest><suffix>": the name column's texts are padded
// with two spaces per missing character to the longest of them (at least 10), whose length is
// given back in width; the list gets "<Add new>" and the line first.
template <typename List>
void fillPaddedItems(List* list, Connection& db, const QString& sql, const QVariantList& binds,
                     const QString& nameColumn, int& width,
                     const std::function<QString(Recordset&, const QString& padded)>& entry)
{
    auto rs = QueryOrThrow(db, sql, binds);
    int w = 10;
    // A first pass finds the longest name, because every entry's padding depends on it; the second
    // pass below then rewinds the same recordset. With no name over 10 characters the width stays
    // 10.
    for (; !rs->eof(); rs->moveNext())
        w = std::max(w, int(NzText(rs->value(nameColumn)).toString().size()));
    width = w;
    clearList(list);
    addHead(list, SeparatorLine());
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        const QString name = NzText(rs->value(nameColumn)).toString();
        // With a longest name of 12, a name of 7 gets 2 * 5 = 10 spaces and becomes 17 characters
        // long. Padded texts therefore differ in length, and width is not a position at which to
        // cut them.
        const QString padded = name + QString(2 * std::max(0, w - int(name.size())), QLatin1Char(' '));
        addEntry(list, entry(*rs, padded), qlonglong(ToLong(rs->value("ProductKey"))));
    }
    finishFill(list);
}

// Items of one type, or of every type for -1, with the columns the padded fills show.
QString itemsOfType(long prodType, QVariantList& binds)
{
    QString sql = "select ProductKey,FullName,ProductCode,InvDescription from Product";
    // For -1 neither the condition nor a bind is added, so the placeholders and binds stay equal
    // in number. Callers append their own ordering to the returned text.
    if (prodType != -1) {
        sql += " where ProdType=?";
        binds << qlonglong(prodType);
    }
    return sql;
}

QString descriptionAfter(Recordset& rs, const QString& padded)
{
    return padded + "  " + NzText(rs.value("InvDescription")).toString();
}

} // namespace

void FillPriceProductCombo(QComboBox* combo, int& width, Connection& db)
{
    // The price comes before the name and is shown as a percentage; items on hold for sales are
    // left out. The width found is that of FullName, not of the whole entry.
    fillPaddedItems(combo, db,
                    "select ProductKey,FullName,ProductCode,InvDescription,SalesPrice from Product "
                    "where ProdType=10 and HoldSales=0 Order by ProductKey",
                    {}, "FullName", width, [](Recordset& rs, const QString& padded) {
                        return FormatNumber(ValDouble(rs.value("SalesPrice")), "#0.#0") + "% " + padded;
                    });
}

void FillProductCodeList(QListWidget* list, long prodType, int& width, Connection& db)
{
    QVariantList binds;
    const QString sql = itemsOfType(prodType, binds) + " Order by ProductCode, ProductKey";
    fillPaddedItems(list, db, sql, binds, "ProductCode", width, descriptionAfter);
}

void FillProductNameCombo(QComboBox* combo, long prodType, int& width, Connection& db)
{
    QVariantList binds;
    const QString sql = itemsOfType(prodType, binds) + " Order by FullName, ProductKey";
    fillPaddedItems(combo, db, sql, binds, "FullName", width, descriptionAfter);
}

void FillProductCombo(QComboBox* combo, long leaveOut, Connection& db)
{
    // An item whose FullName is Null or blank is shown, and sorted, under its ProductName. The key
    // breaks ties, so equal names keep a fixed order. The columns are read by position below: 0 is
    // the key, 1 the shown name.
    auto rs = QueryOrThrow(db,
                           "select ProductKey, case when FullName is null or trim(FullName)='' then ProductName "
                           "else FullName end as ShownName from Product where ProductKey<>? "
                           "Order by ShownName, ProductKey",
                           {qlonglong(leaveOut)});
    combo->setUpdatesEnabled(false);
    combo->clear();
    addHead(combo, SeparatorLine());
    for (; !rs->eof(); rs->moveNext())
        addEntry(combo, NzText(rs->value(1)).toString(), qlonglong(ToLong(rs->value(0))));
    finishFill(combo);
    combo->setUpdatesEnabled(true);
}

void FillFileCombo(QComboBox* combo, const QString& ext, const QString& folder)
{
    combo->clear();
    const QString suffix = "." + ext;
    QStringList names;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& f : files) {
        const QString name = f.fileName();
        // For "rpt", "Sales.RPT" is listed as "Sales". A file called just ".rpt" is left out since
        // no name would remain, and an empty extension lists nothing. Hidden files are included.
        if (!ext.isEmpty() && name.size() > suffix.size() && name.endsWith(suffix, Qt::CaseInsensitive))
            names << name.left(name.size() - suffix.size());
    }
    combo->addItems(names);
    finishFill(combo);
}

void FillItemLocationsGrid(QTableWidget* grid, long productKey, Connection& db)
{
    auto rs = OpenLocationStock(db, productKey);
    // clear() removes the items and headings but keeps the table's dimensions, so the labels are
    // set after it and the old rows are removed by setting the row count to 0.
    grid->clear();
    grid->setColumnCount(2);
    grid->setHorizontalHeaderLabels({"Location", "On Hand"});
    grid->setRowCount(0);
    for (; !rs->eof(); rs->moveNext()) {
        const int row = grid->rowCount();
        grid->insertRow(row);
        auto* name = new QTableWidgetItem(NzText(rs->value("FullName")).toString());
        // The location's key travels on the name cell, in the same role the list widgets use.
        name->setData(Qt::UserRole, qlonglong(ToLong(rs->value("PKey"))));
        auto* onHand = new QTableWidgetItem(FormatNumber(ValDouble(rs->value("On_Hand")), "#0.####"));
        onHand->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(row, 0, name);
        grid->setItem(row, 1, onHand);
    }
}

long SelectedItemData(const QComboBox* combo)
{
    const int i = combo->currentIndex();
    // 0 stands for no selection and is also the key of the head entries, so the two cannot be told
    // apart from the result.
    return i < 0 ? 0 : ToLong(combo->itemData(i));
}

long SelectedItemData(const QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    // In a list widget the current item can be unselected, for instance after a deselecting click,
    // so both states are checked.
    return item && item->isSelected() ? ToLong(item->data(Qt::UserRole)) : 0;
}

void FillLocationsWithStock(QListWidget* list, long productKey, bool onlyWithStock, Connection& db)
{
    // Receipts in minus issues out per location, of lines whose status counts for stock.
    const QString sql =
        "SELECT Warehouse.PKey, Warehouse.FullName, LocReceiv.SumToDayReceiv, LocOut.SumQuantity"
        " FROM (Warehouse LEFT JOIN (SELECT Sum(ToDayReceiv) AS SumToDayReceiv, Warehouse AS Loc"
        " FROM ReceiverDetail WHERE ProductKey=? AND (Status<2 OR Status IS NULL) GROUP BY Warehouse) LocReceiv"
        " ON Warehouse.PKey = LocReceiv.Loc) LEFT JOIN (SELECT Sum(Quantity) AS SumQuantity, Warehouse AS Loc"
        " FROM InvoiceDetail WHERE ProductKey=? AND (Status<2 OR Status IS NULL) GROUP BY Warehouse) LocOut"
        " ON Warehouse.PKey = LocOut.Loc ORDER BY Warehouse.FullName, Warehouse.PKey";
    // The product key is bound twice, once for each subquery. Receipts and issues are summed per
    // location before the join; joined line by line, 2 receipts and 3 issues would give 6 rows and
    // inflate both sums. The left joins keep locations without any movement.
    auto rs = QueryOrThrow(db, sql, {qlonglong(productKey), qlonglong(productKey)});
    list->clear();
    addEntry(list, onlyWithStock ? "<Item on locations>" : AddNewEntry);
    addEntry(list, SeparatorLine());
    for (; !rs->eof(); rs->moveNext()) {
        const double onHand = ValDouble(rs->value("SumToDayReceiv")) - ValDouble(rs->value("SumQuantity"));
        // With 12 received and 5 issued the location is listed with 7. Only a balance of exactly 0
        // is skipped, so a negative one such as -3 stays visible even with onlyWithStock.
        if (onlyWithStock && onHand == 0)
            continue;
        addEntry(list, VariantText(onHand) + "    " + NzText(rs->value("FullName")).toString(),
                 qlonglong(ToLong(rs->value("PKey"))));
    }
}

void FillTemplateCombo(QComboBox* combo, const QString& kind, Connection& db)
{
    // Has to come before the query, so that a default template stored by this call is already
    // among the rows read.
    StoreDefaultTemplateIfNone(kind, db);
    QVariantList binds;
    const QString sql = ActiveTemplatesQuery(kind, &binds);
    fillRows(combo, db, sql, binds, "TemplateName", "PKey", {AddNewEntry, LongSeparatorLine()});
}

int SelectComboByKey(QComboBox* combo, QVariant& key)
{
    // No match clears the selection. When the match is the "add new" entry of an editable combo,
    // its caption is wiped from the edit field, while the index stays and is returned.
    const int i = SelectComboItemByKey(combo, key);
    if (i < 0)
        combo->setCurrentIndex(-1);
    else if (combo->itemText(i) == AddNewEntry && combo->isEditable())
        combo->clearEditText();
    return i;
}

int SelectComboByKey(QListWidget* list, QVariant& key)
{
    const long k = ToLong(key);
    // A key that reads as 0 is handed back to the caller as a plain 0.
    if (k == 0)
        key = 0;
    for (int i = 0; i < list->count(); ++i) {
        bool isNumber = false;
        // toLongLong also yields 0 for an entry without a key, so isNumber keeps such entries from
        // matching key 0. Head entries do hold 0, hence key 0 selects the first of them. With
        // duplicate keys the first row wins.
        if (list->item(i)->data(Qt::UserRole).toLongLong(&isNumber) == k && isNumber) {
            list->setCurrentRow(i);
            return i;
        }
    }
    list->setCurrentRow(-1);
    return -1;
}

long PaymentTermsComboClick(QComboBox* combo, QVariant& key, QString& term, Connection& db)
{
    LookupEditorRequest r;
    r.kind = LookupEditorKind::PaymentTerms;
    // The present term goes to the editor as its text; term itself is not changed here, so the
    // caller updates it from the returned key.
    r.text = term;
    return comboClick(combo, key, r, [&] { FillPaymentTermsCombo(combo, db); }, editorKey);
}

long TaxCodeComboClick(QComboBox* combo, QVariant& key, Connection& db)
{
    LookupEditorRequest r;
    r.kind = LookupEditorKind::SalesTaxCode;
    return comboClick(combo, key, r, [&] { FillTaxCodeCombo(combo, db); }, editorKey);
}

long ShipMethodComboClick(QComboBox* combo, QVariant& key, const QString& method, Connection& db)
{
    LookupEditorRequest r;
    r.kind = LookupEditorKind::ShipVia;
    r.text = method;
    return comboClick(combo, key, r, [&] { FillShipMethodCombo(combo, db); }, editorKey);
}

long PaymentMethodComboClick(QComboBox* combo, QVariant& key, const QString& method, Connection& db)
{
    LookupEditorRequest r;
    r.kind = LookupEditorKind::PaymentMethod;
    r.text = method;
    return comboClick(combo, key, r, [&] { FillPaymentMethodCombo(combo, db); }, editorKey);
}

long PriceProductComboClick(QComboBox* combo, QVariant& key, int& width, Connection& db)
{
    LookupEditorRequest r;
    r.kind = LookupEditorKind::Product;
    r.itemType = 10; // a sales-tax item
    return comboClick(
        combo, key, r, [&] { FillPriceProductCombo(combo, width, db); },
        [&](const LookupEditorResult& e) { return ProductKeyByCode(e.name, db); });
}

long TemplateComboClick(QComboBox* combo, QVariant& key, const QString& kind, int top, int left, Connection& db)
{
    LookupEditorRequest r;
    r.kind = LookupEditorKind::ScreenOptions;
    r.regim = kind;
    r.top = top;
    r.left = left;
    // The refill uses the same kind as the request, so the combo keeps to templates of that kind.
    return comboClick(combo, key, r, [&] { FillTemplateCombo(combo, kind, db); }, editorKey);
}

namespace {

long productClick(QComboBox* combo, QVariant& key, int top, int left, Connection& db,
                  const std::function<void()>& refill)
{
    LookupEditorRequest r;
    r.kind = LookupEditorKind::Product; // itemType stays -1: a new item of any type
    r.top = top;
    r.left = left;
    // Shared by the two item combos below, which differ only in the refill they pass; the key of a
    // new item is found through its code.
    return comboClick(combo, key, r, refill,
                      [&](const LookupEditorResult& e) { return ProductKeyByCode(e.name, db); });
}

} // namespace

long ProductComboClick(QComboBox* combo, QVariant& key, int top, int left, Connection& db)
{
    // Refills with 0 as the key to leave out, so after an item is added the list holds every item
    // with a non-zero key.
    return productClick(combo, key, top, left, db, [&] { FillProductCombo(combo, 0, db); });
}

long ProductNameComboClick(QComboBox* combo, QVariant& key, int top, int left, Connection& db)
{
    // The refill must report a name width, but this routine's caller does not receive it, so it
    // ends in a local variable. The -1 lists items of every type, matching the request for a new
    // item of any type.
    int width = 0;
    return productClick(combo, key, top, left, db, [&] { FillProductNameCombo(combo, -1, width, db); });
}

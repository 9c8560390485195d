/*
 * Reads and adds lookup rows such as customers, vendors, items, warehouses and payment terms, by
 * key or by name. The public functions are thin: private helpers put the table and column names
 * into the SQL text and bind the values. Functions built on QueryOrThrow leave a database error to
 * their caller, while the find-or-add functions and the price update show the connection's errors
 * and return 0 or false. AddMissingItems and AddMissingComponents share one walk, addMissing,
 * which links rows to items and, given the right and the user's consent, creates the items not
 * found.
 */
#include "lookups.h"

#include "appstate.h"
#include "connect.h"
#include "userrights.h"
#include "core/base/apperror.h"
#include "core/base/presenter.h"
#include "core/base/values.h"
#include "core/data/connection.h"
#include "core/data/dberrors.h"
#include "core/data/dialect.h"
#include "core/data/recordset.h"

#include <QSet>

namespace {

// The first row's column of a lookup by key; an invalid QVariant when there is no row.
QVariant valueByKey(Connection& db, const QString& sql, long key, const QString& column)
{
    // Keys of 0 or below stand for no record, so they are answered without a query.
    if (key <= 0)
        return {};
    // The cast is needed because QVariant has no constructor for long, which would make the
    // conversion ambiguous.
    auto rs = QueryOrThrow(db, sql, {qlonglong(key)});
    if (rs->eof())
        return {};
    return rs->value(column);
}

// A text column of the row with the key; empty for no row.
QString textByKey(Connection& db, const QString& table, const QString& keyColumn, const QString& column, long key)
{
    // Table and column names become part of the SQL, so they must be constants from the code,
    // never typed text; only the key is bound.
    return NzText(valueByKey(db, "select " + column + " from " + table + " where " + keyColumn + "=?", key, column))
        .toString();
}

// Blank text gives 0 without a query, and so does a name without a row. Unlike lookupKey, this one
// throws on a database error, so 0 here does mean not found.
long keyByName(Connection& db, const QString& table, const QString& keyColumn, const QString& nameColumn,
               const QString& text)
{
    const QString name = text.trimmed();
    if (name.isEmpty())
        return 0;
    auto rs = QueryOrThrow(db, "select " + keyColumn + " from " + table + " where " + db.dialect().textEquals(nameColumn),
                           {name});
    return rs->eof() ? 0 : ToLong(rs->value(0));
}

// The key of the row whose name column equals name; 0 when none. nullopt on a database error.
std::optional<long> lookupKey(Connection& db, const QString& table, const QString& keyColumn,
                              const QString& nameColumn, const QString& name)
{
    // With several rows of one name the lowest key is taken, so repeated calls agree.
    auto rs = db.query("select " + keyColumn + " from " + table + " where " + db.dialect().textEquals(nameColumn)
                           + " order by " + keyColumn,
                       {name});
    // Kept apart from 0 because the callers insert a row on 0: a failed read taken for "not found"
    // could add a duplicate.
    if (!rs)
        return std::nullopt;
    return rs->eof() ? 0 : ToLong(rs->value(0));
}

// Find or add by full name: the row is added by one insert, so a failure leaves nothing behind.
long findOrAdd(Connection& db, const QString& table, const QString& keyColumn, const QString& right,
               const QString& rawName, const QString& insertSql, const std::function<QVariantList(const QString&)>& binds)
{
    // The trimmed name is used for the lookup and handed to binds for the insert, so the row added
    // is the one the second lookup searches for.
    const QString name = rawName.trimmed();
    if (name.isEmpty())
        return 0;
    std::optional<long> key = lookupKey(db, table, keyColumn, "FullName", name);
    if (key && *key == 0) {
        // The right is needed only for adding; an existing row is found without it. A missing
        // right returns 0 with no message, just as a blank name does.
        if (!HasRight(right))
            return 0;
        // The insert reports no key, so the name is looked up again. insertSql must therefore fill
        // FullName, or the new row would not be found.
        key = db.execute(insertSql, binds(name)) ? lookupKey(db, table, keyColumn, "FullName", name) : std::nullopt;
    }
    if (!key) {
        ShowConnectionErrors(&db);
        return 0;
    }
    return *key;
}

// AddPaymentMethod / AddPaymentTerm: one row per name; an existing row keeps its key.
long addNamedRow(Connection& db, const QString& table, const QString& column, QString& name)
{
    // name is the caller's own string: it comes back trimmed, so the caller goes on with the text
    // as stored.
    name = name.trimmed();
    if (name.isEmpty())
        return 0;
    // Same pattern as findOrAdd, but with the table's own name column and without a check of the
    // user's rights. The row is inserted only on a definite 0, then looked up for its key.
    std::optional<long> key = lookupKey(db, table, "PKey", column, name);
    if (key && *key == 0)
        key = db.execute("insert into " + table + " (" + column + ") values (?)", {name})
                  ? lookupKey(db, table, "PKey", column, name)
                  : std::nullopt;
    if (!key) {
        ShowConnectionErrors(&db);
        return 0;
    }
    return *key;
}

MissingItemQuestion& missingItemQuestion()
{
    // One question for the whole process, empty until SetMissingItemQuestion fills it; returned by
    // reference so that the setter can assign to it.
    static MissingItemQuestion question;
    return question;
}

MissingItemAnswer askMissingItem(const QString& question)
{
    if (missingItemQuestion())
        return missingItemQuestion()(question);
    // Without the program's question window: a plain Yes/No box, asked for each item.
    return {MsgBox(question, Vb::YesNo | Vb::Question) == Vb::Yes, false};
}

QString missingItemText(const QString& name, const QString& description)
{
    return "The Item:   " + name + "\nDescription - " + description + ";\n  is absent in the Item list\n"
           "Are you sure you want to add this record to the Item list?";
}

// Stores the edited row; false, with the error list shown, when the database refused it.
bool finishRowEdit(Recordset& rs, Connection& db)
{
    // A row with no edit under way has nothing to store and counts as success; update() runs only
    // otherwise.
    if (rs.editMode() == EditMode::None || rs.update())
        return true;
    // The refusal is recorded on the connection the recordset belongs to, which may be another
    // than db; db serves when the recordset has none.
    ShowConnectionErrors(rs.activeConnection() ? rs.activeConnection() : &db);
    return false;
}

// One walk over lines or components: keyField/nameField/descriptionField name the row's
// columns; find looks an item up by a row's name (null on a database error), take fills the row
// from the item found or added, and insert adds an item for (name, description) and reports
// success.
void addMissing(Connection& db, Recordset& rows, const QString& keyField, const QString& nameField,
                const QString& descriptionField,
                const std::function<std::unique_ptr<Recordset>(const QString&)>& find,
                const std::function<void(const Recordset& item)>& take,
                const std::function<bool(const QString&, const QString&)>& insert)
{
    // An empty recordset has no first row to move to.
    if (rows.recordCount() == 0)
        return;
    // Without this right the walk still links rows whose item exists; rows without one stay as
    // they are, and no question is asked.
    const bool mayAdd = HasRight("ProductNew");
    // Local to this call, so consent to add without asking ends with the walk.
    bool addWithoutAsking = false;
    rows.moveFirst();
    while (!rows.eof()) {
        // Blanks around a typed name are no part of it: the lookup leaves them out, and so does
        // an item added for it.
        const QString name = NzText(rows.value(nameField)).toString().trimmed();
        // Rows that already have a key are left alone, so a second walk handles only what the
        // first could not link.
        if (ToLong(rows.value(keyField)) <= 0 && !name.isEmpty()) {
            auto item = find(name);
            if (!item) {
                ShowConnectionErrors(&db);
                // Errors end the walk, but rows stored before this one keep their links.
                return;
            }
            if (!item->eof()) {
                take(*item);
                // The row is stored before moving on, and a refusal ends the walk on this row.
                if (!finishRowEdit(rows, db))
                    return;
            } else if (mayAdd) {
                const QString description = NzText(rows.value(descriptionField)).toString();
                bool add = addWithoutAsking;
                if (!add) {
                    const MissingItemAnswer answer = askMissingItem(missingItemText(name, description));
                    add = answer.yes;
                    // notAsk counts only together with yes: a No with notAsk set skips this row,
                    // and the next missing item is asked about again.
                    if (answer.yes && answer.notAsk)
                        addWithoutAsking = true;
                }
                if (add) {
                    // find runs only after a successful insert and fetches the new item, since
                    // insert reports success but no key. Its result replaces the empty one from
                    // the first search.
                    if (!insert(name, description) || !(item = find(name))) {
                        ShowConnectionErrors(&db);
                        return;
                    }
                    // If the item is still not found, the row stays without a key and the walk
                    // goes on.
                    if (!item->eof()) {
                        take(*item);
                        if (!finishRowEdit(rows, db))
                            return;
                    }
                }
            }
        }
        // Reached also for rows that were skipped or declined, so the loop ends in every case.
        rows.moveNext();
    }
}

} // namespace

double ProductSalesPrice(long key, Connection& db)
{
    return ValDouble(valueByKey(db, "select SalesPrice from Product where ProductKey=?", key, "SalesPrice"));
}

QString ProductCodeOf(long key, Connection& db) { return textByKey(db, "Product", "ProductKey", "ProductCode", key); }

// Runs the same select as ProductDescriptionOf; only the column read from the row differs. An
// unknown key gives empty text.
QString ProductNameOf(long key, Connection& db)
{
    return NzText(valueByKey(db, "select ProductKey,ProductName,InvDescription from Product where ProductKey=?", key,
                                "ProductName")).toString();
}

QString ProductDescriptionOf(long key, Connection& db)
{
    return NzText(valueByKey(db, "select ProductKey,ProductName,InvDescription from Product where ProductKey=?", key,
                                "InvDescription")).toString();
}

QString VendorNameOf(long key, Connection& db) { return textByKey(db, "Vendor", "VendorKey", "FullName", key); }

QString WarehouseNameOf(long key, Connection& db) { return textByKey(db, "Warehouse", "PKey", "FullName", key); }

QString CustomerNameOf(long key, Connection& db) { return textByKey(db, "Customer", "CustomerKey", "FullName", key); }

QString ShippingMethodOf(long key, Connection& db) { return textByKey(db, "ShipMethod", "PKey", "ShippingMethod", key); }

QString VendorTypeOf(long key, Connection& db) { return textByKey(db, "VendorType", "PKey", "VendorType", key); }

QString TaxCodeOf(long key, Connection& db) { return textByKey(db, "SalesTaxCode", "PKey", "TaxCode", key); }

QString PaymentMethodOf(long key, Connection& db) { return textByKey(db, "PaymentMethod", "PKey", "PaymentMethod", key); }

QString PaymentTermOf(long key, Connection& db) { return textByKey(db, "PaymentTerms", "PKey", "PaymentTerm", key); }

QString CustomerTypeOf(long key, Connection& db) { return textByKey(db, "CustomerType", "PKey", "CustomerType", key); }

// "Y" only for a stored number other than 0, such as 1 or -1. A missing row, NULL and 0 all give
// "N".
QString ProductTaxPO(long key, Connection& db)
{
    const QVariant flag = valueByKey(db, "select TaxPO from Product where ProductKey=?", key, "TaxPO");
    return flag.isValid() && !flag.isNull() && ToLong(flag) != 0 ? QStringLiteral("Y") : QStringLiteral("N");
}

// A blank ListID and one without an item both give 0, which cannot be told from an item whose type
// is 0.
long ProductTypeByListId(const QString& listId, Connection& db)
{
    const QString id = listId.trimmed();
    if (id.isEmpty())
        return 0;
    auto rs = QueryOrThrow(db, "select ProdType from Product where " + db.dialect().textEquals("ListID"), {id});
    return rs->eof() ? 0 : ToLong(rs->value(0));
}

// Returns the item as constructed when the code is blank or unknown. Among items sharing a code
// the lowest ProductKey wins.
ItemByCode ProductByCode(const QString& code, Connection& db)
{
    ItemByCode item;
    if (code.trimmed().isEmpty())
        return item;
    auto rs = QueryOrThrow(db, "select ProductKey, FullName, InvDescription from Product where "
                                   + db.dialect().textEquals("ProductCode") + " order by ProductKey",
                           {code});
    if (!rs->eof()) {
        item.key = ToLong(rs->value("ProductKey"));
        item.fullName = NzText(rs->value("FullName")).toString();
        item.description = NzText(rs->value("InvDescription")).toString();
    }
    return item;
}

// Null means blank text, while an item not found gives an open recordset at its end, so callers
// test both. Matches are ranked by column: for "A1" an item with that code comes first (0), then
// one with that name (1), then one with that full name (2), with ties ordered by ProductKey. The
// text is bound five times, once for each placeholder.
std::unique_ptr<Recordset> OpenTypedItem(const QString& text, Connection& db)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return nullptr;
    // The text columns compare without regard to letter case on both engines.
    return QueryOrThrow(db,
                        "select * from Product where ProductCode = ? or ProductName = ? or FullName = ? "
                        "order by case when ProductCode = ? then 0 when ProductName = ? then 1 else 2 end, ProductKey",
                        {t, t, t, t, t});
}

long PaymentTermKey(const QString& term, Connection& db)
{
    return keyByName(db, "PaymentTerms", "PKey", "PaymentTerm", term);
}

long CustomerKeyByNumber(const QString& number, Connection& db)
{
    return keyByName(db, "Customer", "CustomerKey", "CustomNomer", number);
}

// Searches FullName, not ProductCode; to look an item up by its code, use ProductByCode.
long ProductKeyByCode(const QString& fullName, Connection& db)
{
    return keyByName(db, "Product", "ProductKey", "FullName", fullName);
}

long WarehouseKeyByName(const QString& fullName, Connection& db)
{
    return keyByName(db, "Warehouse", "PKey", "FullName", fullName);
}

long CustomerTypeKeyByName(const QString& fullName, Connection& db) { return keyByName(db, "CustomerType", "PKey", "FullName", fullName); }
long VendorKeyByName(const QString& fullName, Connection& db) { return keyByName(db, "Vendor", "VendorKey", "FullName", fullName); }
long VendorTypeKeyByName(const QString& fullName, Connection& db) { return keyByName(db, "VendorType", "PKey", "FullName", fullName); }

// A new customer gets the name as its number too, so CustomerKeyByNumber finds it by the same
// text.
long FindOrAddCustomer(const QString& name, Connection& db)
{
    return findOrAdd(db, "Customer", "CustomerKey", "CustomerNew", name,
                     "insert into Customer (CustomNomer,FullName) values (?,?)",
                     [](const QString& n) { return QVariantList{n, n}; });
}

long FindOrAddVendor(const QString& name, Connection& db)
{
    return findOrAdd(db, "Vendor", "VendorKey", "VendorNew", name,
                     "insert into Vendor (VendorNomer,FullName) values (?,?)",
                     [](const QString& n) { return QVariantList{n, n}; });
}

// Adding a warehouse takes the "Company" right; there is no warehouse right of its own here.
long FindOrAddWarehouse(const QString& name, Connection& db)
{
    return findOrAdd(db, "Warehouse", "PKey", "Company", name,
                     "insert into Warehouse (WarehouseName,FullName) values (?,?)",
                     [](const QString& n) { return QVariantList{n, n}; });
}

// Description, cost and type apply only to a new item; an existing one keeps its own values. The
// description fills both the sales and the purchase text.
long FindOrAddProduct(const QString& name, const QString& description, double cost, long itemType, Connection& db)
{
    return findOrAdd(db, "Product", "ProductKey", "ProductNew", name,
                     "insert into Product (ProductName,FullName,InvDescription,PODescription,YourCost,ProdType) "
                     "values (?,?,?,?,?,?)",
                     [&](const QString& n) {
                         // The order follows the column list of the insert. Capturing by reference
                         // is sound because findOrAdd calls this before it returns and does not
                         // keep it.
                         return QVariantList{n, n, description, description, cost, qlonglong(itemType)};
                     });
}

// Here the table and its name column share one name, hence the repeated argument. The caller's
// name comes back trimmed.
long AddPaymentMethod(QString& name, Connection& db)
{
    return addNamedRow(db, "PaymentMethod", "PaymentMethod", name);
}

long AddPaymentTerm(QString& name, Connection& db)
{
    return addNamedRow(db, "PaymentTerms", "PaymentTerm", name);
}

long AddJobStatus(QString& name, Connection& db)
{
    return addNamedRow(db, "JobStatus", "JobStatus", name);
}

// An empty function brings back the plain Yes/No box.
void SetMissingItemQuestion(MissingItemQuestion question)
{
    missingItemQuestion() = std::move(question);
}

// Links the lines that have no ProductKey to items. The text in ProductCode is matched against an
// item's code, name and full name through OpenTypedItem. priceColumn is the Product column a new
// item's price goes to, priceField the column of lines it is read from.
void AddMissingItems(Recordset& lines, const QString& priceColumn, const QString& priceField, Connection& db)
{
    // The price column goes into the SQL text, so only the columns the editors pass are taken.
    static const QStringList priceColumns{"SalesPrice", "YourCost"};
    if (!priceColumns.contains(priceColumn)) {
        ShowErrorBox("Invalid price column: " + priceColumn);
        return;
    }
    // Five placeholders: name twice, description twice, then the price. The bind list in the
    // insert function below must keep this order.
    const QString sql = "insert into Product (ProdType,ProductName,FullName,InvDescription,PODescription,"
                        + priceColumn + ") values (2,?,?,?,?,?)";
    // Looked up once, since not every set of lines has the column.
    const bool hasType = lines.fieldIndex("ItemType") >= 0;
    addMissing(
        db, lines, "ProductKey", "ProductCode", "Description",
        [&](const QString& name) -> std::unique_ptr<Recordset> {
            // addMissing expects null for a database error, so the exception is turned into one
            // here. Null for blank text cannot occur, because addMissing skips blank names.
            try {
                return OpenTypedItem(name, db);
            } catch (const AppError&) {
                return nullptr;
            }
        },
        [&](const Recordset& item) {
            lines.setValue("ProductKey", item.value("ProductKey"));
            // The typed text is replaced by the item's full name, so a line typed with a short
            // code ends up showing the full name. An item whose full name is blank leaves the
            // typed text in place.
            const QString fullName = NzText(item.value("FullName")).toString();
            if (!fullName.trimmed().isEmpty())
                lines.setValue("ProductCode", fullName);
            // A group's lines are made only as it is typed: found here, it stays a line of its own
            // rather than a group head without members or foot.
            constexpr long groupType = 7;
            // An item of type 2 sets ItemType to 2; one of type 7 still gets its key and name on
            // the line, but ItemType keeps its former value.
            const long type = ToLong(NzZero(item.value("ProdType")));
            if (hasType && type != groupType)
                lines.setValue("ItemType", qlonglong(type));
        },
        [&](const QString& name, const QString& description) {
            // lines still stands on the row being handled, so this is the price of the line that
            // lacks the item.
            const double price = ValDouble(lines.value(priceField));
            return db.execute(sql, {name, name, description, description, price});
        });
}

// The same walk for components, with COMPONENT as the key column. Items are matched by FullName
// alone, not by code or short name, and a new item gets no price.
void AddMissingComponents(Recordset& components, Connection& db)
{
    // The description is copied only when the recordset has a column for it; the key is set either
    // way.
    const bool hasInvDescription = components.fieldIndex("InvDescription") >= 0;
    addMissing(
        db, components, "COMPONENT", "FullName", "InvDescription",
        [&](const QString& name) {
            // query reports an error as null instead of throwing, which is what addMissing expects
            // of find. The ordering makes the lowest key win among equal names.
            return db.query("SELECT ProductKey, InvDescription From Product WHERE " + db.dialect().textEquals("FullName")
                                + " order by ProductKey",
                            {name});
        },
        [&](const Recordset& item) {
            components.setValue("COMPONENT", item.value("ProductKey"));
            if (hasInvDescription)
                components.setValue("InvDescription", item.value("InvDescription"));
        },
        [&](const QString& name, const QString& description) {
            return db.execute("insert into Product (ProdType,ProductName,FullName,InvDescription,PODescription) "
                              "values (2,?,?,?,?)",
                              {name, name, description, description});
        });
}

// nullopt means no such customer, for a key of 0 or below as well as for one without a row. A
// database error throws instead.
std::optional<Customer> LoadCustomer(long key, Connection& db)
{
    if (key <= 0)
        return std::nullopt;
    auto rs = QueryOrThrow(db, "select * from Customer Where CustomerKey=?", {qlonglong(key)});
    if (rs->eof())
        return std::nullopt;
    // Reads from the row rs stands on, so it is usable only after the test for an empty result.
    auto t = [&](const char* column) { return NzText(rs->value(column)).toString(); };
    Customer c;
    c.CompanyName = t("CompanyName");
    c.BillAddress_Addr1 = t("BillingAddress1");
    c.BillAddress_Addr2 = t("BillingAddress2");
    c.BillAddress_Addr3 = t("BillingAddress3");
    c.BillAddress_Addr4 = t("BillingAddress4");
    c.BillAddress_City = t("BillingCity");
    c.BillAddress_State = t("BillingState");
    c.BillAddress_Country = t("BillingCountry");
    c.BillAddress_PostalCode = t("BillingPostalCode");
    c.FullName = t("FullName");
    // The shipping columns are spelled with "Shipp" in the table; the names must stay as they are
    // for the values to be found.
    c.ShipAddress_Addr1 = t("ShippAddress1");
    c.ShipAddress_Addr2 = t("ShippAddress2");
    c.ShipAddress_Addr3 = t("ShippAddress3");
    c.ShipAddress_Addr4 = t("ShippAddress4");
    c.ShipAddress_City = t("ShippCity");
    c.ShipAddress_State = t("ShippState");
    c.ShipAddress_Country = t("ShippCountry");
    c.ShipAddress_PostalCode = t("ShippPostalCode");
    c.ListID = t("ListID");
    c.Phone = t("Phone1");
    c.AltPhone = t("Phone2");
    // The balance is carried as text, like the other members filled here.
    c.TotalBalance = VariantText(NzZero(rs->value("CurrBalance")));
    return c;
}

// Writes the three prices in every case, but the description only when one is given, so an empty
// description keeps the stored text. False means either a database error, which has been shown, or
// that no item has the key, which has not.
bool UpdateProductPrices(long key, double cost, double listPrice, double salesPrice, const QString& description,
                         Connection& db)
{
    QString sql = "update Product set YourCost=?, ListPrice=?, SalesPrice=?";
    // Binds follow the placeholders in the order the text is built: cost, list price, sales price,
    // then the description if present, and the key last. With a description there are five,
    // without it four.
    QVariantList binds{cost, listPrice, salesPrice};
    if (!description.isEmpty()) {
        sql += ", InvDescription=?";
        binds << description;
    }
    sql += " where ProductKey=?";
    binds << qlonglong(key);
    int rows = 0;
    if (!db.execute(sql, binds, &rows)) {
        ShowConnectionErrors(&db);
        return false;
    }
    // The update also succeeds when it matches no row, so the count is what shows that the item
    // exists.
    return rows > 0;
}

// The customer or vendor key of a document. An unknown kind, a failed query and a missing document
// all give -1, and no error is shown. POrder and Receiver give a vendor key, so the caller must
// know from the kind which table it belongs to.
long DocumentPartyKey(const QString& kind, long documentKey, Connection& db)
{
    // The names are matched exactly, letter case included. Each query takes one key and returns
    // one column, which is read by position, so a new kind only needs a row here.
    static const QHash<QString, QString> queries{
        {"Invoice", "Select Customer From Invoice where InvKey=?"},
        {"SOrder", "Select Customer From SOrder where InvKey=?"},
        {"POrder", "Select Vendor AS Customer From POrder where POrdKey=?"},
        {"Receiver", "Select Vendor AS Customer From Receiver where ReceiverKey=?"},
        {"Payment", "Select Customer From Payment where PaymentKey=?"},
        {"PaymentVen", "Select Customer From PaymentVen where PaymentKey=?"},
    };
    const auto it = queries.constFind(kind);
    if (it == queries.constEnd())
        return -1;
    auto rs = db.query(*it, {qlonglong(documentKey)});
    if (!rs || rs->eof())
        return -1;
    return ToLong(rs->value(0));
}

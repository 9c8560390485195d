/*
 * Reads the administrator's details and the user rows into memory, keeps edits there as flags and
 * lists, and writes them back in one transaction. The load records which right columns the Users
 * table has, and adding and writing users follow that list, so SQL names no right column the table
 * lacks. An invalid key marks a user not yet stored: it decides between INSERT and UPDATE, and
 * whether a removal needs a DELETE. The save does not check names, so a caller has to run
 * UserNameProblem first.
 */
#include "security.h"

#include "core/data/connection.h"
#include "core/data/recordset.h"

#include <QSet>

const QVector<SecurityRight>& SecurityRights()
{
    // The position of an entry is its check box index, so inserting or reordering entries shifts
    // the boxes. Captions repeat ("Receiving:" stands for both ReceiveList and ReceiveNew), so
    // only the column identifies a right.
    static const QVector<SecurityRight> rights = {
        {"Company:", "Company", true},
        {"Vendors:", "VendorList", true},
        {"POrders:", "POrderList", false},
        {"Receiving:", "ReceiveList", true},
        {"Pay to Vendors", "PayList", false},
        {"Customers:", "CustomerList", true},
        {"Sale Orders:", "OrderList", false},
        {"Shipping:", "InvoiceList", true},
        {"Payments:", "PaymentList", false},
        {"Reports:", "Report", true},
        {"Vendor:", "VendorNew", true},
        {"POrder:", "POrderNew", false},
        {"Receiving:", "ReceiveNew", true},
        {"Pay to Vendor", "PayNew", false},
        {"Customer:", "CustomerNew", true},
        {"Sale Order:", "OrderNew", false},
        {"Shipping:", "InvoiceNew", true},
        {"Payment:", "PaymentNew", false},
        {"Item:", "ProductNew", true},
        {"Items:", "ProductList", true},
        {"Backup database:", "DbBackup", true},
        {"Restore database:", "DbRestore", true},
        {"Transfer:", "TransferNew", true},
        {"Work Order:", "WorkOrderNew", false},
        {"Point of sale:", "SalesReceiptNew", true},
        {"Transfers:", "TransferList", true},
        {"Work Orders:", "WorkOrderList", false},
        {" Sale Receipt:", "SalesReceiptList", false},
        {"Adjusting :", "AdjustingList", false},
        {"Adjusting:", "AdjustingNew", false},
    };
    return rights;
}

bool SecurityData::load(Connection& db)
{
    auto company = db.query("select CompanyKey,CompanyName,AdminName,AdminPwd from Company order by CompanyKey");
    if (!company)
        return false;
    // Taken from the result's field description, not from a row, so the size is known even when
    // Company is empty.
    const FieldInfo nameField = company->field(company->fieldIndex("AdminName"));
    adminNameSize = nameField.type == FieldType::Text ? nameField.definedSize : 0;
    // Without a row the company fields keep their defaults, and SaveSecurity inserts a row instead
    // of updating one.
    hasCompanyRow = !company->eof();
    if (hasCompanyRow) {
        companyKey = company->value("CompanyKey");
        companyName = company->value("CompanyName").toString();
        adminName = company->value("AdminName").toString();
        adminPwd = company->value("AdminPwd").toString().trimmed();
    }

    auto rs = db.query("select * from Users order by UserKey");
    if (!rs)
        return false;
    rightColumns.clear();
    // Keeps the names as the table spells them. These strings are the keys of each user's rights,
    // and QHash compares them case-sensitively, so later lookups have to use rightColumns.
    for (const SecurityRight& r : SecurityRights())
        if (rs->fieldIndex(r.column) >= 0)
            rightColumns << rs->field(rs->fieldIndex(r.column)).name;
    for (; !rs->eof(); rs->moveNext()) {
        SecurityUser u;
        u.key = rs->value("UserKey");
        u.name = rs->value("UserName").toString();
        u.password = rs->value("UserPwd").toString();
        for (const QString& column : rightColumns) {
            const QVariant v = rs->value(column);
            // Null counts as No and any nonzero number as Yes, so -1 and 1 both load as true;
            // writeUser stores 1 or 0.
            u.rights.insert(column, !v.isNull() && v.toDouble() != 0);
        }
        users.append(u);
    }
    return true;
}

int SecurityData::addUser()
{
    SecurityUser u;
    // The key stays invalid, which makes the save insert this row without the changed flag being
    // set.
    u.name = NewUserName(userNames());
    for (const QString& column : rightColumns)
        u.rights.insert(column, false);
    users.append(u);
    return int(users.size()) - 1;
}

void SecurityData::removeUser(int row)
{
    if (row < 0 || row >= users.size())
        return;
    // A row added in the window and removed before a save has no key, so it just disappears from
    // the list and leaves nothing to delete.
    if (users[row].key.isValid())
        deletedKeys.append(users[row].key);
    users.removeAt(row);
}

QStringList SecurityData::userNames() const
{
    QStringList names;
    for (const SecurityUser& u : users)
        names << u.name;
    return names;
}

QString NewUserName(const QStringList& names)
{
    QSet<QString> taken;
    for (const QString& n : names)
        taken.insert(n.trimmed().toCaseFolded());
    // Starting above the count usually hits a free number at once. With "1User" and "3User" the
    // count is 2, so n starts at 3, "3User" is taken and "4User" is returned. The loop ends
    // because the set of taken names is finite.
    for (qsizetype n = names.size() + 1;; ++n) {
        const QString name = QString::number(n) + "User";
        if (!taken.contains(name.toCaseFolded()))
            return name;
    }
}

QString UserNameProblem(const QStringList& names)
{
    QSet<QString> seen;
    for (const QString& n : names) {
        // Compares the trimmed, case-folded form, so "Ann" and " ann " clash, and a name of spaces
        // is blank.
        const QString name = n.trimmed();
        if (name.isEmpty())
            return "A user name cannot be blank.";
        if (seen.contains(name.toCaseFolded()))
            return "The user name \"" + name + "\" is given to more than one user.";
        seen.insert(name.toCaseFolded());
    }
    return QString();
}

namespace {

// A Company row: the administrator's fields, and 0 in every other numeric and Yes/No column.
bool addCompanyRow(Connection& db, const SecurityData& data)
{
    // The condition matches no row; the query serves only to learn the columns and their types.
    auto shape = db.query("select * from Company where 1=0");
    if (!shape)
        return false;
    QStringList columns = {"AdminName", "AdminPwd"};
    QVariantList values = {data.adminName, data.adminPwd};
    // The first column is the key, which the database assigns.
    for (int i = 1; i < shape->fieldCount(); ++i) {
        const FieldInfo f = shape->field(i);
        if (f.type == FieldType::Integer || f.type == FieldType::Double || f.type == FieldType::Boolean) {
            columns << f.name;
            values << 0;
        }
    }
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << "?";
    return db.execute("INSERT INTO Company (" + columns.join(", ") + ") VALUES (" + marks.join(", ") + ")", values);
}

bool writeUser(Connection& db, const SecurityData& data, const SecurityUser& u)
{
    QStringList columns = {"UserName"};
    QVariantList values = {u.name};
    // An unchanged password is left out of the statement, so an edit of name or rights leaves the
    // stored one as it is.
    if (u.passwordChanged) {
        columns << "UserPwd";
        values << u.password;
    }
    for (const QString& column : data.rightColumns) {
        columns << column;
        values << (u.rights.value(column, false) ? 1 : 0);
    }
    if (!u.key.isValid()) {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << "?";
        return db.execute("INSERT INTO Users (" + columns.join(", ") + ") VALUES (" + marks.join(", ") + ")", values);
    }
    values << u.key;
    // Joining UserName and Company gives "UserName = ?, Company = ? WHERE UserKey = ?". Values are
    // bound by position, so the key has to be appended last.
    return db.execute("UPDATE Users SET " + columns.join(" = ?, ") + " = ? WHERE UserKey = ?", values);
}

} // namespace

bool SaveSecurity(Connection& db, const SecurityData& data)
{
    // Each early return below leaves the transaction uncommitted, so a failed statement keeps none
    // of the earlier ones.
    Transaction t(db);
    if (!t.ok())
        return false;
    if (data.companyChanged || !data.hasCompanyRow) {
        const bool written = data.hasCompanyRow
            ? db.execute("UPDATE Company SET AdminName = ?, AdminPwd = ? WHERE CompanyKey = ?",
                         {data.adminName, data.adminPwd, data.companyKey})
            : addCompanyRow(db, data);
        if (!written)
            return false;
    }
    // Deletions go before the writes, so a name given up by a deleted user is already free when
    // another row takes it.
    for (const QVariant& key : data.deletedKeys)
        if (!db.execute("DELETE FROM Users WHERE UserKey = ?", {key}))
            return false;
    // New rows are written whatever their changed flag says. As data is const, they get no key
    // here, and saving the same data again would insert them again.
    for (const SecurityUser& u : data.users)
        if ((u.changed || !u.key.isValid()) && !writeUser(db, data, u))
            return false;
    return t.commit();
}

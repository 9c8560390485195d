/*
 * Describes the master lists in one table and builds and opens the queries behind them.
 * MasterListKindFor finds a list's entry, MasterListQuery makes its select, and MasterListSql adds
 * the filter and order, or the restriction to one party. OpenListRecordset runs the finished text.
 * QueryColumns and FieldNames report column names, the first from a query text and the second from
 * an open recordset. Two further helpers write starting data: the own location and the statement
 * captions.
 */
#include "masterlist.h"

#include "core/appstate.h"
#include "core/base/inifile.h"
#include "core/data/connection.h"
#include "core/data/dberrors.h"
#include "core/data/dialect.h"
#include "core/data/recordset.h"
#include "listsort.h"

const QVector<MasterListKind>& MasterListKinds()
{
    // Built on the first call and constant afterwards, so the pointers MasterListKindFor returns
    // stay valid while the program runs. The values are positional: a new entry must follow the
    // order of the struct's members.
    static const QVector<MasterListKind> kinds = {
        {"Customer", "CustomerList", "Customers", 1010, "CustomerBalance2", "&Customer", "Customer &Balance",
         "Customer Label", "Print Customer List"},
        {"Vendor", "VendorList", "Vendors", 1005, "VendorBalance2", "&Vendor", "Vendor &Balance", "Vendor Label",
         "Print Vendor List"},
        {"Product", "ProductList", "Products", 1021, "Stock", "&Product", "", "View Product data", "Print Product data"},
        {"Warehouse", "Warehouse", "Warehouse", 1021, "Warehouse", "", "", "", ""},
        {"PaymentTerms", "PaymentTerms", "Payment Terms", 1021, "PaymentTerms", "Payment te&rms", "",
         "View Payment Terms", "Print Payment Terms"},
        {"Comments", "Comments", "Comments", 1021, "Comments", "", "", "", ""},
        {"CustomerType", "CustomerType", "CustomerType", 1021, "CustomerType", "", "", "", ""},
        {"JobType", "JobType", "JobType", 1021, "JobType", "", "", "", ""},
        {"CustomerTax", "CustomerTax", "CustomerTax", 1021, "SalesTaxCode", "", "", "", ""},
        {"ShipVia", "ShipVia", "ShipVia", 1021, "ShipMethod", "", "", "", ""},
        {"PaymentMethod", "PaymentMethod", "PaymentMethod", 1021, "PaymentMethod", "", "", "", ""},
        {"VendorType", "VendorType", "VendorType", 1021, "VendorType", "", "", "", ""},
    };
    return kinds;
}

const MasterListKind* MasterListKindFor(const QString& regim)
{
    // The comparison is exact, letter case included; an unknown name gives nullptr, which callers
    // must test for.
    for (const MasterListKind& k : MasterListKinds())
        if (k.regim == regim)
            return &k;
    return nullptr;
}

bool IsPartyOrItemList(const QString& regim)
{
    return regim == QLatin1String("Customer") || regim == QLatin1String("Vendor") || regim == QLatin1String("Product");
}

bool IsLookupList(const QString& regim)
{
    // Defined by exclusion: a kind newly added to the table counts as a lookup list unless it is
    // excluded here or in IsPartyOrItemList. A name not in the table is no lookup list.
    return MasterListKindFor(regim) && !IsPartyOrItemList(regim) && regim != QLatin1String("Warehouse");
}

QString MasterListQuery(const QString& regim, const Dialect& d)
{
    const MasterListKind* kind = MasterListKindFor(regim);
    if (!kind)
        return QString();
    if (IsPartyOrItemList(regim))
        return QStringLiteral("select * from ") + kind->table;
    // The column is stored as Inactive but shown as Active, so the answer is turned round: 0 reads
    // "Yes". engineText receives both spellings of the condition, iif and case, to suit the
    // database in use.
    const QString active = d.engineText(QStringLiteral("iif(Inactive,'No','Yes')"),
                                        QStringLiteral("(case Inactive when 0 then 'Yes' else 'No' end)"));
    // Each choice must end with a comma, because the Active expression follows directly. The last
    // branch serves CustomerType, JobType and VendorType, and also any new kind without a branch
    // of its own, whose table then needs a FullName column.
    QString columns;
    if (regim == QLatin1String("Warehouse"))
        columns = QStringLiteral("FullName, ");
    else if (regim == QLatin1String("PaymentTerms"))
        columns = QStringLiteral("PaymentTerm,");
    else if (regim == QLatin1String("Comments"))
        columns = QStringLiteral("Comments, ");
    else if (regim == QLatin1String("CustomerTax"))
        columns = QStringLiteral("TaxCode,Description,")
                  + d.engineText(QStringLiteral("iif(Taxable,'Yes','No')"),
                                 QStringLiteral("(case Taxable when 0 then 'No' else 'Yes' end)"))
                  + QStringLiteral(" As Taxable,");
    else if (regim == QLatin1String("ShipVia"))
        columns = QStringLiteral("ShippingMethod,");
    else if (regim == QLatin1String("PaymentMethod"))
        columns = QStringLiteral("PaymentMethod,PaymentType,");
    else
        columns = QStringLiteral("FullName,");
    // The key is selected first because lists treat column 0 as the record key: SearchList skips
    // it and templates never hide it. It is renamed CustomerKey, the key name MasterListSql uses.
    return QStringLiteral("select PKey As CustomerKey,") + columns + active + QStringLiteral(" As Active from ")
           + kind->table;
}

QString MasterListSql(const QString& base, const QString& filterClause, const QString& sortClause, long party)
{
    QString sql = base;
    // A party below 1 means no party. The base text must not have a Where or an Order by of its
    // own, since one is appended here.
    if (party < 1) {
        if (!filterClause.isEmpty())
            sql += QStringLiteral(" Where ") + filterClause;
        return sql + ListOrderBy(sortClause, MasterListKeyColumn);
    }
    // For a party, filterClause and sortClause are ignored: party 42 adds " Where BalanceDue>0 and
    // CustomerKey=42". The base query must therefore supply a BalanceDue column.
    return sql + QStringLiteral(" Where BalanceDue>0 and CustomerKey=") + QString::number(party);
}

QStringList QueryColumns(Connection& db, const QString& sql, const QVariantList& binds)
{
    // The condition 1=0 lets the database describe the columns without returning a row. As sql
    // becomes a subquery, pass it without its ORDER BY, which some servers refuse there. The binds
    // are still needed for its placeholders.
    auto rs = QueryOrThrow(db, QStringLiteral("select * from (") + sql + QStringLiteral(") q where 1=0"), binds);
    QStringList out;
    for (int i = 0; i < rs->fieldCount(); ++i)
        out << rs->field(i).name;
    return out;
}

std::unique_ptr<Recordset> OpenListRecordset(Connection& db, const QString& sql, CursorType cursor,
                                             const QVariantList& binds)
{
    auto rs = std::make_unique<Recordset>();
    // A failed open throws, so the caller never receives a null or unopened recordset. An empty
    // list is returned without a move to the first row.
    if (!rs->open(sql, db, cursor, LockType::BatchOptimistic, binds))
        ThrowFirstError(&db, QStringLiteral("The list could not be read."));
    if (rs->recordCount() > 0)
        rs->moveFirst();
    return rs;
}

QStringList FieldNames(const Recordset& rs)
{
    // Reads the names from the recordset at hand, without the extra query QueryColumns runs.
    QStringList out;
    for (int i = 0; i < rs.fieldCount(); ++i)
        out << rs.field(i).name;
    return out;
}

void AddOwnLocation(Connection& db)
{
    // Inserts without looking for an existing own location, so the caller must first make sure
    // that it is missing.
    if (!db.execute(QStringLiteral("insert into Warehouse (FullName) values (?)"), {QString::fromLatin1(OwnLocationName)}))
        ThrowFirstError(&db, QStringLiteral("The own location could not be added."));
}

void SeedStatementCaptions(const QString& regim)
{
    IniFile ini = IniFile::load(MainIniPath());
    // Label6 serves as the mark that the captions were seeded: when it is absent or holds
    // "nnnema", all five are written, replacing any Label0 to Label3 already there. Otherwise
    // nothing is touched, which keeps captions that were changed later.
    if (ini.value(regim, QStringLiteral("Label6")).value_or(QStringLiteral("nnnema")) != QLatin1String("nnnema"))
        return;
    ini.setValue(regim, QStringLiteral("Label0"), QStringLiteral("Date from:"));
    ini.setValue(regim, QStringLiteral("Label1"), QStringLiteral(" to:"));
    ini.setValue(regim, QStringLiteral("Label2"), QStringLiteral("Begining balance: "));
    ini.setValue(regim, QStringLiteral("Label3"), QStringLiteral("Current balance: "));
    ini.setValue(regim, QStringLiteral("Label6"), QStringLiteral("Statement"));
    ini.save(MainIniPath());
}

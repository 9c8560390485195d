/*
 * Reads assemblies and location addresses for the work-order window. Both assembly look-ups share
 * one column list and one row conversion, so their results are filled alike. A missing row comes
 * back as nullopt while a database error is thrown, which lets callers tell them apart.
 */
#include "workorderpicks.h"

#include "core/base/values.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"

namespace {

// The recordset must stand on a row; both callers test eof first. Any nonzero HoldSales counts as
// on hold, so -1 and 1 act alike.
AssemblyItem assemblyOf(const Recordset& rs)
{
    AssemblyItem a;
    a.key = ToLong(NzZero(rs.value(QStringLiteral("ProductKey"))));
    a.fullName = NzText(rs.value(QStringLiteral("FullName"))).toString();
    a.description = NzText(rs.value(QStringLiteral("InvDescription"))).toString();
    a.cost = ToDouble(NzZero(rs.value(QStringLiteral("YourCost"))));
    a.onHold = ToLong(NzZero(rs.value(QStringLiteral("HoldSales")))) != 0;
    return a;
}

// The trailing blank matters: the where clause is appended directly.
const char* const AssemblyColumns = "select ProductKey, FullName, InvDescription, YourCost, HoldSales from Product ";

} // namespace

std::optional<AssemblyItem> ReadAssembly(long key, Connection& db)
{
    auto rs = QueryOrThrow(db, QString::fromLatin1(AssemblyColumns) + QStringLiteral("where ProductKey = ?"),
                           {qlonglong(key)});
    if (rs->eof())
        return std::nullopt;
    return assemblyOf(*rs);
}

std::optional<AssemblyItem> FindAssemblyByCode(const QString& text, Connection& db)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // The text is bound twice, once for each placeholder.
    auto rs = QueryOrThrow(db,
                           QString::fromLatin1(AssemblyColumns)
                               + QStringLiteral("where (FullName = ? or ProductCode = ?) and ProdType = 12 "
                                                "order by ProductKey"),
                           {t, t});
    if (rs->eof())
        return std::nullopt;
    return assemblyOf(*rs);
}

std::optional<QStringList> LocationAddress(long key, Connection& db)
{
    auto rs = QueryOrThrow(db, QStringLiteral("select Address1, Address2, Address3, Address4 from Warehouse "
                                              "where PKey = ?"),
                           {qlonglong(key)});
    if (rs->eof())
        return std::nullopt;
    // A found location gives exactly four entries, blank ones included, so positions match address
    // lines.
    QStringList out;
    for (int i = 0; i < 4; ++i)
        out << NzText(rs->value(i)).toString();
    return out;
}

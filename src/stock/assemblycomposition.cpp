/*
 * Translates between a work order's lines and the ProductSet rows of its assembly. Stored rows and
 * lines are both reduced to lists of CompositionRow, with quantities for one assembly, and that
 * common form is what gets compared and written. FillCompositionLines goes the other way, from
 * components to lines multiplied up by the build quantity, while RescaleBuildLines adjusts lines
 * already there. Row order matters: comparing and rewriting both pair rows by position, which is
 * why the reads sort by Pkey.
 */
#include "assemblycomposition.h"

#include "core/base/values.h"
#include "core/data/dberrors.h"
#include "core/data/linerecordsetmodel.h"
#include "core/data/recordset.h"

#include <cmath>

namespace {

// Keeps the division in CompositionOfLines defined; FillCompositionLines multiplies by the same
// value, so both directions agree on a build quantity of 0.
double perBuild(double quantity) { return quantity == 0 ? 1 : quantity; }

// The tolerance is relative because quantities that come from a division may miss the stored value
// in the last digits. Near 1000 a difference of 0.000001 still passes, while zero equals only
// zero.
bool sameQuantity(double a, double b)
{
    return a == b || std::fabs(a - b) <= 1e-9 * std::max(std::fabs(a), std::fabs(b));
}

} // namespace

QList<CompositionRow> ReadAssemblyComposition(long assemblyKey, Connection& db)
{
    auto rs = QueryOrThrow(db, QStringLiteral("select Component, Quantity from ProductSet where ProductGroup = ? "
                                              "order by Pkey"),
                           {qlonglong(assemblyKey)});
    QList<CompositionRow> out;
    for (; !rs->eof(); rs->moveNext())
        out << CompositionRow{long(ToLong(NzZero(rs->value(0)))), ToDouble(NzZero(rs->value(1)))};
    return out;
}

QList<CompositionRow> CompositionOfLines(const Recordset& lines, double buildQuantity)
{
    // A missing ProductKey or Quantity field gives an empty list, which the callers below take as
    // nothing to compare or store. A missing ItemType is tolerated: the lines then count as type
    // 0.
    const int key = lines.fieldIndex(QStringLiteral("ProductKey"));
    const int quantity = lines.fieldIndex(QStringLiteral("Quantity"));
    const int type = lines.fieldIndex(QStringLiteral("ItemType"));
    QList<CompositionRow> out;
    if (key < 0 || quantity < 0)
        return out;
    const double q = perBuild(buildQuantity);
    for (int row = 0; row < lines.recordCount(); ++row) {
        const long item = ToLong(NzZero(lines.valueAt(row, key)));
        const long itemType = type >= 0 ? ToLong(NzZero(lines.valueAt(row, type))) : 0;
        if (item <= 0 || itemType == GroupHeadType || itemType == GroupFootType)
            continue;
        // With a build quantity of 5, a line of 10 gives 2 per assembly. Two lines of the same
        // item stay two rows and are not summed.
        out << CompositionRow{item, ToDouble(NzZero(lines.valueAt(row, quantity))) / q};
    }
    return out;
}

bool SameComposition(const QList<CompositionRow>& a, const QList<CompositionRow>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].component != b[i].component || !sameQuantity(a[i].quantity, b[i].quantity))
            return false;
    return true;
}

bool AssemblyCompositionChanged(long assemblyKey, const Recordset& lines, double buildQuantity, Connection& db)
{
    const QList<CompositionRow> wanted = CompositionOfLines(lines, buildQuantity);
    if (wanted.isEmpty())
        return false;
    return !SameComposition(ReadAssemblyComposition(assemblyKey, db), wanted);
}

bool WriteAssemblyComposition(long assemblyKey, const Recordset& lines, double buildQuantity, Connection& db)
{
    const QList<CompositionRow> wanted = CompositionOfLines(lines, buildQuantity);
    // Without this exit the last loop would delete the whole stored composition whenever the lines
    // name no item.
    if (wanted.isEmpty())
        return true;
    auto rs = db.query(QStringLiteral("select Pkey from ProductSet where ProductGroup = ? order by Pkey"),
                       {qlonglong(assemblyKey)});
    if (!rs)
        return false;
    QList<qlonglong> stored;
    for (; !rs->eof(); rs->moveNext())
        stored << rs->value(0).toLongLong();
    rs.reset();
    // With 3 stored rows and 2 wanted, two are updated and the third is deleted by the loop below;
    // with 4 wanted, three are updated and one is inserted.
    for (int i = 0; i < wanted.size(); ++i) {
        const QVariantList values{qlonglong(assemblyKey), qlonglong(wanted[i].component), wanted[i].quantity};
        const bool ok = i < stored.size()
                            ? db.execute(QStringLiteral("update ProductSet set ProductGroup = ?, Component = ?, "
                                                        "Quantity = ? where Pkey = ?"),
                                         values + QVariantList{stored[i]})
                            : db.execute(QStringLiteral("insert into ProductSet (ProductGroup, Component, Quantity) "
                                                        "values (?, ?, ?)"),
                                         values);
        if (!ok)
            return false;
    }
    for (int i = int(wanted.size()); i < stored.size(); ++i)
        if (!db.execute(QStringLiteral("delete from ProductSet where Pkey = ?"), {stored[i]}))
            return false;
    return true;
}

int FillCompositionLines(LineRecordsetModel& lines, const LineColumns& c, const QList<GroupComponent>& components,
                         double buildQuantity)
{
    LineRecordsetModel::BulkChange hold(lines);
    Recordset* rs = lines.recordset();
    // Runs from the last row to the first, so that a removal does not shift the rows still to go.
    for (int row = rs ? rs->recordCount() - 1 : -1; row >= 0; --row)
        lines.removeLine(row);
    const double q = perBuild(buildQuantity);
    for (const GroupComponent& m : components) {
        const int row = lines.appendLine();
        if (row < 0)
            break;
        const double quantity = q * m.quantity;
        lines.setValue(row, c.productKey, qlonglong(m.item.key));
        lines.setValue(row, c.item, m.item.fullName);
        lines.setValue(row, c.description, m.item.description);
        lines.setValue(row, c.taxable, QStringLiteral("N"));
        lines.setValue(row, c.quantity, quantity);
        lines.setValue(row, c.price, m.item.price);
        lines.setValue(row, c.amount, quantity * m.item.price);
        lines.setValue(row, c.itemType, qlonglong(m.item.type));
    }
    // Counted before the empty line is added, so no components returns 0 although one line is
    // left.
    const int count = rs ? rs->recordCount() : 0;
    if (count == 0)
        lines.appendLine();
    return count;
}

bool RescaleBuildLines(LineRecordsetModel& lines, const LineColumns& c, double oldQuantity, double newQuantity)
{
    Recordset* rs = lines.recordset();
    const int count = rs ? rs->recordCount() : 0;
    // Unlike perBuild, an old quantity of 0 is not read as 1 here, since no ratio can be formed
    // from it.
    if (oldQuantity == 0 || count == 0)
        return false;
    LineRecordsetModel::BulkChange hold(lines);
    // From a build quantity of 5 to 8, a line of 10 becomes 10 * 8 / 5 = 16. Only the quantity
    // cell is written.
    for (int row = 0; row < count; ++row)
        lines.setValue(row, c.quantity, ToDouble(NzZero(lines.value(row, c.quantity))) * newQuantity / oldQuantity);
    return true;
}

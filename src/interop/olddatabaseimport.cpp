#include "olddatabaseimport.h"

#include "columnsize.h"
#include "foldednames.h"
#include "multirowinsert.h"
#include "core/base/apperror.h"
#include "core/base/filenumber.h"
#include "core/base/values.h"
#include "core/data/connection.h"
#include "core/data/dialect.h"
#include "core/data/recordset.h"
#include "core/data/recordsetfields.h"
#include "core/lookups.h"
#include "core/numbering.h"
#include "database/schemacatalog.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

// The descriptions of a connection's errors, one a line.
QString errorsOf(const Connection& c, const QString& fallback)
{
    QStringList lines;
    for (const DbError& e : c.errors())
        lines << e.description;
    return lines.isEmpty() ? fallback : lines.join('\n');
}

class Failure {
public:
    Failure(QString table, QString error) : table(std::move(table)), error(std::move(error)) {}
    QString table;
    QString error;
};

std::unique_ptr<Recordset> queryOrFail(Connection& c, const QString& table, const QString& sql,
                                       const QVariantList& binds = {})
{
    auto rs = c.query(sql, binds);
    if (!rs)
        throw Failure(table, errorsOf(c, QStringLiteral("Query failed: ") + sql));
    return rs;
}

// The rows one import reads from its source, counted against the cap.
class ReadBudget {
public:
    explicit ReadBudget(qint64 cap) : cap_(cap) {}
    // Counts one row read; throws Failure once more than the cap were read.
    void take(const QString& table)
    {
        if (++read_ > cap_)
            throw Failure(table, QStringLiteral("The source database holds more than %1 rows in the tables the import "
                                                "reads; one import reads at most that many.")
                                     .arg(cap_));
    }
    // A limit for the next query: one row past what is left, so that going over is seen.
    QString limit(const Dialect& d) const { return d.rowLimit(std::max<qint64>(cap_ - read_, 0) + 1); }

private:
    qint64 cap_;
    qint64 read_ = 0;
};

// A source query read row by row (the file's engine streams it) and never past the budget.
std::unique_ptr<Recordset> walkOrFail(Connection& c, const QString& table, const QString& sql, const ReadBudget& budget,
                                      const QVariantList& binds = {})
{
    auto rs = std::make_unique<Recordset>();
    const QString bounded = sql + budget.limit(c.dialect());
    if (!rs->open(bounded, c, CursorType::ForwardOnly, LockType::ReadOnly, binds))
        throw Failure(table, errorsOf(c, QStringLiteral("Query failed: ") + bounded));
    return rs;
}

// A table of the source is read only when it is a table: a view of that name may give rows
// without end, and is refused by its name.
void requireSourceTable(Connection& source, const QString& table)
{
    auto rs = queryOrFail(source, table, source.dialect().baseTableQuery(), {table});
    if (rs->eof())
        throw Failure(table, QStringLiteral("%1 of the source database is no table (a view, or missing); only tables "
                                            "are read.")
                                 .arg(table));
}

// Whether the company schema gives the column a default; a column it does not know may have one.
bool hasDefault(const QString& table, const QString& column)
{
    const CatalogTable* t = FindCatalogTable(table);
    const CatalogColumn* c = t ? t->column(column) : nullptr;
    return !c || c->kind == ColumnKind::Key || c->kind == ColumnKind::YesNo || !c->defaultValue.isEmpty();
}

// A source value for a column of the company schema: a text in a number or Yes/No column (as an
// older version kept some) read as files write numbers, a blank one as Null. Throws Failure for
// a text that is no number.
QVariant forColumn(const QString& table, const QString& column, QVariant v)
{
    if (v.typeId() != QMetaType::QString)
        return v;
    const CatalogTable* t = FindCatalogTable(table);
    const CatalogColumn* c = t ? t->column(column) : nullptr;
    if (!c || (c->kind != ColumnKind::Integer && c->kind != ColumnKind::Number && c->kind != ColumnKind::YesNo))
        return v;
    const QString text = v.toString().trimmed();
    if (text.isEmpty())
        return QVariant(QMetaType(QMetaType::QString));
    if (c->kind == ColumnKind::YesNo && text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return 1;
    if (c->kind == ColumnKind::YesNo && text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return 0;
    const std::optional<double> n = FileNumber(text);
    if (!n || (c->kind == ColumnKind::Integer && std::fabs(*n) > 9.0e18))
        throw Failure(table, QStringLiteral("Column %1: the value \"%2\" is no number.").arg(column, v.toString()));
    if (c->kind == ColumnKind::YesNo)
        return *n != 0 ? 1 : 0;
    if (c->kind == ColumnKind::Integer)
        return qlonglong(std::llround(*n));
    return *n;
}

// Copies one table; returns the rows added. Throws Failure.
int copyTable(Connection& source, Connection& target, const OldImportTable& t, ReadBudget& budget)
{
    requireSourceTable(source, t.table);
    auto src = walkOrFail(source, t.table, QStringLiteral("select * from ") + t.table + QLatin1Char(' '), budget);
    if (src->eof())
        return 0;
    const int match = FieldIndexByName(src.get(), t.matchColumn);
    if (match < 0)
        throw Failure(t.table, QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                                              "name or ordinal.")
                                   + QStringLiteral(" (") + t.matchColumn + QLatin1Char(')'));

    // The target's columns, as it spells them; the source's first column is its key.
    auto shape = queryOrFail(target, t.table, QStringLiteral("select * from ") + t.table + QStringLiteral(" where 1=0"));
    QVector<int> from;
    QStringList to;
    QVector<bool> defaulted;
    for (int i = 1; i < src->fieldCount(); ++i) {
        const int ti = FieldIndexByName(shape.get(), src->field(i).name);
        if (ti >= 0 && !to.contains(shape->field(ti).name)) {
            from << i;
            to << shape->field(ti).name;
            defaulted << hasDefault(t.table, to.last());
        }
    }

    // The names the target holds, read once.
    FoldedNames names;
    auto held = queryOrFail(target, t.table, QStringLiteral("select ") + t.matchColumn + QStringLiteral(" from ") + t.table);
    for (; !held->eof(); held->moveNext()) {
        const QVariant v = held->value(0);
        if (!v.isNull())
            names.insert(v.toString());
    }

    // Null is not written, so that the target's default applies. Into a column without a
    // default, Null is what not writing it leaves, so only the defaulted columns can make rows
    // differ; consecutive rows with the same columns go into one statement, in the source's order.
    std::optional<MultiRowInsert> writer;
    QVector<int> columns, rowColumns;
    QVariantList values;
    int added = 0;
    auto flush = [&] {
        if (writer && !writer->flush())
            throw Failure(t.table, errorsOf(target, QStringLiteral("The rows cannot be written.")));
    };
    for (; !src->eof(); src->moveNext()) {
        budget.take(t.table);
        const QString name = NzText(src->value(match)).toString();
        if (name.isEmpty() || !names.insert(name))
            continue;
        rowColumns.clear();
        values.clear();
        for (int k = 0; k < from.size(); ++k) {
            QVariant v = forColumn(t.table, to[k], src->value(from[k]));
            if (!defaulted[k] || (v.isValid() && !v.isNull())) {
                rowColumns << k;
                values << std::move(v);
            }
        }
        if (!writer || rowColumns != columns) {
            flush();
            columns = rowColumns;
            QStringList written;
            for (int k : std::as_const(columns))
                written << to[k];
            writer.emplace(target, t.table, written);
        }
        if (!writer->add(values))
            throw Failure(t.table, errorsOf(target, QStringLiteral("The rows cannot be written.")));
        ++added;
    }
    if (!src->isOpen()) // the engine failed in the middle of the rows
        throw Failure(t.table, errorsOf(source, QStringLiteral("The rows cannot be read.")));
    flush();
    return added;
}

} // namespace

const QVector<OldImportTable>& OldImportTables()
{
    static const QVector<OldImportTable> tables = {
        {"CustomerType", "FullName"}, {"VendorType", "FullName"}, {"Customer", "FullName"},
        {"Vendor", "FullName"},       {"Product", "FullName"},    {"Warehouse", "FullName"},
        {"Comments", "Comments"},     {"ShipMethod", "ShippingMethod"}, {"Template", "TemplateName"},
    };
    return tables;
}

OldImportOutcome CopyOldDatabaseLists(Connection& source, Connection& target, qint64 maxRows)
{
    OldImportOutcome out;
    ReadBudget budget(maxRows);
    try {
        Transaction tx(target);
        if (!tx.ok())
            throw Failure(QString(), errorsOf(target, QStringLiteral("The transaction cannot be started.")));
        for (const OldImportTable& t : OldImportTables())
            out.added << copyTable(source, target, t, budget);
        if (!tx.commit())
            throw Failure(QString(), errorsOf(target, QStringLiteral("The transaction cannot be committed.")));
        out.ok = true;
    } catch (const Failure& f) {
        out.table = f.table;
        out.error = f.error;
        out.added.clear();
    } catch (const AppError& e) {
        out.error = e.description();
        out.added.clear();
    }
    return out;
}

QString OnHandQueryText(const Dialect& d)
{
    auto sumOf = [](const QString& column, const QString& sum, const QString& table) {
        return QStringLiteral("(SELECT ProductKey, Sum(%1) AS %2 from %3 Where (Status < 2 Or Status is null) And "
                              "Warehouse = ? GROUP BY ProductKey)")
            .arg(column, sum, table);
    };
    return QStringLiteral("select Stock.CustomerKey,Stock.FullName,Stock.CompanyName,")
           + d.ifNull(QStringLiteral("LocReceiv.SumReceiv"), QStringLiteral("0")) + QLatin1Char('-')
           + d.ifNull(QStringLiteral("LocInvoice.SumInvoice"), QStringLiteral("0"))
           + QStringLiteral(" As On_Location,Stock.ListPrice,Stock.YourCost,Stock.SalesPrice,Stock.On_Hand,Stock.Taxable "
                            "from (Stock left Join ")
           + sumOf(QStringLiteral("ToDayReceiv"), QStringLiteral("SumReceiv"), QStringLiteral("ReceiverDetail"))
           + QStringLiteral(" As LocReceiv ON Stock.CustomerKey = LocReceiv.ProductKey) left Join ")
           + sumOf(QStringLiteral("Quantity"), QStringLiteral("SumInvoice"), QStringLiteral("InvoiceDetail"))
           + QStringLiteral(" As LocInvoice ON Stock.CustomerKey = LocInvoice.ProductKey");
}

OpeningReceiptOutcome WriteOpeningReceipt(Connection& source, Connection& target, const QDate& today, qint64 maxRows)
{
    OpeningReceiptOutcome out;
    ReadBudget budget(maxRows);
    static const QStringList lineColumns = {"ProductKey", "ProductCode", "Description", "Taxable", "ToDayReceiv",
                                            "UnitPrice",  "Costs",       "Extention",   "Warehouse", "ReceiverNomer"};
    try {
        // Everything is read before the target is locked for writing.
        FoldedNames items;
        auto held = queryOrFail(target, "Product", "select ProductKey,FullName from Product order by ProductKey");
        for (; !held->eof(); held->moveNext())
            if (!held->value(1).isNull())
                items.insert(held->value(1).toString(), long(held->value(0).toLongLong()));

        QVector<QVariantList> lines; // without the number
        double total = 0;
        const QString onHand = OnHandQueryText(source.dialect());
        // The locations first, so that one walk is open at a time; the Stock view is the
        // source's own and is read as what it is, within the budget.
        for (const QString& table : {QStringLiteral("Warehouse"), QStringLiteral("ReceiverDetail"), QStringLiteral("InvoiceDetail")})
            requireSourceTable(source, table);
        QVector<std::pair<QVariant, QString>> locations;
        {
            auto rs = walkOrFail(source, "Warehouse", "select PKey, FullName from Warehouse ", budget);
            for (; !rs->eof(); rs->moveNext()) {
                budget.take("Warehouse");
                locations.append({rs->value(0), NzText(rs->value(1)).toString()});
            }
            if (!rs->isOpen())
                throw Failure("Warehouse", errorsOf(source, QStringLiteral("The rows cannot be read.")));
        }
        for (const auto& [location, locationName] : std::as_const(locations)) {
            const long warehouse = WarehouseKeyByName(locationName, target);
            auto rs = walkOrFail(source, "Stock", onHand, budget, {location, location});
            for (; !rs->eof(); rs->moveNext()) {
                budget.take("Stock");
                const double amount = FileNumber(rs->value("On_Location")).value_or(0);
                if (amount == 0)
                    continue;
                const QString name = NzText(rs->value("FullName")).toString();
                const long item = name.isEmpty() ? 0 : items.key(name);
                if (item == 0) // a nameless item was not copied; no line books it on another item
                    continue;
                // The cost as the item row gave it (Null stays Null), a text read as files write numbers.
                const std::optional<double> unitCost = FileNumber(rs->value("YourCost"));
                const QVariant cost = unitCost ? QVariant(*unitCost) : QVariant(QMetaType(QMetaType::Double));
                const double extention = unitCost.value_or(0) * amount;
                total += extention;
                lines.append({qlonglong(item), CutToColumn("ReceiverDetail", "ProductCode", name),
                              CutToColumn("ReceiverDetail", "Description", rs->value("CompanyName")),
                              CutToColumn("ReceiverDetail", "Taxable", rs->value("Taxable")), amount, cost, cost,
                              extention, qlonglong(warehouse)});
            }
            if (!rs->isOpen())
                throw Failure("Stock", errorsOf(source, QStringLiteral("The rows cannot be read.")));
        }

        Transaction tx(target);
        if (!tx.ok())
            throw Failure("Receiver", errorsOf(target, QStringLiteral("The transaction cannot be started.")));
        const NumberClaim claim = ClaimDocumentNumber("Receiver", NextReceiverNumber(target), true, target);
        if (claim.status != ClaimStatus::Claimed && claim.status != ClaimStatus::Renumbered)
            throw Failure("Receiver", errorsOf(target, QStringLiteral("The receipt number cannot be claimed.")));
        // A receipt of goods (kind 0), so that the Receiving list shows it.
        if (!target.execute("insert into Receiver (TxnType,Date,DateReceived,ReceiverNomer,KeyCode,Subtotal,Total) "
                            "values (0,?,?,?,?,?,?)",
                            {today, today, claim.number, QStringLiteral("Initial receiving"), total, total}))
            throw Failure("Receiver", errorsOf(target, QStringLiteral("The receipt cannot be written.")));
        MultiRowInsert writer(target, "ReceiverDetail", lineColumns);
        for (QVariantList& line : lines) {
            line << claim.number;
            if (!writer.add(line))
                throw Failure("ReceiverDetail", errorsOf(target, QStringLiteral("The lines cannot be written.")));
        }
        if (!writer.flush() || !tx.commit())
            throw Failure("ReceiverDetail", errorsOf(target, QStringLiteral("The lines cannot be written.")));
        out.ok = true;
        out.number = claim.number;
        out.lines = int(lines.size());
        out.total = total;
    } catch (const Failure& f) {
        out.error = f.error;
    } catch (const AppError& e) {
        out.error = e.description();
    }
    return out;
}

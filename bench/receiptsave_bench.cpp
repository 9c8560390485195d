// The receipt save with its item cost update: a new receipt of 500 lines saved over 1,000,000
// stored receipt lines, then saved again with every line changed, against the same header, line
// writes and item averages through the engine's C API with prepared statements, in one
// transaction, in the same run. Targets: at most 3x on SQLite and 1.5x on PostgreSQL.
#include "benchsupport.h"
#include "capiwriter.h"
#include "savebench.h"

#include "core/data/dialect.h"
#include "database/schema.h"
#include "database/schemacatalog.h"
#include "stock/receiptlayout.h"
#include "stock/receiptqueries.h"
#include "stock/receiptsave.h"

#include <QCoreApplication>

namespace {

namespace C = ReceiptColumn;

// Saves a receipt twice per round through ReceiptSave and twice through Bare, timing only the
// writes. measure fills one database with items and old receipt lines, then runs five rounds on
// it; the two sides use numbers of their own (B0 and C0, B1 and C1), so receipts pile up without
// colliding. Bare takes its rows from lineValues, whose values must stay in the order of the
// column list below, and its costs step has to follow the line writes inside the same transaction.
// The list is also split at ', ', so that separator must be kept exactly.
const char* const LineColumns = "ProductKey, ReceiverNomer, ProductCode, Description, Taxable, ToDayReceiv, "
                                "ReceivPrice, Quantity, Received, POrdKey, POrdDetKey, UnitPrice, Costs, Extention, "
                                "Serial, ItemType, PrintItemsGroup, Warehouse, Customer, Warranty, Status";
// Gives total quantity and total cost, from which the weighted average is computed. With no
// matching line the query still returns one row, holding Nulls.
const char* const Sums = "select sum(ToDayReceiv), sum(ToDayReceiv * Costs) from ReceiverDetail where Transfer = 0 "
                         "and ProductKey = ? and (Status is null or Status < 2) and Costs is not null and Costs <> 0";
const char* const ItemRow = "select SalesPrice, MethodSales, PercentSales from Product where ProductKey = ?";
const char* const ItemUpdate = "update Product set YourCost = ?, ListPrice = ?, PrefVendorKey = ?, SalesPrice = ? "
                               "where ProductKey = ?";

// Yields the 21 values of LineColumns for line i; salt sets one version of a line apart from the
// next. For i = 8 and salt 0 the item is 9, the price 2 + 3 = 5, the quantity 2 and the extension
// 10; with salt 1 they become 6, 3 and 18. The item keys wrap after 500, within the items that
// measure stores.
QStringList lineValues(const QString& number, int i, int salt)
{
    const double price = 2 + (i % 5) + salt;
    return {QString::number(i % 500 + 1), number, QString("P%1").arg(i % 500 + 1),
            QString("Line %1, version %2").arg(i).arg(salt), "Y", QString::number(i % 7 + 1 + salt),
            QString::number(price), "0", "0", "0", "0", "0", QString::number(price),
            QString::number((i % 7 + 1 + salt) * price), "", "2", "0", "1", "0", "", "0"};
}

// Repeats the item cost update with plain statements. It works in phases, all sums, then all
// items, then all updates, so each statement is run for the whole list in one call.
struct Bare : bench::CApiWriter {
    // The averages and prices of the items of lines (key, price), as the save computes them.
    void costs(const std::vector<QStringList>& lines)
    {
        std::vector<QStringList> keys, sums, items, updates;
        for (const QStringList& l : lines)
            keys.push_back({l[0]});
        runAll(Sums, keys, &sums);
        runAll(ItemRow, keys, &items);
        // Results are matched to lines by position, one row per key in the order of keys. A
        // quantity of zero would divide by zero, so the average becomes 0 there.
        for (size_t i = 0; i < lines.size(); ++i) {
            const double q = sums[i].value(0).toDouble();
            const double average = q != 0 ? sums[i].value(1).toDouble() / q : 0;
            const double percent = items[i].value(2).toDouble();
            // The order is that of the placeholders in ItemUpdate, with the item key last; l[6] is
            // the receipt price. Sums of 10 and 25 give an average of 2.5, and a markup of 20
            // percent a sales price of 3.
            updates.push_back({QString::number(average), lines[i][6], "1", QString::number(average * (100 + percent) / 100),
                               lines[i][0]});
        }
        runAll(ItemUpdate, updates);
    }
};

bool measure(const char* engine, Connection& c, int stored, int lines)
{
    // The LastNum row has to exist, because the bare side only updates it.
    if (!CreateDatabaseObjects(c) || !bench::run(c, "insert into LastNum (ReceiverNomer) values ('0000001')")
        || !bench::makeNumbers(c, stored))
        return false;
    // Items get keys that the stored lines reach through i % 500 + 1. As 500 is a multiple of 5,
    // all stored lines of an item share one Status: item 3 has Status 2 throughout, so none of its
    // stored lines enters the sums, while item 1 has Status 0 and all of its lines do. Where the
    // dialect has no query to catch up the key counter, 'select 1' keeps the chain of conditions
    // going.
    if (!bench::run(c, bench::numberedRows("Product (ProductKey, ProductCode, ProductName, FullName, ProdType, "
                                           "SalesPrice, MethodSales, PercentSales)",
                                           "i, 'P' || i, 'P' || i, 'P' || i, 2, 1, '% Markup from Cost', 20", 500))
        || !bench::run(c, bench::numberedRows("ReceiverDetail (ReceiverNomer, ProductKey, ProductCode, ToDayReceiv, "
                                              "ReceivPrice, Costs, Transfer, Status, Warehouse, ItemType)",
                                              "'S' || (i / 500), (i % 500) + 1, 'P', 1 + i % 3, 2, 2 + i % 4, 0, "
                                              "i % 5, 1, 2",
                                              stored))
        || !bench::run(c, c.dialect().keyCounterCatchUpQuery("ReceiverDetail", "RecDetKey").isEmpty()
                              ? QString("select 1")
                              : c.dialect().keyCounterCatchUpQuery("ReceiverDetail", "RecDetKey")))
        return false;
    // Refreshes the planner's statistics after the bulk insert, so that the timed queries are
    // planned for the tables' real size.
    for (const char* table : {"ReceiverDetail", "Product"})
        c.execute(QStringLiteral("analyze ") + c.dialect().quoteIdentifier(QString::fromLatin1(table)));
    bench::SaveTimes times;
    Bare bare{{c, bench::isServer(engine)}};
    const QStringList names = QString(LineColumns).split(", ");
    for (int round = 0; round < 5; ++round) {
        const QString number = QString("B%1").arg(round);
        Recordset header, rows;
        header.open(ReceiptHeaderQuery(), c, CursorType::Static, LockType::BatchOptimistic, {-1});
        header.setUpdateTable("Receiver", "ReceiverKey");
        header.addNew();
        header.setValue("ReceiverNomer", number);
        header.setValue("Vendor", 1);
        header.setValue("Status", 0);
        // Nothing is stored under this number yet, so the set starts empty and addRows supplies
        // the lines.
        rows.open(ReceiptLineQuery(), c, CursorType::Keyset, LockType::BatchOptimistic, {number});
        rows.setUpdateTable("ReceiverDetail", "RecDetKey");
        bench::addRows(rows, names, 0, lines, [&](int i) { return lineValues(number, i, 0); });
        ReceiptSave save(c);
        ReceiptSaveRequest r;
        r.header = &header;
        r.lines = &rows;
        r.isNew = true;
        r.userKey = 1;
        ReceiptSaveResult first;
        bench::timed(times.saveNew, [&] { first = save.write(r); });
        if (!first.saved) {
            std::fprintf(stderr, "save failed: %s\n", qPrintable(c.errors().value(0).description));
            return false;
        }
        // The second save works on freshly read recordsets, so its lines carry their stored keys
        // and are updated rather than added. Raising each quantity by one makes every line a
        // changed one.
        Recordset storedHeader, storedLines;
        storedHeader.open(ReceiptHeaderQuery(), c, CursorType::Static, LockType::BatchOptimistic,
                          {qlonglong(first.key)});
        storedLines.open(ReceiptLineQuery(), c, CursorType::Keyset, LockType::BatchOptimistic, {number});
        storedLines.setUpdateTable("ReceiverDetail", "RecDetKey");
        for (storedLines.moveFirst(); !storedLines.eof(); storedLines.moveNext())
            storedLines.setValue("ToDayReceiv", storedLines.value("ToDayReceiv").toDouble() + 1);
        // A repeated save is told apart by the key from the first save and the number the receipt
        // was loaded with; isNew is not set.
        ReceiptSaveRequest again;
        again.header = &storedHeader;
        again.lines = &storedLines;
        again.key = first.key;
        again.loadedNumber = number;
        bool savedAgain = false;
        bench::timed(times.saveAgain, [&] { savedAgain = save.write(again).saved; });
        if (!savedAgain)
            return false;

        // The same through the C API.
        const QString bareNumber = QString("C%1").arg(round);
        std::vector<QStringList> inserts, updates;
        for (int i = 0; i < lines; ++i)
            inserts.push_back(lineValues(bareNumber, i, 0));
        bench::timed(times.bareNew, [&] {
            bare.exec("BEGIN");
            bare.runAll("update LastNum set ReceiverNomer = ?", {{bareNumber}});
            bare.runAll("insert into Receiver (ReceiverNomer, Vendor, Status) values (?, 1, 0)", {{bareNumber}});
            // One '?' and twenty more match the 21 columns; adding a column means changing this
            // count and lineValues together.
            bare.runAll(QString("insert into ReceiverDetail (%1) values (?%2)").arg(LineColumns, QString(", ?").repeated(20)),
                        inserts);
            bare.costs(inserts);
            bare.exec("COMMIT");
        });
        auto keys = c.query("select RecDetKey from ReceiverDetail where ReceiverNomer = ? order by RecDetKey", {bareNumber});
        std::vector<QStringList> changed;
        for (int i = 0; !keys->eof(); keys->moveNext(), ++i) {
            QStringList v = lineValues(bareNumber, i, 1);
            // The copy for costs is taken before the key is appended; the update needs that key as
            // its 22nd value, for the where clause.
            changed.push_back(v);
            v << keys->value(0).toString();
            updates.push_back(v);
        }
        // Releases the query before the writer begins its transaction on the same connection.
        keys.reset();
        bench::timed(times.bareAgain, [&] {
            bare.exec("BEGIN");
            bare.runAll("update Receiver set Vendor = 1 where ReceiverNomer = ?", {{bareNumber}});
            bare.runAll("update ReceiverDetail set " + bench::CApiWriter::assignments(LineColumns) + " where RecDetKey = ?",
                        updates);
            bare.costs(changed);
            bare.exec("COMMIT");
        });
    }
    return times.report(engine, "new 500-line receipt saved, costs updated");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    InstallSchemaInfo();
    const auto scaled = bench::scaledBy(argc, argv, 10);
    const int stored = scaled(1000000);
    const int lines = scaled(500);
    return bench::onBothEngines([&](const char* engine, Connection& c) { return measure(engine, c, stored, lines); });
}

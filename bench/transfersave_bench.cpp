// The transfer save: a new transfer of 500 lines saved over 1,000,000 stored sales lines and
// 1,000,000 stored received rows, then saved again with every line changed (its lines and its
// incoming rows at the destination), against the same number, header, line and incoming-row
// writes through the engine's C API with prepared statements, in one transaction, in the same
// run. Targets: at most 3x on SQLite and 1.5x on PostgreSQL.
// Usage: bench_transfersave_bench [scale]
#include "benchsupport.h"
#include "capiwriter.h"
#include "savebench.h"

#include "core/data/dialect.h"
#include "database/schema.h"
#include "database/schemacatalog.h"
#include "stock/workorderlayout.h"
#include "stock/workordersave.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {

// Column order is a contract: lineValues fills these 17 columns by position, incomingValues picks
// from them by index, and the text is split on ", " to name recordset fields. A column added or
// moved here has to be changed in all of these, and in the placeholder count of the bare insert.
const char* const LineColumns = "InvKey, ProductCode, Description, Taxable, Quantity, UnitPrice, Extention, "
                                "ProductKey, InvNomer, Serial, OrdDetKey, Warehouse, VendorK, ItemType, "
                                "PrintItemsGroup, Warranty, Status";
// Nine columns, in the order incomingValues returns them.
const char* const IncomingColumns = "Transfer, ProductKey, ProductCode, Description, ToDayReceiv, UnitPrice, "
                                    "Warehouse, ReceiverNomer, Status";
// Keys of the Back and Shop warehouses that storeBackground inserts: outgoing lines carry 2, their
// incoming rows 3.
const int Source = 2;
const int Destination = 3;

// One line's values in LineColumns' order; salt makes a second version differ.
QStringList lineValues(const QString& number, int i, int salt)
{
    // Salt raises the quantity and, through it, the extension, while the price stays. For i = 9,
    // salt 0 gives 3 at 6 = 18 and salt 1 gives 4 at 6 = 24.
    const double q = i % 7 + 1 + salt;
    const double price = 2 + i % 5;
    // Product code and product key use the same i % 500 + 1, so a line always names one of the 500
    // stored products consistently: i = 9 gives P10 and key 10.
    return {"-3", QString("P%1").arg(i % 500 + 1), QString("Line %1 of the transfer, version %2").arg(i).arg(salt),
            "Y", QString::number(q), QString::number(price), QString::number(q * price), QString::number(i % 500 + 1),
            number, "", "0", QString::number(Source), "0", "2", "0", "", "0"};
}

// The incoming row of a line (see lineValues) of the transfer key.
QStringList incomingValues(const QString& key, const QStringList& line)
{
    // The indexes follow LineColumns: 7 product key, 1 code, 2 description, 4 quantity, 5 unit
    // price. The quantity sent out becomes the quantity received, and only the warehouse changes
    // sides.
    return {key, line[7], line[1], line[2], line[4], line[5], QString::number(Destination), "t", "0"};
}

bool storeBackground(Connection& c, int stored)
{
    // The chain stops at the first failure, and its order matters: the numbers table N has to
    // exist before the numberedRows statements read it and is dropped last. LastNum gets its row
    // here because the bare side only updates it. Older transfers use keys from 1000000 up (i =
    // 1000 gives 1000002), which keeps them apart from the low keys of newly added invoices when
    // incoming rows are counted by Transfer.
    return CreateDatabaseObjects(c)
           && bench::run(c, "insert into LastNum (InvNomer, WorkOrder, Transfer) values ('0000001', '000001wo', "
                            "'000001tr')")
           && bench::run(c, "insert into Warehouse (PKey, WarehouseName, FullName, Inactive) values (1, '_Own', "
                            "'_Own', 0), (2, 'Back', 'Back', 0), (3, 'Shop', 'Shop', 0)")
           && bench::makeNumbers(c, stored)
           && bench::run(c, bench::numberedRows("Product (ProductKey, ProductCode, ProductName, FullName, ProdType)",
                                                "i, 'P' || i, 'P' || i, 'P' || i, 2", 500))
           // Received rows of receipts, and every tenth the incoming row of an older transfer.
           && bench::run(c, bench::numberedRows("ReceiverDetail (ReceiverNomer, ProductKey, ProductCode, ToDayReceiv, "
                                                "ReceivPrice, Costs, Transfer, Status, Warehouse, ItemType)",
                                                "CASE WHEN i % 10 = 0 THEN 't' ELSE 'S' || (i / 500) END, (i % 500) + 1, "
                                                "'P', 1 + i % 3, 2, 2 + i % 4, CASE WHEN i % 10 = 0 THEN 1000000 + i / 500 "
                                                "ELSE 0 END, i % 5, 1 + i % 3, 2",
                                                stored))
           && bench::run(c, bench::numberedRows("InvoiceDetail (InvKey, InvNomer, ProductKey, ProductCode, Quantity, "
                                                "UnitPrice, Warehouse, ItemType, Status)",
                                                "i / 500, 'I' || (i / 500), (i % 500) + 1, 'P', 1 + i % 3, 2, 1 + i % 3, "
                                                "2, 0",
                                                stored))
           && bench::run(c, "drop table N");
}

bool measure(const char* engine, Connection& c, int stored, int lines)
{
    if (!storeBackground(c, stored))
        return false;
    // Statistics are gathered after the bulk load, so that the planner knows the real table sizes
    // before anything is timed.
    for (const char* table : {"ReceiverDetail", "InvoiceDetail", "Invoice"})
        c.execute(QStringLiteral("analyze ") + c.dialect().quoteIdentifier(QString::fromLatin1(table)));
    const StockDocumentKind& kind = *StockDocumentKindOf("Transfer");
    bench::SaveTimes times;
    // The bare writer is handed the same connection as the save, so both sides work on the same
    // database and the same stored rows.
    bench::CApiWriter bare{c, bench::isServer(engine)};
    const QStringList names = QString(LineColumns).split(", ");
    for (int round = 0; round < 5; ++round) {
        // The round keeps numbers of different rounds apart, and the letter B here against C below
        // keeps the two sides of one round apart.
        const QString number = QString("%1B%2tr").arg(round + 10);
        Recordset header, rows;
        // Key -1 matches no stored invoice, so the header starts empty and addNew supplies its
        // only row.
        header.open(WorkOrderHeaderQuery(), c, CursorType::Static, LockType::BatchOptimistic, {-1});
        header.setUpdateTable("Invoice", "InvKey");
        header.addNew();
        header.setValue("InvNomer", number);
        header.setValue("Warehouse", Source);
        header.setValue("Status", 0);
        header.setValue("OrdKey", 0);
        rows.open(WorkOrderLineQuery(), c, CursorType::Keyset, LockType::BatchOptimistic, {number});
        rows.setUpdateTable("InvoiceDetail", "InvDetKey");
        // Filling the recordsets stays outside the timer; only the write of the finished document
        // is measured.
        bench::addRows(rows, names, 1, lines, [&](int i) { return lineValues(number, i, 0); });
        WorkOrderSave save(kind, c);
        WorkOrderSaveRequest r;
        r.header = &header;
        r.lines = &rows;
        r.isNew = true;
        r.userKey = 1;
        // Where the goods arrive; the bare side puts the same warehouse into its incoming rows.
        r.productLocation = Destination;
        WorkOrderSaveResult first;
        bench::timed(times.saveNew, [&] { first = save.write(r); });
        if (!first.saved) {
            std::fprintf(stderr, "save failed: %s\n", qPrintable(c.errors().value(0).description));
            return false;
        }
        // The second save starts from a fresh read of the stored document, whose rows now carry
        // their database keys.
        Recordset storedHeader, storedLines;
        storedHeader.open(WorkOrderHeaderQuery(), c, CursorType::Static, LockType::BatchOptimistic,
                          {qlonglong(first.key)});
        storedHeader.setUpdateTable("Invoice", "InvKey");
        storedLines.open(WorkOrderLineQuery(), c, CursorType::Keyset, LockType::BatchOptimistic, {number});
        storedLines.setUpdateTable("InvoiceDetail", "InvDetKey");
        // Each line is changed so that none can be passed over as unmodified. Adding 1 to the
        // quantity matches salt 1 on the bare side: 3 at 6 becomes 4 at 6, extension 24.
        for (storedLines.moveFirst(); !storedLines.eof(); storedLines.moveNext()) {
            const double q = storedLines.value("Quantity").toDouble() + 1;
            storedLines.setValue("Quantity", q);
            storedLines.setValue("Extention", q * storedLines.value("UnitPrice").toDouble());
        }
        // User and destination carry over from the first request; the recordsets, key and loaded
        // number are replaced to describe an existing document whose number has not changed.
        WorkOrderSaveRequest again = r;
        again.header = &storedHeader;
        again.lines = &storedLines;
        again.isNew = false;
        again.key = first.key;
        again.loadedNumber = number;
        bool savedAgain = false;
        bench::timed(times.saveAgain, [&] { savedAgain = save.write(again).saved; });
        if (!savedAgain) {
            std::fprintf(stderr, "second save failed: %s\n", qPrintable(c.errors().value(0).description));
            return false;
        }

        // The same through the C API.
        const QString bareNumber = QString("%1C%2tr").arg(round + 10);
        // Line values are prepared before the clock starts. The incoming rows cannot be, since
        // they need the invoice key that the insert returns.
        std::vector<QStringList> inserts;
        for (int i = 0; i < lines; ++i)
            inserts.push_back(lineValues(bareNumber, i, 0));
        const QString now = QDateTime::currentDateTime().toString(Qt::ISODate);
        QString bareKey;
        bench::timed(times.bareNew, [&] {
            bare.exec("BEGIN");
            bare.runAll("update LastNum set Transfer = ?", {{bareNumber}});
            std::vector<QStringList> key;
            // The returned InvKey becomes the Transfer value linking each incoming row to this
            // document, so the header has to be inserted before those rows.
            bare.runAll("insert into Invoice (InvNomer, TxnType, Warehouse, Status, OrdKey, UserKey, DateEdit) "
                        "values (?, ?, ?, 0, 0, 1, ?) returning InvKey",
                        {{bareNumber, QString::number(kind.txnType), QString::number(Source), now}}, &key);
            bareKey = key.at(0).value(0);
            // One placeholder plus 16 repeated makes the 17 of LineColumns; the incoming insert
            // below likewise has 1 + 8 = 9.
            bare.runAll(QString("insert into InvoiceDetail (%1) values (?%2)").arg(LineColumns, QString(", ?").repeated(16)),
                        inserts);
            std::vector<QStringList> incoming;
            for (const QStringList& l : inserts)
                incoming.push_back(incomingValues(bareKey, l));
            bare.runAll(QString("insert into ReceiverDetail (%1) values (?%2)").arg(IncomingColumns, QString(", ?").repeated(8)),
                        incoming);
            bare.exec("COMMIT");
        });

        std::vector<QStringList> lineUpdates, incomingUpdates;
        // Both key lists are read in key order and walked together, so the i-th line and the i-th
        // incoming row get values from the same i. The key is appended last because the where
        // clause holds the final placeholder.
        auto lineKeys = c.query("select InvDetKey from InvoiceDetail where InvNomer = ? order by InvDetKey", {bareNumber});
        auto inKeys = c.query("select RecDetKey from ReceiverDetail where Transfer = ? order by RecDetKey", {bareKey});
        for (int i = 0; !lineKeys->eof() && !inKeys->eof(); lineKeys->moveNext(), inKeys->moveNext(), ++i) {
            const QStringList v = lineValues(bareNumber, i, 1);
            lineUpdates.push_back(v + QStringList{lineKeys->value(0).toString()});
            incomingUpdates.push_back(incomingValues(bareKey, v) + QStringList{inKeys->value(0).toString()});
        }
        // Both result sets are released before the writer begins its next transaction, leaving no
        // read open across it.
        lineKeys.reset();
        inKeys.reset();
        bench::timed(times.bareAgain, [&] {
            bare.exec("BEGIN");
            bare.runAll("update Invoice set InvNomer = ?, TxnType = ?, Warehouse = ?, Status = 0, OrdKey = 0, "
                        "UserKey = 1, DateEdit = ? where InvKey = ?",
                        {{bareNumber, QString::number(kind.txnType), QString::number(Source), now, bareKey}});
            bare.runAll("update InvoiceDetail set " + bench::CApiWriter::assignments(LineColumns) + " where InvDetKey = ?",
                        lineUpdates);
            bare.runAll("update ReceiverDetail set " + bench::CApiWriter::assignments(IncomingColumns)
                            + " where RecDetKey = ?",
                        incomingUpdates);
            bare.exec("COMMIT");
        });
        // Checked after both saves: a second save that added incoming rows instead of updating
        // them would give 1000 for 500 lines, and one that wrote none would give 0. Either way the
        // timings would not compare equal work.
        if (c.scalar("select count(*) from ReceiverDetail where Transfer = ?", {qlonglong(first.key)}).toInt() != lines
            || c.scalar("select count(*) from ReceiverDetail where Transfer = ?", {bareKey}).toInt() != lines) {
            std::fprintf(stderr, "round %d: the incoming rows are not %d on both sides\n", round, lines);
            return false;
        }
    }
    return times.report(engine, "new 500-line transfer saved");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    InstallSchemaInfo();
    // One scale applies to both the stored rows and the document's lines, so 0.1 means 100,000
    // stored rows of each kind and 50 lines.
    const auto scaled = bench::scaledBy(argc, argv, 10);
    const int stored = scaled(1000000);
    const int lines = scaled(500);
    return bench::onBothEngines([&](const char* engine, Connection& c) { return measure(engine, c, stored, lines); });
}

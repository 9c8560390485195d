// The sales document save: a new invoice of 500 lines saved, then saved again with every line
// changed, against the same header and lines inserted and then updated through the engine's C
// API with one prepared statement each, in one transaction. Targets: at most 3x on SQLite and
// 1.5x on PostgreSQL.
#include "benchsupport.h"
#include "capiwriter.h"
#include "savebench.h"

#include "core/data/dialect.h"
#include "database/schema.h"
#include "database/schemacatalog.h"
#include "sales/salessave.h"

#include <QCoreApplication>

namespace {

// Each round writes two separate invoices, one through SalesDocumentSave and one with plain SQL,
// numbered B0 to B4 and C0 to C4 so that a query by number finds only its own side's lines. The
// key returned by the first save is needed to reopen that invoice, edit its lines and save it
// again. The bare side likewise reads its line keys back before it can update. Building record
// sets and value lists stays outside bench::timed, so the times hold just the saves and the bare
// writes. Each completed round adds one entry to each list in SaveTimes, which the closing report
// compares.
const char* const LineColumns = "InvKey, InvNomer, ProductCode, Description, Taxable, Quantity, UnitPrice, Extention, "
                                "ProductKey, Serial, OrdDetKey, Warehouse, VendorK, ItemType, PrintItemsGroup, "
                                "Warranty, Status";

// One line's values in LineColumns' order (InvKey 0); salt makes a second version differ.
QStringList lineValues(const QString& number, int i, int salt)
{
    // The 17 values must stay in step with the 17 names in LineColumns. For i = 4 the quantity is
    // 4 % 7 + 1 = 5 and the extension 6.25; with salt 1 they become 6 and 7.5.
    return {"0", number, QString("P%1").arg(i % 3 + 1), QString("Line %1 of the bench, version %2").arg(i).arg(salt),
            "Y", QString::number(i % 7 + 1 + salt), "1.25", QString::number((i % 7 + 1 + salt) * 1.25),
            QString::number(i % 3 + 1), "", "0", "1", "0", "2", "0", "", "0"};
}

bool measure(const char* engine, Connection& c, int lines)
{
    if (!CreateDatabaseObjects(c) || !bench::run(c, "insert into LastNum (InvNomer) values ('0000001')"))
        return false;
    const SalesDocumentKind& kind = *SalesKindOf("Invoice");
    bench::SaveTimes times;
    bench::CApiWriter bare{c, bench::isServer(engine)};
    for (int round = 0; round < 5; ++round) {
        const QString number = QString("B%1").arg(round);
        Recordset header, rows;
        // The query's parameter is the header key, as the reopening with first.key below shows; a
        // new invoice has none yet, so -1 is passed.
        header.open(SalesHeaderQuery(kind), c, CursorType::Static, LockType::BatchOptimistic, {-1});
        header.setUpdateTable(kind.headerTable, "InvKey");
        header.addNew();
        header.setValue("InvNomer", number);
        header.setValue("TxnType", 0);
        rows.open(SalesLineQuery(kind), c, CursorType::Keyset, LockType::BatchOptimistic, {number});
        rows.setUpdateTable(kind.lineTable, "InvDetKey");
        const QStringList names = QString(LineColumns).split(", ");
        // Starting at index 1 leaves InvKey out of the rows, since the invoice has no key before
        // it is saved.
        bench::addRows(rows, names, 1, lines, [&](int i) { return lineValues(number, i, 0); });
        SalesDocumentSave save(kind, c);
        SaveRequest r{&header, &rows, true, 0, QString(), false, false, false, false, false, 1};
        SaveResult first;
        bench::timed(times.saveNew, [&] { first = save.write(r); });
        if (!first.saved) {
            std::fprintf(stderr, "save failed: %s\n", qPrintable(c.errors().value(0).description));
            return false;
        }
        Recordset stored, storedLines;
        stored.open(SalesHeaderQuery(kind), c, CursorType::Static, LockType::BatchOptimistic, {qlonglong(first.key)});
        storedLines.open(SalesLineQuery(kind), c, CursorType::Keyset, LockType::BatchOptimistic, {number});
        storedLines.setUpdateTable(kind.lineTable, "InvDetKey");
        // Raising Quantity is enough to make each line differ from what is stored; the header goes
        // back unedited.
        for (storedLines.moveFirst(); !storedLines.eof(); storedLines.moveNext())
            storedLines.setValue("Quantity", storedLines.value("Quantity").toDouble() + 1);
        SaveRequest again{&stored, &storedLines, false, first.key, number, false, false, false, false, false, 1};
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
            bare.runAll(QString("insert into Invoice (InvNomer, TxnType) values (?, 0)"), {{bareNumber}});
            // One "?" and sixteen more from repeated(16) give the 17 placeholders that LineColumns
            // needs.
            bare.runAll(QString("insert into InvoiceDetail (%1) values (?%2)").arg(LineColumns, QString(", ?").repeated(16)),
                        inserts);
            bare.exec("COMMIT");
        });
        // The inserts do not return the line keys, so they are read back here, untimed, for the
        // updates' where clause.
        auto keys = c.query("select InvDetKey from InvoiceDetail where InvNomer = ? order by InvDetKey", {bareNumber});
        for (int i = 0; !keys->eof(); keys->moveNext(), ++i) {
            // mid(1) drops InvKey, leaving 16 values for the assignments; the line key appended
            // after them fills the last placeholder, the one in the where clause.
            QStringList v = lineValues(bareNumber, i, 1).mid(1);
            v << keys->value(0).toString();
            updates.push_back(v);
        }
        // Every column but InvKey, which an update leaves as it is.
        const QString sets = bench::CApiWriter::assignments(QString(LineColumns).section(", ", 1));
        bench::timed(times.bareAgain, [&] {
            bare.exec("BEGIN");
            bare.runAll("update InvoiceDetail set " + sets + " where InvDetKey = ?", updates);
            bare.exec("COMMIT");
        });
    }
    return times.report(engine, "new invoice saved");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    InstallSchemaInfo();
    const int lines = bench::scaledBy(argc, argv, 10)(500);
    return bench::onBothEngines([&](const char* engine, Connection& c) { return measure(engine, c, lines); });
}

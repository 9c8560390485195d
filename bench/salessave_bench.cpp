// The sales document save: a new invoice of 500 lines saved, then saved again with every line
// changed, against the same header and lines inserted and then updated through the engine's C
// API with one prepared statement each, in one transaction. Targets: at most 3x on SQLite and
// 1.5x on PostgreSQL.
#include "benchsupport.h"
#include "capiwriter.h"

#include "core/data/dialect.h"
#include "database/schema.h"
#include "database/schemacatalog.h"
#include "sales/salessave.h"

#include <QCoreApplication>

namespace {

const char* const LineColumns = "InvKey, InvNomer, ProductCode, Description, Taxable, Quantity, UnitPrice, Extention, "
                                "ProductKey, Serial, OrdDetKey, Warehouse, VendorK, ItemType, PrintItemsGroup, "
                                "Warranty, Status";

// One line's values in LineColumns' order (InvKey 0); salt makes a second version differ.
QStringList lineValues(const QString& number, int i, int salt)
{
    return {"0", number, QString("P%1").arg(i % 3 + 1), QString("Line %1 of the bench, version %2").arg(i).arg(salt),
            "Y", QString::number(i % 7 + 1 + salt), "1.25", QString::number((i % 7 + 1 + salt) * 1.25),
            QString::number(i % 3 + 1), "", "0", "1", "0", "2", "0", "", "0"};
}

bool measure(const char* engine, Connection& c, int lines)
{
    if (!CreateDatabaseObjects(c) || !bench::run(c, "insert into LastNum (InvNomer) values ('0000001')"))
        return false;
    const SalesDocumentKind& kind = *SalesKindOf("Invoice");
    std::vector<double> saveNew, saveAgain, bareInsert, bareUpdate;
    bench::CApiWriter bare{c, bench::isServer(engine)};
    for (int round = 0; round < 5; ++round) {
        const QString number = QString("B%1").arg(round);
        Recordset header, rows;
        header.open(SalesHeaderQuery(kind), c, CursorType::Static, LockType::BatchOptimistic, {-1});
        header.setUpdateTable(kind.headerTable, "InvKey");
        header.addNew();
        header.setValue("InvNomer", number);
        header.setValue("TxnType", 0);
        rows.open(SalesLineQuery(kind), c, CursorType::Keyset, LockType::BatchOptimistic, {number});
        rows.setUpdateTable(kind.lineTable, "InvDetKey");
        const QStringList names = QString(LineColumns).split(", ");
        for (int i = 0; i < lines; ++i) {
            rows.addNew();
            const QStringList v = lineValues(number, i, 0);
            for (int f = 1; f < names.size(); ++f)
                if (rows.fieldIndex(names[f]) >= 0)
                    rows.setValue(names[f], v[f]);
            rows.update();
        }
        SalesDocumentSave save(kind, c);
        SaveRequest r{&header, &rows, true, 0, QString(), false, false, false, false, false, 1};
        QElapsedTimer t;
        t.start();
        const SaveResult first = save.write(r);
        saveNew.push_back(t.nsecsElapsed() / 1e6);
        if (!first.saved) {
            std::fprintf(stderr, "save failed: %s\n", qPrintable(c.errors().value(0).description));
            return false;
        }
        Recordset stored, storedLines;
        stored.open(SalesHeaderQuery(kind), c, CursorType::Static, LockType::BatchOptimistic, {qlonglong(first.key)});
        storedLines.open(SalesLineQuery(kind), c, CursorType::Keyset, LockType::BatchOptimistic, {number});
        storedLines.setUpdateTable(kind.lineTable, "InvDetKey");
        for (storedLines.moveFirst(); !storedLines.eof(); storedLines.moveNext())
            storedLines.setValue("Quantity", storedLines.value("Quantity").toDouble() + 1);
        SaveRequest again{&stored, &storedLines, false, first.key, number, false, false, false, false, false, 1};
        t.restart();
        if (!save.write(again).saved)
            return false;
        saveAgain.push_back(t.nsecsElapsed() / 1e6);

        // The same through the C API.
        const QString bareNumber = QString("C%1").arg(round);
        std::vector<QStringList> inserts, updates;
        for (int i = 0; i < lines; ++i)
            inserts.push_back(lineValues(bareNumber, i, 0));
        t.restart();
        bare.exec("BEGIN");
        bare.runAll(QString("insert into Invoice (InvNomer, TxnType) values (?, 0)"), {{bareNumber}});
        bare.runAll(QString("insert into InvoiceDetail (%1) values (?%2)").arg(LineColumns, QString(", ?").repeated(16)),
                    inserts);
        bare.exec("COMMIT");
        bareInsert.push_back(t.nsecsElapsed() / 1e6);
        auto keys = c.query("select InvDetKey from InvoiceDetail where InvNomer = ? order by InvDetKey", {bareNumber});
        for (int i = 0; !keys->eof(); keys->moveNext(), ++i) {
            QStringList v = lineValues(bareNumber, i, 1).mid(1);
            v << keys->value(0).toString();
            updates.push_back(v);
        }
        // Every column but InvKey, which an update leaves as it is.
        const QString sets = bench::CApiWriter::assignments(QString(LineColumns).section(", ", 1));
        t.restart();
        bare.exec("BEGIN");
        bare.runAll("update InvoiceDetail set " + sets + " where InvDetKey = ?", updates);
        bare.exec("COMMIT");
        bareUpdate.push_back(t.nsecsElapsed() / 1e6);
    }
    const double target = bench::isServer(engine) ? 1.5 : 3.0;
    bool ok = bench::reportTurns(engine, "new invoice saved", saveNew, bareInsert, target);
    ok = bench::reportTurns(engine, "saved again, every line changed", saveAgain, bareUpdate, target) && ok;
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    InstallSchemaInfo();
    const int lines = bench::scaledBy(argc, argv, 10)(500);
    return bench::onBothEngines([&](const char* engine, Connection& c) { return measure(engine, c, lines); });
}

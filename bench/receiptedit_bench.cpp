// One quantity edit on a 5,000-line receipt in the receipt window (offscreen, grid bound and
// painted): the line's quantity changed, then amounts, landed costs and totals computed and
// written back, against the same edit and pass over the line set with no view attached, taken
// in turns in the same run. The window's pass should take at most 1.5 times the bare one.
// Usage: bench_receiptedit_bench [scale]
#include "benchwindow.h"
#include "core/appstate.h"
#include "core/data/recordset.h"
#include "core/ui/linegrid.h"
#include "database/schema.h"
#include "database/schemacatalog.h"
#include "stock/receiptlayout.h"
#include "stock/receiptqueries.h"
#include "stock/receipttotals.h"
#include "stock/ui/receiver.h"

#include <QApplication>

namespace {

bool storeReceipt(Connection& c, int lines)
{
    if (!CreateDatabaseObjects(c) || !bench::makeNumbers(c, lines))
        return false;
    const QStringList statements = {
        "INSERT INTO Status (StatusCode, StatusName) VALUES (0, 'Approved')",
        "INSERT INTO Vendor (VendorKey, VendorNomer, FullName, CompanyName) VALUES (1, 'V1', 'Acme', 'Acme Supply')",
        "INSERT INTO Receiver (ReceiverKey, ReceiverNomer, Vendor, TemplateKey, Status, Shipping, DiscountProc) "
        "VALUES (1, '0000001', 1, 1, 0, 25, 5)",
        bench::numberedRows("ReceiverDetail (RecDetKey, ReceiverNomer, ProductKey, ProductCode, Description, Taxable, "
                            "ToDayReceiv, ReceivPrice, ItemType)",
                            "i, '0000001', -1, 'Item ' || i, 'Line ' || i, 'Y', i % 7 + 1, 1.25 + (i % 5), 2", lines),
    };
    if (!bench::runEach(c, statements))
        return false;
    return bench::storeScreenTemplate(c, "Receiver", "Receiving Template");
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    InstallSchemaInfo();
    const int lines = bench::scaledBy(argc, argv, 100)(5000);
    QTemporaryDir dir;
    if (!bench::openSharedSqlite(dir.filePath("bench.sqlite"), [&](Connection& c) { return storeReceipt(c, lines); }))
        return 1;

    Receiver window;
    window.pbReceiverKey = 1;
    window.pbNew = false;
    if (!window.Form_Load())
        return 1;
    bench::showSettled(window);
    LineGrid* grid = window.grdDataGrid();
    const int row = lines / 2;
    grid->setCurrentCell(row, ReceiptColumn::ToDayReceiv);

    Recordset alone;
    if (!alone.open(ReceiptLineQuery(), *DbConnection, CursorType::Keyset, LockType::BatchOptimistic, {"0000001"}))
        return 1;
    alone.setUpdateTable("ReceiverDetail", "RecDetKey");
    const RecalcReceiptTotals calc(2, 2);
    RecalcReceiptTotals::Header header;
    header.discountPercent = 5;
    header.shipping = 25;
    double total = 0;

    int quantity = 1;
    auto windowEdit = [&] {
        grid->lineModel()->setText(row, ReceiptColumn::ToDayReceiv, QString::number(++quantity % 9 + 1));
        window.grdDataGrid_AfterColEdit(row, ReceiptColumn::ToDayReceiv);
        QCoreApplication::processEvents(); // the grid repaints
    };
    auto bareEdit = [&] {
        alone.setAbsolutePosition(row + 1);
        alone.setValue(ReceiptColumn::ToDayReceiv, quantity % 9 + 1);
        const auto result = calc.run(RecalcReceiptTotals::linesOf(alone), header);
        RecalcReceiptTotals::writeLines(alone, result);
        total = result.total;
    };
    const bool ok = bench::compareEdits(QString("receipt quantity edit, %1 lines").arg(lines), windowEdit, bareEdit,
                                        [&] { return window.rs()->value("Total").toDouble() > 0 && total > 0; });
    window.SetSaveEnabled(false);
    window.close();
    DbConnection.reset();
    return ok ? 0 : 1;
}

// One quantity edit on a 5,000-line work order made of groups, in the work-order window
// (offscreen, grid bound and painted): the line's quantity changed, then amounts, group feet and
// totals computed and written back, against the same edit and pass over the line set with no
// view attached, taken in turns in the same run. The window's pass should take at most 1.5 times
// the bare one.
// Usage: bench_workorderedit_bench [scale]
#include "benchwindow.h"
#include "core/appstate.h"
#include "core/data/recordset.h"
#include "core/ui/linegrid.h"
#include "database/schema.h"
#include "database/schemacatalog.h"
#include "sales/ui/linecommands.h"
#include "stock/workorderlayout.h"
#include "stock/workordertotals.h"
#include "stock/ui/invoiceo.h"

#include <QApplication>

namespace {

// Groups of ten lines: a head, eight members and a foot.
bool storeWorkOrder(Connection& c, int lines)
{
    if (!CreateDatabaseObjects(c) || !bench::makeNumbers(c, lines))
        return false;
    const QStringList statements = {
        "INSERT INTO Status (StatusCode, StatusName) VALUES (0, 'Approved')",
        "INSERT INTO Warehouse (PKey, WarehouseName, FullName, Inactive) VALUES (1, '_Own', '_Own', 0)",
        "INSERT INTO Invoice (InvKey, InvNomer, TxnType, OrdKey, Warehouse, TemplateKey, Status, Shipping) "
        "VALUES (1, '000001wo', 2, 0, 1, 1, 0, 25)",
        bench::numberedRows("InvoiceDetail (InvDetKey, InvKey, InvNomer, ProductKey, ProductCode, Description, Taxable, "
                            "Quantity, UnitPrice, ItemType)",
                            "i, -3, '000001wo', -1, 'Item ' || i, 'Line ' || i, 'Y', i % 7 + 1, 1.25 + (i % 5), "
                            "CASE WHEN i % 10 = 1 THEN 7 WHEN i % 10 = 0 THEN 77 ELSE 2 END",
                            lines),
    };
    if (!bench::runEach(c, statements))
        return false;
    return bench::storeScreenTemplate(c, "WorkOrder", "Work Order Template");
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    InstallSchemaInfo();
    const int lines = bench::scaledBy(argc, argv, 100)(5000);
    QTemporaryDir dir;
    if (!bench::openSharedSqlite(dir.filePath("bench.sqlite"), [&](Connection& c) { return storeWorkOrder(c, lines); }))
        return 1;

    InvoiceO window;
    window.pbRegim = "WorkOrder";
    window.pbInvKey = "1";
    window.pbNew = false;
    if (!window.Form_Load())
        return 1;
    bench::showSettled(window);
    LineGrid* grid = window.grdDataGrid();
    const int row = lines / 2 + 3; // a member line
    grid->setCurrentCell(row, WorkOrderColumn::Quantity);

    Recordset alone;
    if (!alone.open(WorkOrderLineQuery(), *DbConnection, CursorType::Keyset, LockType::BatchOptimistic, {"000001wo"}))
        return 1;
    alone.setUpdateTable("InvoiceDetail", "InvDetKey");
    WorkOrderTotals::Header header;
    header.shipping = "25.00";
    double total = 0;

    int quantity = 1;
    auto windowEdit = [&] {
        grid->lineModel()->setText(row, WorkOrderColumn::Quantity, QString::number(++quantity % 9 + 1));
        window.lineCommands()->afterColEdit(row, WorkOrderColumn::Quantity);
        QCoreApplication::processEvents(); // the grid repaints
    };
    auto bareEdit = [&] {
        alone.setAbsolutePosition(row + 1);
        alone.setValue(WorkOrderColumn::Quantity, quantity % 9 + 1);
        QVector<WorkOrderTotals::Line> figures = WorkOrderTotals::linesOf(alone);
        const WorkOrderTotals::Result result = WorkOrderTotals::run(figures, header);
        WorkOrderTotals::writeLines(alone, figures, false);
        total = result.total;
    };
    const bool ok = bench::compareEdits(QString("work order quantity edit, %1 lines").arg(lines), windowEdit, bareEdit,
                                        [&] { return window.rs()->value("Total").toDouble() > 0 && total > 0; });
    window.SetDirty(false);
    window.close();
    DbConnection.reset();
    return ok ? 0 : 1;
}

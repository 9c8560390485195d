// The item picker and the stock check of the sales document window.
#include "invoice.h"

#include "core/base/apperror.h"
#include "core/base/presenter.h"
#include "core/base/twips.h"
#include "core/base/values.h"
#include "core/data/recordset.h"
#include "core/ui/linegrid.h"
#include "linecommands.h"
#include "lists/ui/customerlistn.h"
#include "sales/lineoperations.h"
#include "sales/stockcheck.h"

#include <QComboBox>

void Invoice::cmdProduct_Click()
{
    if (!rs_ || !rsD_ || loadFailed())
        return;
    LineGrid* grid = grdDataGrid();
    LineRecordsetModel* lines = grid->lineModel();
    const LineColumns c = SalesLineColumns();
    try {
        CustomerListN& p = keptPicker(mbItemPicker);
        const int current = grid->currentRow();
        const bool onLine = current >= 0 && current < grid->lineCount();
        const QVariant key = onLine ? lines->value(current, c.productKey) : QVariant();
        p.pbInvKey = NzText(key).toString().isEmpty() ? -1 : ToLong(key);
        p.pbSelect = true;
        p.regim = QStringLiteral("Product");
        // The stock of where the line goes: its own location, else the header's.
        const long own = onLine ? ToLong(NzZero(lines->value(current, c.warehouse))) : 0;
        p.pbLocation = ToLong(NzZero(headerValue(QStringLiteral("ItemLocation")))) == 0
                           ? ToLong(NzZero(headerValue(QStringLiteral("Warehouse"))))
                       : own > 0 ? lineCommands_->mbLineLocation
                                 : shownHeaderLocation();
        p.pbParent = QStringLiteral("Invoice");
        const QRect cell = onLine ? grid->visualRect(grid->model()->index(current, 0)) : QRect();
        const QPoint below = grid->viewport()->mapToGlobal(QPoint(0, cell.isValid() ? cell.bottom() + 1 : 0));
        p.setTop(PixelsToTwips(below.y()));
        p.setLeft(PixelsToTwips(grid->mapToGlobal(QPoint(0, 0)).x()) + 50);
        p.Show();
        const long chosen = p.pbInvKey;

        int row = current;
        if (grid->isOnNewRow() || row < 0)
            row = grid->addLine();
        if (chosen > 0) {
            LineGrid::BulkChange bulk(grid);
            bool go = true;
            if (row >= 0 && row < grid->lineCount() && IsGroupHead(*lines, c, row)) {
                go = LineCommands::askDeleteGroup();
                if (go)
                    row = DeleteGroupBlock(*lines, c, row, true);
            }
            if (go) {
                bool inactive = false;
                if (const std::optional<LineItem> item = ReadItemByKey(chosen, &inactive)) {
                    if (grid->lineCount() == 0)
                        row = grid->addLine();
                    if (inactive)
                        MsgBox(QStringLiteral("This Product is placed on inactivite status!"), Vb::OKOnly);
                    FillLineFromItem(*lines, c, row, *item);
                    if (item->type == GroupHeadType)
                        row = ExpandGroup(*lines, c, row, *item, ReadGroupComponents(item->key));
                    lines->moveTo(row);
                }
                CheckStock(row, c.quantity);
                RecalcTotals();
            }
        }
        if (row >= 0 && row < grid->lineCount())
            grid->setCurrentCell(row, c.quantity);
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
    if (mbItemPicker)
        mbItemPicker.reset();
    grid->show();
    grid->setFocus();
    SetDirty(true);
}

void Invoice::CheckStock(int row, int column)
{
    if (!rsD_ || row < 0 || row >= grdDataGrid()->lineCount())
        return;
    // The line takes its stock from where the save will store it.
    const LineColumns c = SalesLineColumns();
    const LineRecordsetModel* lines = grdDataGrid()->lineModel();
    long location = 0;
    try {
        location = SalesStockLocation(ToLong(NzZero(lines->value(row, c.itemType))), lines->value(row, c.warehouse),
                                      ToLong(NzZero(headerValue(QStringLiteral("ItemLocation")))) != 0,
                                      headerValue(QStringLiteral("Warehouse")),
                                      cmbWarehouse_->currentText().trimmed().isEmpty());
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
        return;
    }
    warnStockShortage(row, column, c, location);
}

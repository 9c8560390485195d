/*
 * One static table ties button and menu names to an opener kind, its presets and a list tab, and
 * everything else here reads that table. InstallCreateNewCommands wires the rows to their widgets,
 * and a click runs RunCreateNew with its row. CreateNew reaches the same command by object name.
 * The table lives until the program ends, so pointers to its rows may be kept.
 */
#include "createnew.h"

#include "frmmain.h"
#include "core/base/apperror.h"
#include "core/base/presenter.h"
#include "core/connect.h"
#include "core/ui/tabpane.h"

#include <QAction>
#include <QPushButton>

namespace {

QVariantMap regim(const char* kind) { return {{Preset::DocumentKind, QString::fromLatin1(kind)}, {Preset::Party, -1}}; }

// The two work order rows share kind and tab and differ in this flag: true for the button, false
// for the menu item.
QVariantMap workOrder(bool manufacture)
{
    QVariantMap p = regim("WorkOrder");
    p.insert(Preset::Manufacture, manufacture);
    return p;
}

} // namespace

const QList<CreateNewRow>& CreateNewRows()
{
    // The opener kind does not identify a row, since WorkOrder occurs twice; look rows up by
    // object name.
    static const QList<CreateNewRow> rows = {
        {"cmdNewProduct", "mnuNewProduct", OpenerKind::Item, regim("Product"), 10},
        {"cmdnewReceive", "mnuNewReceiver", OpenerKind::Receiver, regim("Receiver"), 4},
        {"cmdnewInvoice", "mnuNewInvoice", OpenerKind::Invoice, regim("Invoice"), 8},
        {"cmdNewVendor", "mnuNewVendor", OpenerKind::Vendor, regim("Vendor"), 2},
        {"cmdNewCustomer", "mnuNewCustomer", OpenerKind::Customer, regim("Customer"), 6},
        // Hidden in the design and shown by nothing: these two open nothing.
        {"cmdNewOrder", "mnuNewOrder", OpenerKind::SalesOrder, regim("Order"), 7},
        {"cmdNewManufacture", nullptr, OpenerKind::WorkOrder, workOrder(true), 22},
        {nullptr, "mnuNewWorkOrder", OpenerKind::WorkOrder, workOrder(false), 22},
        {nullptr, "mnuNewTransfer", OpenerKind::Transfer, regim("Transfer"), 23},
        {nullptr, "mnuNewEstimate", OpenerKind::Estimate, regim("Estimate"), 25},
        {nullptr, "mnuNewSalesReceipt", OpenerKind::SaleReceipt, regim("SaleReceipt"), 21},
    };
    return rows;
}

const CreateNewRow* CreateNewRowOf(const QString& entry)
{
    // Either name of a row may be null, so each is tested before it is compared.
    for (const CreateNewRow& row : CreateNewRows())
        if ((row.button && entry == QLatin1String(row.button)) || (row.menuItem && entry == QLatin1String(row.menuItem)))
            return &row;
    return nullptr;
}

OpenResult RunCreateNew(frmMain& window, const CreateNewRow& row)
{
    try {
        if (!ConnectDatabase())
            return {};
        if (row.button) {
            auto* button = window.findChild<QPushButton*>(QLatin1String(row.button));
            // isHidden is true only when the button itself was hidden. isVisible would also be
            // false while a parent is not shown, and would then block the menu item.
            if (!button || button->isHidden())
                return {};
        }
        OpenRequest request;
        request.kind = row.kind;
        request.key = -1;
        request.isNew = true;
        request.presets = row.presets;
        const OpenResult result = OpenWindow(request);
        // The tab is read after the editor has closed. A saved invoice, for instance, refreshes
        // the pane only if tab 8 is the one shown at that moment.
        if (result.saved && window.PrevTabNumber == row.tab)
            if (TabPane* pane = window.CurrentPane())
                pane->cmdRefresh_Click();
        return result;
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromLocal8Bit(e.what()));
    }
    return {};
}

OpenResult CreateNew(frmMain& window, const QString& entry)
{
    const CreateNewRow* row = CreateNewRowOf(entry);
    return row ? RunCreateNew(window, *row) : OpenResult{};
}

void InstallCreateNewCommands(frmMain& window)
{
    for (const CreateNewRow& row : CreateNewRows()) {
        if (!HasOpener(row.kind))
            continue;
        // The lambdas outlive this loop, so they hold pointers to the window and the static row,
        // not to locals. With the window as context, Qt drops the connections when it is
        // destroyed. A second call for the same window would connect again and run each command
        // twice per click.
        frmMain* w = &window;
        const CreateNewRow* r = &row;
        if (row.button)
            if (auto* b = window.findChild<QPushButton*>(QLatin1String(row.button))) {
                QObject::connect(b, &QPushButton::clicked, w, [w, r] { RunCreateNew(*w, *r); });
                b->setEnabled(true);
            }
        if (row.menuItem)
            if (auto* a = window.findChild<QAction*>(QLatin1String(row.menuItem))) {
                QObject::connect(a, &QAction::triggered, w, [w, r] { RunCreateNew(*w, *r); });
                a->setEnabled(true);
            }
    }
}

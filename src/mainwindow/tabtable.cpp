/*
 * Answers from switches and constant lists what a tab number means to the main window. TabInfoFor
 * supplies the pane class, ForwardedProcedure decides which pane procedure a menu item reaches,
 * and MenuStateForTab sets up the menus per tab and then hides what ForwardedProcedure does not
 * forward. The last two must be changed together: on a list tab, an item made visible in the one
 * stays hidden until the other gives it a procedure, Print Setup excepted. Nothing but the
 * constant lists is kept between calls.
 */
#include "tabtable.h"

#include <algorithm>
#include <initializer_list>

namespace {
bool in(long tab, std::initializer_list<long> tabs)
{
    return std::find(tabs.begin(), tabs.end(), tab) != tabs.end();
}
bool between(long tab, long from, long to) { return tab >= from && tab <= to; }

// Asks the table instead of listing numbers, so a new MasterList row is picked up by
// ForwardedProcedure and by the hiding step of MenuStateForTab. Document tabs differ:
// ForwardedProcedure lists their numbers one by one.
bool isMasterTab(long tab) { return TabInfoFor(tab).paneClass == PaneClass::MasterList; }
bool isDocumentTab(long tab) { return TabInfoFor(tab).paneClass == PaneClass::DocumentList; }
} // namespace

TabInfo TabInfoFor(long tab)
{
    using P = PaneClass;
    switch (tab) {
    case 1: return {P::MasterList, "Warehouse", "Warehouse List"};
    case 2: return {P::MasterList, "Vendor", "Vendor List"};
    case 3: return {P::DocumentList, "POrder", "Purchase Order List"};
    case 4: return {P::DocumentList, "Receiver", "Receive items list"};
    case 5: return {P::DocumentList, "PaymentVen", "Payment to Vendor List"};
    case 6: return {P::MasterList, "Customer", "Customer:Job List"};
    case 7: return {P::DocumentList, "Order", "Sales Order List"};
    case 8: return {P::DocumentList, "Invoice", "Invoice List"};
    case 9: return {P::DocumentList, "Payment", "Payment List"};
    case 10: return {P::MasterList, "Product", "Item list"};
    case 11: return {P::ReportWizard, QString(), "Report Wizard"};
    case 12: return {P::MasterList, "PaymentTerms", "Payment Terms List"};
    case 13: return {P::MasterList, "Comments", "Customer Message List "};
    case 15: return {P::MasterList, "CustomerType", "Customer Type List"};
    case 16: return {P::MasterList, "JobType", "Job Type List"};
    case 17: return {P::MasterList, "CustomerTax", "Customer Tax Code List"};
    case 18: return {P::MasterList, "ShipVia", "Ship Via List"};
    case 19: return {P::MasterList, "PaymentMethod", "Payment Method List"};
    case 20: return {P::MasterList, "VendorType", "Vendor Type List"};
    case 21: return {P::DocumentList, "SaleReceipt", "Sales Receipts List"};
    case 22: return {P::DocumentList, "WorkOrder", "Work Orders List"};
    case 23: return {P::DocumentList, "Transfer", "Transfers List"};
    case 24: return {P::DocumentList, "Adjustment", "Adjustment list"};
    case 25: return {P::DocumentList, "Estimate", "Estimates List"};
    case 30: return {P::Dashboard, QString(), QString()};
    case 111: return {P::Company, QString(), "Edit information about company "};
    default: return {};
    }
}

// The first range takes in tab 11, whose class is ReportWizard, so this is a wider test than
// isMasterTab or isDocumentTab. Tab 14 is the gap between the ranges.
bool IsListPaneTab(long tab) { return between(tab, 1, 13) || between(tab, 15, 25); }

QString TabRightColumn(long tab)
{
    // The lookup lists (12, 13, 15 to 20) fall to the default just as unknown numbers do, so an
    // empty result does not tell a caller whether the tab exists.
    switch (tab) {
    case 1:
    case 111: return "Company";
    case 2: return "VendorList";
    case 3: return "POrderList";
    case 4: return "ReceiveList";
    case 5: return "PayList";
    case 6: return "CustomerList";
    case 7: return "OrderList";
    case 8: return "InvoiceList";
    case 9: return "PaymentList";
    case 10: return "ProductList";
    case 11: return "Report";
    case 21: return "SalesReceiptList";
    case 22: return "WorkOrderList";
    case 23: return "TransferList";
    case 24: return "AdjustingList";
    case 25: return "EstimateList";
    default: return QString();
    }
}

const QList<SideButton>& SideButtons()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. The order carries meaning, since the position is the OptionM index: 0 is tab 10 and 7
    // is tab 11.
    static const QList<SideButton> buttons = {
        {"&Items", 10, QColor(128, 0, 0), "Products,services"},
        {"&Receiving", 4, QColor(0, 0, 128), "Receiving products,receipts"},
        {"&Shipping", 8, QColor(0, 0, 192), "Shipping products,invoices"},
        {"C&ustomers", 6, QColor(106, 157, 136), "Your customers and buyers"},
        {"&Vendors", 2, QColor(192, 0, 192), "Vendors of products"},
        {"&Locations", 1, QColor(128, 0, 0), "Locations for products"},
        {"&Transfers", 23, QColor(0, 0, 192), "Transfer products between locations"},
        {"R&eports", 11, QColor(128, 128, 128), "Report wizard"},
    };
    return buttons;
}

const QList<NavigationEntry>& NavigationEntries()
{
    // Holds the same eight tabs as SideButtons but in another order, so an index into one list
    // must not be used on the other: tab 4 is at 1 there and at 2 here.
    static const QList<NavigationEntry> entries = {
        {" Items", 10},   {"Vendors", 2},    {"Receiving", 4},  {"Customers", 6},
        {"Shipping", 8},  {"Locations", 1},  {"Transfers", 23}, {"Reports", 11},
    };
    return entries;
}

int NavigationPosition(long tab)
{
    // Tab 8, for example, is found at index 4, while tab 3 has no entry and gives -1, which a
    // caller must rule out before using the result as an index.
    const auto& entries = NavigationEntries();
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].tab == tab)
            return i;
    return -1;
}

QColor ListClickHeaderColour(long tab)
{
    // These colours are independent of SideButton::headerColour: tab 10 gives (0, 128, 0) here and
    // (128, 0, 0) there. Tab 23 has a navigation entry but no case, so it yields the invalid
    // colour.
    switch (tab) {
    case 1:
    case 8: return QColor(128, 0, 0);
    case 2: return QColor(0, 0, 128);
    case 3:
    case 6: return QColor(0, 0, 192);
    case 4: return QColor(106, 157, 136);
    case 5: return QColor(192, 0, 192);
    case 7: return QColor(128, 128, 128);
    case 9: return QColor(128, 128, 0);
    case 10: return QColor(0, 128, 0);
    case 11: return QColor(128, 0, 128);
    default: return QColor();
    }
}

QString MenuItemName(MenuItem item)
{
    // There is no default label, so a compiler that checks enum switches can warn when a new item
    // has no name. The return after the switch serves values outside the enum.
    switch (item) {
    case MenuItem::NewInv: return "mnuNewInv";
    case MenuItem::Edit: return "mnuEdit";
    case MenuItem::Delete: return "mnuDelete";
    case MenuItem::Find: return "mnuFind";
    case MenuItem::CustList: return "mnuCustList";
    case MenuItem::PrintInv: return "mnuPrintInv";
    case MenuItem::PrintList: return "mnuPrintList";
    case MenuItem::PrintSetup: return "mnuPrintSetup";
    case MenuItem::Export: return "mnuExport";
    case MenuItem::Import: return "mnuImport";
    case MenuItem::ImportXLS: return "mnuImportXLS";
    case MenuItem::ViewInv: return "mnuViewInv";
    case MenuItem::ExportQB: return "mnuExportQB";
    case MenuItem::ImportQuickBooks: return "mnuImportQuickBooks";
    case MenuItem::Sorting: return "mnuSorting";
    case MenuItem::SaveAs: return "mnuSaveAs";
    case MenuItem::RHeader: return "mnuRHeader";
    case MenuItem::Comments: return "mnuComments";
    case MenuItem::RHFont: return "mnuRHFont";
    case MenuItem::RFfont: return "mnuRFfont";
    case MenuItem::CHFont: return "mnuCHFont";
    case MenuItem::GFont: return "mnuGFont";
    case MenuItem::DFont: return "mnuDFont";
    case MenuItem::TOFont: return "mnuTOFont";
    }
    return QString();
}

const QList<MenuItem>& PaneMenuItems()
{
    // MenuStateForTab starts from this list and later walks it to hide items, so an item left out
    // gets neither step. Sorting is in neither this list nor ReportMenuItems, and MenuState::item
    // therefore reports it as not visible.
    static const QList<MenuItem> items = {
        MenuItem::NewInv,   MenuItem::Edit,      MenuItem::Delete,     MenuItem::Find,
        MenuItem::ViewInv,  MenuItem::CustList,  MenuItem::PrintInv,   MenuItem::PrintList,
        MenuItem::PrintSetup, MenuItem::Export,  MenuItem::Import,     MenuItem::ImportXLS,
        MenuItem::ExportQB, MenuItem::ImportQuickBooks,
    };
    return items;
}

const QList<MenuItem>& ReportMenuItems()
{
    static const QList<MenuItem> items = {
        MenuItem::SaveAs, MenuItem::RHeader, MenuItem::Comments, MenuItem::RHFont, MenuItem::RFfont,
        MenuItem::CHFont, MenuItem::GFont,   MenuItem::DFont,    MenuItem::TOFont,
    };
    return items;
}

QString PaneProcedureName(PaneProcedure p)
{
    using P = PaneProcedure;
    switch (p) {
    case P::None: return QString();
    case P::cmdNew_Click: return "cmdNew_Click";
    case P::cmdEdit_Click: return "cmdEdit_Click";
    case P::cmdDelete_Click: return "cmdDelete_Click";
    case P::cmdFind_Click: return "cmdFind_Click";
    case P::cmdCustomerData_Click: return "cmdCustomerData_Click";
    case P::cmdPrintLabel_Click: return "cmdPrintLabel_Click";
    case P::cmdBatchPrint_Click: return "cmdBatchPrint_Click";
    case P::cmdPrint_Click: return "cmdPrint_Click";
    case P::mnuExport_Click: return "mnuExport_Click";
    case P::mnuImport_Click: return "mnuImport_Click";
    case P::mnuUpdateXls: return "mnuUpdateXls";
    case P::mnuSorting_Click: return "mnuSorting_Click";
    case P::mnuSaveAs_Click: return "mnuSaveAs_Click";
    case P::mnuRHeader_Click: return "mnuRHeader_Click";
    case P::mnuComments_Click: return "mnuComments_Click";
    case P::mnuRHFont_Click: return "mnuRHFont_Click";
    case P::mnuRFfont_Click: return "mnuRFfont_Click";
    case P::mnuCHFont_Click: return "mnuCHFont_Click";
    case P::mnuGFont_Click: return "mnuGFont_Click";
    case P::mnuDFont_Click: return "mnuDFont_Click";
    case P::mnuTOFont_Click: return "mnuTOFont_Click";
    }
    return QString();
}

PaneProcedure ForwardedProcedure(MenuItem item, long tab)
{
    using P = PaneProcedure;
    // New, Edit and Delete reach both list panes on these tabs; Find reaches fewer documents.
    const bool masterRecordTab = isMasterTab(tab) && tab != 20;
    const bool documentRecordTab = in(tab, {3, 4, 5, 7, 8, 9, 23});
    const bool masterDataTab = in(tab, {2, 6, 10});

    switch (item) {
    case MenuItem::NewInv: return (masterRecordTab || documentRecordTab) ? P::cmdNew_Click : P::None;
    case MenuItem::Edit: return (masterRecordTab || documentRecordTab) ? P::cmdEdit_Click : P::None;
    case MenuItem::Delete: return (masterRecordTab || documentRecordTab) ? P::cmdDelete_Click : P::None;
    case MenuItem::Find:
        return (masterRecordTab || in(tab, {4, 7, 8, 23})) ? P::cmdFind_Click : P::None;
    case MenuItem::CustList:
        return (masterDataTab || in(tab, {3, 4, 5, 7, 8, 9})) ? P::cmdCustomerData_Click : P::None;
    case MenuItem::PrintInv:
        // One menu item has two meanings. Tab 6 prints labels through cmdPrintLabel_Click and tab
        // 8 prints documents through cmdBatchPrint_Click. Tab 3 gives None, which makes
        // MenuStateForTab hide the "Print Orders" item it has just set up.
        if (masterDataTab)
            return P::cmdPrintLabel_Click;
        return in(tab, {4, 7, 8, 9, 23}) ? P::cmdBatchPrint_Click : P::None;
    case MenuItem::PrintList:
        // A procedure here does not by itself show the item: tab 1 forwards PrintList, yet
        // MenuStateForTab turns it off for that tab and never turns it back on.
        return in(tab, {1, 2, 6, 10, 4, 8, 23}) ? P::cmdPrint_Click : P::None;
    case MenuItem::Export: return masterDataTab ? P::mnuExport_Click : P::None;
    case MenuItem::Import: return masterDataTab ? P::mnuImport_Click : P::None;
    case MenuItem::ImportXLS: return masterDataTab ? P::mnuUpdateXls : P::None;
    case MenuItem::Sorting:
        return (masterDataTab || in(tab, {3, 4, 5, 7, 8, 9})) ? P::mnuSorting_Click : P::None;
    case MenuItem::PrintSetup:
    case MenuItem::ViewInv:
    case MenuItem::ExportQB:
    case MenuItem::ImportQuickBooks: return P::None;
    default: break;
    }
    // The items of the report menus are what is left at this point, since each case above returns.
    if (tab != 11)
        return P::None;
    switch (item) {
    case MenuItem::SaveAs: return P::mnuSaveAs_Click;
    case MenuItem::RHeader: return P::mnuRHeader_Click;
    case MenuItem::Comments: return P::mnuComments_Click;
    case MenuItem::RHFont: return P::mnuRHFont_Click;
    case MenuItem::RFfont: return P::mnuRFfont_Click;
    case MenuItem::CHFont: return P::mnuCHFont_Click;
    case MenuItem::GFont: return P::mnuGFont_Click;
    case MenuItem::DFont: return P::mnuDFont_Click;
    case MenuItem::TOFont: return P::mnuTOFont_Click;
    default: return P::None;
    }
}

MenuState::Item MenuState::item(MenuItem m) const
{
    for (const auto& p : items_)
        if (p.first == m)
            return p.second;
    // An item that was never set reads as not visible with an empty caption, so callers need no
    // separate check for presence.
    return {};
}

// Keeps at most one entry per item by updating a match in place and appending otherwise.
// Visibility is always overwritten, but an empty caption leaves the earlier one standing. Hiding
// an item thus keeps its caption, and a caption cannot be cleared through this call.
void MenuState::set(MenuItem m, bool visible, const QString& caption)
{
    for (auto& p : items_)
        if (p.first == m) {
            p.second.visible = visible;
            if (!caption.isEmpty())
                p.second.caption = caption;
            return;
        }
    items_.append({m, {visible, caption}});
}

// Works in layers where later ones override earlier ones: a common start, the case of the tab,
// then the hiding of items that reach nothing. On tab 9 the start shows eight items, the case
// captions CustList and PrintInv, and the last step hides Find and PrintList, leaving New, Edit,
// Delete, CustList, PrintInv and PrintSetup.
MenuState MenuStateForTab(long tab)
{
    using M = MenuItem;
    MenuState s;
    // The state every tab starts from.
    for (M m : PaneMenuItems())
        s.set(m, true);
    // Must follow the loop above, which has just made these six visible. ViewInv, ExportQB and
    // ImportQuickBooks are not turned on again for any tab.
    for (M m : {M::ViewInv, M::ImportXLS, M::Export, M::Import, M::ExportQB, M::ImportQuickBooks})
        s.set(m, false);

    // The caption decides whether the menu shows, so a case that never calls this leaves the menu
    // hidden and no button highlighted.
    auto menu = [&](const char* button, const QString& caption) {
        s.highlightedButton = QString::fromLatin1(button);
        s.invoiceMenuVisible = !caption.isEmpty();
        s.invoiceMenuCaption = caption;
    };
    // Turns on the separator together with the items it precedes. What it shows is provisional: on
    // tab 1 Export and Import reach nothing, so the end of the function hides them and the
    // separator again.
    auto csv = [&](bool xls) {
        s.bar12Visible = true;
        s.set(M::Export, true);
        s.set(M::Import, true);
        if (xls)
            s.set(M::ImportXLS, true);
    };
    auto lookupList = [&](const QString& caption) {
        menu("", caption);
        s.set(M::CustList, false);
        s.set(M::PrintInv, false);
        s.set(M::PrintList, false);
        s.set(M::PrintSetup, false);
        csv(false);
    };

    switch (tab) {
    case 1:
        menu("cmdCompany", "&Warehouse");
        s.set(M::CustList, false);
        s.set(M::PrintInv, false);
        s.set(M::PrintList, false);
        s.set(M::PrintSetup, false);
        csv(false);
        break;
    case 2:
        menu("cmdVendor", "&Vendors");
        s.set(M::CustList, true, "Vendor D&ata");
        s.set(M::PrintInv, true, "Label");
        csv(true);
        break;
    case 3:
        menu("cmdOrder", "&Purchase Orders");
        s.set(M::CustList, true, "Vendor D&ata");
        s.set(M::PrintInv, true, "Print Orders");
        break;
    case 4:
        menu("cmdReceivers", "Re&ceivers");
        s.set(M::CustList, true, "Vendor D&ata");
        s.set(M::PrintInv, true, "Print Receiving Lists");
        break;
    case 5:
        menu("cmdPaymentVen", "Vendor Pa&yments");
        s.set(M::CustList, true, "Vendor D&ata");
        break;
    case 6:
        menu("cmdCustomer", "&Customers");
        s.set(M::CustList, true, "Customer D&ata");
        s.set(M::PrintInv, true, "Label");
        csv(true);
        break;
    case 7:
        menu("cmdSaleOrder", "Sale &Orders");
        s.set(M::CustList, true, "Customer D&ata");
        s.set(M::PrintInv, true, "Print Orders");
        break;
    case 8:
        menu("cmdInvoice", "Inv&oices");
        s.set(M::CustList, true, "Customer D&ata");
        s.set(M::PrintInv, true, "Print Invoices");
        break;
    case 9:
        menu("cmdPayment", "Pa&yments");
        s.set(M::CustList, true, "Customer D&ata");
        s.set(M::PrintInv, true, "Print Receipts");
        break;
    case 10:
        menu("cmdProduct", "&Products");
        s.set(M::CustList, true, "Last Sale");
        s.set(M::PrintInv, true, "Label");
        csv(true);
        break;
    case 11:
        // The pane items keep their common starting state here, because tab 11 is no list tab and
        // skips the hiding step. Callers have to go by invoiceMenuVisible, which stays false.
        s.highlightedButton = "cmdReports";
        s.reportMenusVisible = true;
        break;
    case 12: lookupList("T&rms List"); break;
    case 13: lookupList("Co&mments"); break;
    case 15: lookupList("C&ustomer Type"); break;
    case 16: lookupList("&Job type"); break;
    case 17: lookupList("&Tax Code"); break;
    case 18: lookupList("Shipping &method"); break;
    case 19: lookupList("&Payment method"); break;
    case 20: lookupList("&Vendor Type"); break;
    case 21:
        menu("cmdInvoice", "Sales Recei&pts");
        s.set(M::CustList, true, "Customer D&ata");
        s.set(M::PrintInv, true, "Print Sales Receipts");
        s.set(M::Export, true);
        break;
    // As on tab 21, no item is forwarded on this tab, so the step at the end hides all but
    // PrintSetup, including the two set here.
    case 22:
        menu("cmdInvoice", "&Work Orders");
        s.set(M::PrintInv, true, "Print Work Orders");
        s.set(M::Export, true);
        break;
    case 23:
        menu("cmdInvoice", "&Transfers");
        s.set(M::CustList, false);
        s.set(M::PrintInv, true, "Print Transfer");
        break;
    // Tabs 24 and 25 come through here with no highlight and no menu caption, and still go through
    // the hiding step below.
    default: break;
    }

    // On a tab that hosts a list pane, the menu (and the grid's context menu) offers only what
    // reaches that pane.
    if (isMasterTab(tab) || isDocumentTab(tab)) {
        for (M m : PaneMenuItems()) {
            // PrintSetup has to be skipped because ForwardedProcedure gives None for it on every
            // tab, which would otherwise hide it on all list tabs. Items already hidden are passed
            // over, so this loop can hide but never show.
            if (m == M::PrintSetup || !s.item(m).visible)
                continue;
            if (ForwardedProcedure(m, tab) == PaneProcedure::None)
                s.set(m, false);
        }
        // Has to wait until the loop is done, since the separator depends on what is left: tabs 2,
        // 6 and 10 keep it.
        if (!s.item(M::Export).visible && !s.item(M::Import).visible && !s.item(M::ImportXLS).visible)
            s.bar12Visible = false;
    }
    return s;
}

const QList<QString>& ToolbarListButtons()
{
    // Each button name that MenuStateForTab can highlight must appear here, or the reset would
    // miss it and its highlight would remain after a change of tab. cmdMainForm is reset but is
    // never highlighted by that function.
    static const QList<QString> names = {
        "cmdCompany", "cmdVendor",  "cmdOrder",   "cmdReceivers", "cmdPaymentVen", "cmdCustomer",
        "cmdSaleOrder", "cmdInvoice", "cmdPayment", "cmdProduct", "cmdReports",    "cmdMainForm",
    };
    return names;
}

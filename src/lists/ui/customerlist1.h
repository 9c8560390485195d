#pragma once
// The master list pane: one window class for the lists of customers, vendors, items,
// locations and the eight lookup lists, chosen by regim before the load. The main window hosts
// it in its host panel and forwards its list menus to the public procedures.
//
// It shows the kind's query (lists/masterlist.h) with the list's saved filter (the filter
// window run unseen) and sort, columns by the column rules and the list's column template,
// and the saved column widths. Refresh, Find, Filter, the sorts, New, Edit, Delete and Print
// Setup are the list windows' command layer (listcommands.h, listpane.h); built here: the
// kind's set-up, the item group, keys, View Options, the items of a location (the master
// picker), Select, Balance, and the printing and data commands: Print List and the inventory
// report through the report runtime, labels of the selected rows through the template
// preview, statements and their options, export to CSV and the imports through the openers
// registry.
#include "listpane.h"

class QComboBox;

class CustomerList1 : public ListPane {
    Q_OBJECT
public:
    explicit CustomerList1(QWidget* parent = nullptr);

    // Public members of the pane (regim, pbCustomer and pbInvKey are TabPane's; pbSelect,
    // pbInvNomer, mbNeedSave and mbNewRecord the command layer's).
    long tekzap = 0; // the key of the row a command works on
    bool pbNeedSave = false;

    // The load procedure: runs at load and on every reload. Traps its errors.
    void Form_Load() override;

    void cmdNew_Click() override;
    void cmdEdit_Click() override;
    void cmdDelete_Click() override;
    void cmdCustomerData_Click() override;
    void cmdPrint_Click() override;
    void cmdPrintLabel_Click() override;
    void mnuExport_Click() override;
    void mnuImport_Click() override;
    void mnuUpdateXls() override;
    // The accounting-package hooks: the import entry reads the list again; the export does
    // nothing; mnuImportQB0_Click opens the import window in the package's mode.
    void mnuImportQB_Click();
    void mnuExportQB_Click();
    void mnuImportQB0_Click();
    void cmdStatement_Click();
    void cmdPrint2_Click();
    void cmdOptions_Click();
    void cmdProduct_Click();
    // The hidden "Simple BarCode Label" button: nothing a user can see.
    void cmdViewInv_Click() {}
    // View Options: the column chooser, then the template again.
    void cmdTemplate_Click();
    // Offered, but no command calls it: the label designer of the kind (customers, vendors,
    // items; other kinds have no labels and it does nothing), starting from the kind's last
    // label file, with the current row's number or item code, description and, for items,
    // sales price ("#0.00") as samples.
    void EditLabelTemplate();
    // The item group combo's choice.
    void cmbGroup_Click();
    // Esc: pbInvKey -1, the pane closes.
    void CloseList() { closePane(); }

    // The pane's key handler (F2 to F8, Esc), whichever of its buttons has the focus.
    void KeyDown(int key) override;

    // Offered, but no command calls them: the entries of the pane's own list menu, each
    // forwarding to its command, and a forwarder of keys to the key handler.
    void mnuClose_Click() { CloseList(); }
    void mnuCustList_Click() { cmdCustomerData_Click(); }
    void mnuViewInv_Click() { cmdViewInv_Click(); }
    void mnuPrintList_Click() { cmdPrint_Click(); }
    void mnuPrint_Click() { cmdPrint_Click(); }
    void mnuFind_Click() { cmdFind_Click(); }
    void mnuNewInv_Click() { cmdNew_Click(); }
    void mnuEdit_Click() { cmdEdit_Click(); }
    void mnuFilter_Click() { cmdFilter_Click(); }
    void mnuDelete_Click() { cmdDelete_Click(); }
    void picButtons_KeyDown(int key) { KeyDown(key); }

    // Sorting by column n: the main window's sort entry of that number checked, n kept as
    // SortKey and the column's field as SortString, SortClause that field (" Desc" while the
    // order is descending). Offered, but no command calls them: the three sort entries, each
    // sorting and reading the list again (the stored column, column 4, column 1). Lookup lists
    // other than locations keep the database's order.
    void SortByColumn(int n) override;
    void SortByStoredColumn();
    void SortByColumn4() { SortAndReload(4); }
    void SortByColumn1() { SortAndReload(1); }
    // Offered, but no command calls it: the current row's key into tekzap.
    using ListCommands::CopyCurrentKey;

    QComboBox* cmbGroup() const { return cmbGroup_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

    QStringList filterColumns() override;
    QString gridLayoutName() const override { return listName_ + QStringLiteral("List"); }
    void keepRowKey(const QVariant& key) override;
    void editorOpens() override;
    std::optional<QString> headingSortString(int column) override;
    void doubleClickCommand() override;

private:
    void placeButtons();
    void setUpKind();
    void setMenuCaptions();
    void positionList();
    void applyScreenTemplate();
    void Form_Resize();

    bool activated_ = false;
    QComboBox* cmbGroup_ = nullptr;
};

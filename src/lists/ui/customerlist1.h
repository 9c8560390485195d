#pragma once
// The master list pane: one window class for the lists of customers, vendors, items,
// locations and the eight lookup lists, chosen by regim before the load. The main window hosts
// it in its host panel and forwards its list menus to the public procedures.
//
// It shows the kind's query (lists/masterlist.h) with the list's saved filter (the filter
// window run unseen) and sort, columns by the column rules and the list's column template,
// and the saved column widths. Built here: load, refresh, Find, Filter, heading sort, the
// sort order, the item group, the navigator, keys and the pop-up menu, View Options, and the
// items of a location (the master picker), the record commands (New, Edit, Delete, Select,
// Balance), and the printing and data commands: Print List and the inventory report through
// the report runtime, labels of the selected rows through the template preview, statements
// and their options, export to CSV and the imports through the openers registry.
#include "core/ui/tabpane.h"

#include "core/data/recordset.h"

#include <QWidget>
#include <memory>

class ListGrid;
class ListNavigator;
class QComboBox;
class QPushButton;

class CustomerList1 : public QWidget, public TabPane {
    Q_OBJECT
public:
    explicit CustomerList1(QWidget* parent = nullptr);
    ~CustomerList1() override;
    QWidget* paneWidget() override { return this; }

    // Public members of the pane (regim and pbCustomer are TabPane's).
    bool pbSelect = false;   // select mode: Select shown, Balance hidden
    QString pbInvNomer;      // the name of the record an editor last saved
    long tekzap = 0;         // the key of the row a command works on
    bool mbNeedSave = false;
    bool mbNewRecord = false;
    bool pbNeedSave = false;

    // The load procedure: runs at load and on every reload. Traps its errors.
    void Form_Load() override;
    // Saves the grid layout and placement, closes the recordset.
    void Form_Unload() override;

    void cmdNew_Click() override;
    void cmdEdit_Click() override;
    void cmdDelete_Click() override;
    void cmdFind_Click() override;
    void cmdFilter_Click() override;
    void cmdRefresh_Click() override;
    void DataGrid1_HeadClick(int column) override;
    void mnuSorting_Click() override;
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
    void cmdSelect_Click();
    // The double-click: in select mode the pane closes with pbInvKey; else Edit (locations:
    // the items on the location).
    void DataGrid1_DblClick();
    void cmdStatement_Click();
    void cmdPrint2_Click();
    void cmdOptions_Click();
    void cmdProduct_Click();
    void cmdHelp_Click();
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
    void CloseList();

    // The pane's key handler (F2 to F8, Esc), whichever of its buttons has the focus.
    void KeyDown(int key);

    // What the load made.
    const QString& ListName() const { return listName_; }
    const QString& FilterClause() const { return filterClause_; }
    const QString& SortClause() const { return sortClause_; }
    const QString& ListSql() const { return listSql_; }
    bool ListLoaded() const { return listLoaded_; }
    Recordset* ListRecordset() const { return listRecordset_.get(); }
    ListGrid* DataGrid1() const { return grid_; }
    ListNavigator* pctNavigator() const { return navigator_; }
    QWidget* picButtons() const { return picButtons_; }
    QComboBox* cmbGroup() const { return cmbGroup_; }
    QPushButton* button(const QString& name) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void placeButtons();
    void setUpKind();
    void showFilterState();
    void setMenuCaptions();
    void openList();
    void positionList();
    void applyScreenTemplate();
    void Form_Resize();

    QString listName_;
    QString filterClause_;
    QString sortClause_;
    QString listSql_;
    bool listLoaded_ = false;
    bool activated_ = false;
    std::unique_ptr<Recordset> listRecordset_;

    QWidget* picButtons_ = nullptr;
    ListGrid* grid_ = nullptr;
    ListNavigator* navigator_ = nullptr;
    QComboBox* cmbGroup_ = nullptr;
};

#pragma once
// The master picker: the modal window in which the user picks a customer, a vendor, an item,
// or an item that has stock on one location (regim "Customer", "Vendor", "Product",
// "ProductW"); without select mode a small browser of that list.
//
// Opening (see PickerWindow): set regim, pbSelect, pbInvKey (the key in the field, or -1) and
// as needed pbParent, pbLocation and pbType; set Top and Left (twips), which loads the window;
// Show(); then pbInvKey above 0 is the chosen key. A selection hides the window and keeps it
// loaded: the opener may set pbInvKey and Show() it again (only the activation runs, which
// positions on pbInvKey) or Unload() it.
//
// Built here: load, activation, selection, sorting (the "By ..." items, heading clicks, the
// direction), Filter, the item group, Find, the navigator, the click-away check, resize and
// placement, and the record commands: New and Edit through the openers registry (none in mode
// "ProductW"), Delete through the delete service (items on a location as items), and the
// print and data commands: Print List, Balance, Print Setup, Export and Import.
#include "pickerwindow.h"

#include "core/data/recordset.h"

#include <memory>

class QComboBox;
class QLabel;

class CustomerListN : public PickerWindow {
    Q_OBJECT
public:
    explicit CustomerListN(QWidget* parent = nullptr);
    ~CustomerListN() override;

    // Public members, set before the load (pbInvKey also read back).
    QString regim;
    long pbInvKey = 0;     // in: the row to position on (0 or less: none); out: the choice, -1 for none
    bool pbSelect = false; // select mode: a double-click, Select or Enter chooses
    QString pbParent;      // the opening document's kind: "Invoice", "Receiver" or "POrder"
    long pbLocation = 0;   // the location of the item modes; 0 for none
    long pbType = 0;       // 1 or more: only items of that type, without the filter
    long pbCustomer = 0;   // 1 or more: that row only, when its balance is due
    QString pbInvNomer;    // the name an editor of the last New or Edit returned
    bool pbNew = false;
    bool pbNeedSave = false;
    long tekzap = 0;       // the key of the row a command works on
    bool mbNeedSave = false;  // what the last editor reported: something saved,
    bool mbNewRecord = false; // a new record

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    // Selection: double-click, Select, Enter in select mode.
    void cmdSelect_Click();
    void cmdClose_Click() override;
    void cmdFilter_Click() override;
    void cmdFind_Click();
    void cmbGroup_Click();
    // Sorting by a sort number (the "By ..." items) or a heading's position.
    void DataGrid1_HeadClick(int column);
    // Reload keeping the row position.
    void cmdRefresh_Click();

    // Record commands; Edit is also the double-click outside select mode.
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    // Print List (the pop-up's "&Print List"): the list read again, as a report.
    void cmdPrint_Click();
    // Offered on hidden buttons and menu entries: Balance of the current row, Print Setup, the
    // export of the kind's columns to CSV and the append from CSV through the import window.
    void cmdCustomerData_Click();
    void mnuPrintSetup_Click();
    void mnuExport_Click();
    void mnuImport_Click();
    void cmdHelp_Click();

    // What the load made.
    const QString& ListName() const { return listName_; }
    const QString& FilterClause() const { return filterClause_; }
    const QString& SortClause() const { return sortClause_; }
    const QString& ListSql() const { return listSql_; }
    bool ListLoaded() const { return listLoaded_; }
    Recordset* ListRecordset() const { return listRecordset_.get(); }
    QComboBox* cmbGroup() const { return cmbGroup_; }
    QLabel* lblLocation(int index) const { return index == 0 ? lblLocation0_ : lblLocation1_; }

protected:
    void byItemClicked(int item) override;
    void sortingToggled(bool descending) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void sortStep(long n, const QString& base);
    const QStringList& queryColumns(const QString& base);
    void showFilterState(bool on);
    void Form_Resize();

    QString listName_ = QStringLiteral("CustomerList");
    QString filterClause_;
    QString sortClause_;
    QString listSql_;
    bool listLoaded_ = false;
    QString columnsOf_; // the query whose column names columns_ holds
    QStringList columns_;
    std::unique_ptr<Recordset> listRecordset_;

    QComboBox* cmbGroup_ = nullptr;
    QLabel* lblLocation0_ = nullptr;
    QLabel* lblLocation1_ = nullptr;
};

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
// Selection, Close, the heading sort and the direction are the pickers' (pickerwindow.h);
// Refresh, Find, Filter, New, Edit, Delete, Print List and Print Setup the list windows'
// command layer (listcommands.h). Built here: the mode's load, activation, the "By ..." items,
// the item group, resize and placement, New and Edit through the openers registry (none in
// mode "ProductW"), Delete through the delete service (items on a location as items), Balance,
// Export and Import.
#include "pickerwindow.h"

class QComboBox;
class QLabel;

class CustomerListN : public PickerWindow {
    Q_OBJECT
public:
    explicit CustomerListN(QWidget* parent = nullptr);

    // Public members, set before the load (regim, pbInvKey, pbCustomer, pbType and pbNew are
    // PickerWindow's: pbInvKey in, the row to position on, 0 or less for none; out, the
    // choice; pbSelect and pbInvNomer, mbNeedSave and mbNewRecord the command layer's).
    QString pbParent;      // the opening document's kind: "Invoice", "Receiver" or "POrder"
    long pbLocation = 0;   // the location of the item modes; 0 for none
    bool pbNeedSave = false;
    long tekzap = 0;       // the key of the row a command works on

    void Form_Load() override;
    void Form_Activate() override;

    void cmbGroup_Click();

    // Record commands; Edit is also the double-click outside select mode.
    void cmdNew_Click() override;
    void cmdEdit_Click() override;
    void cmdDelete_Click() override;
    // Print List (the pop-up's "&Print List"): the list read again, as a report.
    void cmdPrint_Click() override;
    // Offered on hidden buttons and menu entries: Balance of the current row, Print Setup (the
    // command layer's), the export of the kind's columns to CSV and the append from CSV
    // through the import window.
    void cmdCustomerData_Click() override;
    void mnuExport_Click();
    void mnuImport_Click();
    // Offered, but no command calls it: the current row's CustomerKey into tekzap, errors
    // ignored.
    using ListCommands::CopyCurrentKey;

    QComboBox* cmbGroup() const { return cmbGroup_; }
    QLabel* lblLocation(int index) const { return index == 0 ? lblLocation0_ : lblLocation1_; }

protected:
    void byItemClicked(int item) override;
    void resizeEvent(QResizeEvent* event) override;
    QString filterSection() const override { return listName_ + QStringLiteral("L"); }
    QStringList filterColumns() override;
    QString gridLayoutName() const override { return listName_ + QStringLiteral("N"); }
    void keepRowKey(const QVariant& key) override;

private:
    void sortStep(long n, const QString& base);
    void Form_Resize() override;

    // The location and the categories: at the right end of the button bar, or on a row of their
    // own above it where the screen has no room for both side by side.
    QWidget* picGroup_ = nullptr;
    QComboBox* cmbGroup_ = nullptr;
    QLabel* lblLocation0_ = nullptr;
    QLabel* lblLocation1_ = nullptr;
};

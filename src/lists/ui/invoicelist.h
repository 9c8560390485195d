#pragma once
// The document picker: the modal window in which the user picks one existing document of a
// kind (regim "Invoice", "Order", "Transfer", "POrder", "Estimate", "Receiver", "Payment",
// "PaymentVen", "SaleReceipt"), as a rule the open documents of one customer or vendor;
// without select mode a small browser of the kind's documents. It shares the filter, sort
// order and sort number of the document list pane of its kind.
//
// Opening (see PickerWindow): set regim, pbCustomer (the party, or -1 for all) and pbSelect;
// set Top and Left (twips), which loads the window; Show(); then set pbCustomer to -1 and read
// pbInvKey: 1 or more is the chosen document's key. The window has unloaded itself; its
// members stay readable.
//
// Built here: load, selection, sorting (the "By ..." items, heading clicks, the direction),
// Filter, Find, the navigator, the click-away check and resize, and the record commands: New
// and Edit of invoices, sales orders and receipts through the openers registry, Delete (on a
// hidden button) through the delete service, and the print commands: Print List, View,
// Print, Balance and Print Setup.
#include "pickerwindow.h"

#include "core/data/recordset.h"

#include <memory>

class InvoiceList : public PickerWindow {
    Q_OBJECT
public:
    explicit InvoiceList(QWidget* parent = nullptr);
    ~InvoiceList() override;

    QString regim;
    long pbCustomer = 0;   // 1 or more: the open documents of that customer or vendor
    bool pbSelect = false; // select mode: a double-click, Select or Enter chooses
    long pbInvKey = -1;    // out: the chosen key; -1 after Close or on an empty list
    QString pbInvNomer;    // the number an editor of the last New returned
    bool pbNew = false;
    long pbType = 0;
    QString tekzap;        // the key of the row a command works on, as text
    bool mbNeedSave = false;  // what the last editor reported: something saved,
    bool mbNewRecord = false; // a new document

    void Form_Load() override;
    void Form_Unload() override;

    void cmdSelect_Click();
    void cmdClose_Click() override;
    void cmdFilter_Click() override;
    void cmdFind_Click();
    void DataGrid1_HeadClick(int column);
    void cmdRefresh_Click();
    // After New or Edit requeried the recordset in place: the grid's columns rebuilt from it by
    // the requery rules (whole-row marquee, "<party> Description" names, "0.00" amounts).
    void SetupRequeryColumns();

    // Record commands; Edit is also the double-click outside select mode.
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    // Print List: the list read again, as a report. The rest are offered on hidden buttons and
    // menu entries: the current document viewed or printed by its editor loaded unseen
    // (through the registry; kinds other than invoices, sales orders and receipts do nothing),
    // Balance of the document's party, Print Setup.
    void cmdPrint_Click();
    void cmdViewInv_Click();
    void mnuViewInv_Click();
    void mnuPrintInv_Click();
    void ViewOrPrintDocument(bool print);
    void cmdCustomerData_Click();
    void mnuPrintSetup_Click();
    void cmdHelp_Click();

    const QString& ListName() const { return listName_; }
    const QString& PartyWord() const { return partyWord_; }
    const QString& FilterClause() const { return filterClause_; }
    const QString& SortClause() const { return sortClause_; }
    const QString& ListSql() const { return listSql_; }
    Recordset* ListRecordset() const { return listRecordset_.get(); }

protected:
    void byItemClicked(int item) override;
    void sortingToggled(bool descending) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const QStringList& queryColumns(const QString& base);
    void showFilterState(bool on);
    void Form_Resize();
    // The recordset read again in place, with the requery columns.
    void requeryList();

    QString listName_ = QStringLiteral("InvoiceList");
    QString partyWord_;
    QString filterClause_;
    QString sortClause_;
    QString listSql_;
    QString columnsOf_;
    QStringList columns_;
    std::unique_ptr<Recordset> listRecordset_;
};

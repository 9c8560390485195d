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
// Selection, Close, the heading sort and the direction are the pickers' (pickerwindow.h);
// Refresh, Find, Filter, New, Edit, Delete, Print List and Print Setup the list windows'
// command layer (listcommands.h). Built here: the kind's load, the "By ..." items, resize, New
// and Edit of invoices, sales orders and receipts through the openers registry, Delete (on a
// hidden button) through the delete service, and the print commands: Print List, View, Print
// and Balance.
#include "pickerwindow.h"

class InvoiceList : public PickerWindow {
    Q_OBJECT
public:
    explicit InvoiceList(QWidget* parent = nullptr);

    // Public members (regim, pbCustomer: 1 or more, the open documents of that customer or
    // vendor; pbInvKey: out, the chosen key, -1 after Close or on an empty list; pbType, pbNew
    // are PickerWindow's; pbSelect and pbInvNomer, the number an editor of the last New
    // returned, the command layer's).
    QString tekzap; // the key of the row a command works on, as text

    void Form_Load() override;

    // After New or Edit requeried the recordset in place: the grid's columns rebuilt from it by
    // the requery rules (whole-row marquee, "<party> Description" names, "0.00" amounts).
    void SetupRequeryColumns();

    // Record commands; Edit is also the double-click outside select mode.
    void cmdNew_Click() override;
    void cmdEdit_Click() override;
    void cmdDelete_Click() override;
    // Print List: the list read again, as a report; its second entry (mnuPrint_Click, the
    // pop-up's hidden "&Print List") is offered but invoked by no command. The rest are offered
    // on hidden buttons and menu entries: the current document viewed or printed by its editor
    // loaded unseen (through the registry; kinds other than invoices, sales orders and receipts
    // do nothing), Balance of the document's party, Print Setup (the command layer's).
    void cmdPrint_Click() override;
    void cmdViewInv_Click();
    void mnuViewInv_Click();
    void mnuPrintInv_Click();
    void ViewOrPrintDocument(bool print);
    void cmdCustomerData_Click() override;

    const QString& PartyWord() const { return partyWord_; }

protected:
    void byItemClicked(int item) override;
    void resizeEvent(QResizeEvent* event) override;
    QStringList filterColumns() override;
    void keepRowKey(const QVariant& key) override;
    void setUpRequeryColumns() override { SetupRequeryColumns(); }

private:
    void Form_Resize() override;

    QString partyWord_;
};

#pragma once
// The receipt window Receiver: one receipt of goods from a vendor, its Receiver row in bound
// header boxes, check boxes and lookup combos, its ReceiverDetail lines in the line grid, and
// what was paid against it. It lays itself out by the receipt's screen template, keeps the
// totals and landed costs with RecalcReceiptTotals, fills lines from typed or picked items, and
// takes the vendor from the vendor picker.
//
// Opening: set pbRegim "Receiver", pbReceiverKey (-1 for a new receipt), pbNew, pbNeedSave False,
// pbVendor -1 and optionally pbReceiverNomer, then Show(); afterwards read pbNeedSave, pbNew,
// pbReceiverNomer and pbReceiverKey. Unseen: the same members, Form_Load(), then a print or
// preview command.
//
// New row, Insert, Delete, Find, the group blocks and the new-line guard are the shared line
// operations (sales/ui/linecommands.h) over the receipt's columns (ReceiptLineColumns).
// Save hands the receipt to ReceiptSave (stock/receiptsave.h: one transaction, item costs
// included) and loads it again; a failed save leaves the window as it was, Save enabled.
// Print, Preview, E-mail and Template go through the openers registry (Preview, EmailDocument,
// TemplateDesigner) and output the stored receipt; Page Options opens PrintOptions.
// The header reactions: a box changed and left marks the receipt changed (amount boxes
// recompute the totals), the date boxes' picker, the check boxes, status, terms, location,
// group and template combos, and the paid notice that locks the vendor.
// Does not: write the receipt itself (ReceiptSave does).
#include "sales/ui/documenteditorbase.h"
#include "core/ui/openers.h"
#include "stock/receiptlines.h"

#include <QSet>
#include <memory>

class CustomerListN;
class LineCommands;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;

class Receiver : public DocumentEditorBase {
    Q_OBJECT
public:
    explicit Receiver(QWidget* parent = nullptr);
    ~Receiver() override;

    // Public members (pbRegim, pbNew and pbNeedSave are the base's).
    long pbReceiverKey = -1;  // ReceiverKey of the receipt; -1 for a new one
    QString pbReceiverNomer;  // the number, replaced by the load; the saved one after a save
    long pbVendor = -1;       // every opener passes -1; not read
    long pbPOrdKey = 0;       // not used

    Recordset* rs() const { return rs_.get(); }
    Recordset* rsD() const { return rsD_.get(); }
    Recordset* paidRs() const { return paidRs_.get(); }

    // Header controls by index (txtFields: a QLineEdit or, for 19 and 21, a QPlainTextEdit).
    QWidget* txtFields(int index) const { return boxes_.value(index); }
    QCheckBox* chkFields(int index) const { return switches_.value(index); }
    QLineEdit* txtVendorNomer() const { return txtVendorNomer_; }
    QLineEdit* txtCompanyName() const { return txtCompanyName_; }
    QLineEdit* txtPaid() const { return txtPaid_; }

    // Save enabled (the receipt changed), Print, Preview and E-mail the opposite.
    void SetSaveEnabled(bool enabled) { SetDirty(enabled); }
    // The first focus: the number box (once, unless forced).
    void WalkHeaderFocus(bool force) { FocusFirstField(force); }
    // Amounts, discount, subtotal, tax, total, balance due and landed costs from the lines and
    // the header boxes; a failure ends it silently.
    void RecalcReceiptTotals();
    void RecalcTotals() override { RecalcReceiptTotals(); }
    // The default column layout of the line grid.
    void SetGridLayout();

    // Commands.
    void cmdSave_Click() override;
    void cmdPrint_Click() override;
    void cmdPreview_Click() override;
    void cmdEmail_Click() override;
    void cmdTemplate_Click() override;
    void mnuPageOptions_Click() override;
    // The window's label captions and tax values into the kind's section.
    void SaveFormSettings() { SaveLayoutSettings(); }

    // Header reactions.
    void cmbStatus_Click();
    void cmbPaymentTerms_Click();
    void cmbPaymentTerms_LostFocus();
    void cmbWarehouse_Click();
    void cmbWarehouse_LostFocus();
    void chkFields_Click(int index);
    void txtPaid_Change();
    // The date picker for a header box bound to a date column.
    void ShowDatePicker(int box);
    QComboBox* cmbStatus() const { return cmbStatus_; }
    QComboBox* cmbPaymentTerms() const { return cmbPaymentTerms_; }
    QComboBox* cmbWarehouse() const { return cmbWarehouse_; }
    QComboBox* cmbGroup() const { return cmbGroup_; }
    QRadioButton* optTemplate() const { return optTemplate_; }

    // The vendor picker and what the choice fills.
    void cmdVendor_Click();
    // Line commands and events.
    void cmdProduct_Click();
    void cmdAdd_Click();
    void cmdInsert_Click();
    void cmdDelete_Click();
    void cmdFind_Click();
    void grdDataGrid_AfterColEdit(int row, int column);
    void grdDataGrid_BeforeColUpdate(int row, int column, const QString& text, bool* cancel);
    void grdDataGrid_ButtonClick(int row, int column);
    void grdDataGrid_KeyF4();
    void grdDataGrid_RowColChange();
    void List1_DblClick();
    void ListWarehouse_DblClick();
    void CalendarButton_Click(int box);

    // The state of the line handlers.
    QString mbLeftLineText;
    long mbLeftLinePos = 0;
    CustomerListN* itemPicker() const { return mbItemPicker.get(); }
    CustomerListN* jobPicker() const { return mbJobPicker.get(); }
    CustomerListN* vendorPicker() const { return mbVendorPicker.get(); }

protected:
    QString kindRefusal() const override;
    void loadDocument() override;
    void unloadDocument() override;
    Recordset* headerRecordset() const override { return rs_.get(); }
    QWidget* numberBox() const override { return boxes_.value(1); }
    const QList<ScreenItemRule>& screenItems() const override;
    void fixedGridSetup() override;
    QStringList taxRateKeys() const override;
    QStringList taxSwitchKeys() const override;
    QStringList outputButtonNames() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showLineLocations() override;

private:
    void buildControls();
    void buildToolBar();
    void buildHeader();
    void buildGridToolBar();
    void buildComments();
    void buildTotals();
    void buildMenus();
    void connectHeaderReactions();
    void headerBoxLeft(QWidget* control);
    void statusColour();
    void releaseRecordsets();
    CustomerListN& picker(std::unique_ptr<CustomerListN>& kept);
    // Writes a fill into a line.
    void fillLine(int row, const ReceiptLineFill& fill);
    // The line to fill for an item: the current one, or one appended when the grid stands on
    // its new-line row; -1 when there is none.
    int lineForItem();
    // After a line edit: the totals, the line put back where it stood.
    void afterLineChange(int row, int savedTop);
    // A group head is typed over or picked over: asks, and on Yes removes its members and foot.
    bool replaceGroupHead(int row);
    void expandGroup(int row, const LineItem& group);
    void typedItem(int row);

    std::unique_ptr<Recordset> rs_;
    std::unique_ptr<Recordset> rsD_;
    std::unique_ptr<Recordset> paidRs_;
    RowBinder* paidBinder_ = nullptr;
    RowBinder* lineBinder_ = nullptr;
    LineCommands* lineCommands_ = nullptr;
    std::unique_ptr<CustomerListN> mbItemPicker;
    std::unique_ptr<CustomerListN> mbJobPicker;
    std::unique_ptr<CustomerListN> mbVendorPicker;

    QMap<int, QWidget*> boxes_;
    QMap<int, QCheckBox*> switches_;
    QLabel* label1_ = nullptr;
    QLineEdit* txtVendorNomer_ = nullptr;
    QLineEdit* txtCompanyName_ = nullptr;
    QLineEdit* txtPaid_ = nullptr;
    QLineEdit* txtOrdered_ = nullptr;
    QLineEdit* txtReceived_ = nullptr;
    QLineEdit* txtUnitPrice_ = nullptr;
    QComboBox* cmbPaymentTerms_ = nullptr;
    QComboBox* cmbWarehouse_ = nullptr;
    QComboBox* cmbGroup_ = nullptr;
    QComboBox* cmbStatus_ = nullptr;
    QMenu* mnuEdit_ = nullptr;
    QString editedText_; // the Item cell's text before the edit that ended
    QSet<QWidget*> changedBoxes_; // header boxes changed since they got the focus
    QString typedTerm_;           // a typed payment term that names no listed term
    QString proposedNumber_;      // the number a new receipt was proposed
    bool openedNew_ = false;      // the right checked at save: ReceiveNew, else ReceiveList
    bool loadedOnce_ = false;
    bool restoreAfterEdit_ = true;
};

// The opener for the openers registry: kind Receiver, key -1 or the receipt's ReceiverKey,
// isNew, and Preset::Number for pbReceiverNomer. Reports pbNeedSave, the receipt's key and
// number.
OpenResult OpenReceiver(const OpenRequest& request);
// The opener of kind ReceiptOutput: the stored receipt of key printed (Preset::Print true) or
// previewed by a window loaded unseen. Nothing saved.
OpenResult OpenReceiptOutput(const OpenRequest& request);

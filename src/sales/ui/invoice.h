#pragma once
// The sales document window Invoice: one window for the four kinds of sales document
// (invoices, sales receipts, sales orders, estimates), chosen by pbRegim. It loads the header
// row into bound boxes, check boxes and lookup combos, the lines into the line grid, the paid
// amount and, for a stored order, what was sold under it; it lays itself out by the document's
// screen template and tracks unsaved changes.
//
// Opening: set pbRegim, pbInvKey ("-1" for a new document), pbNew, pbNeedSave False and
// pbCustomer (-1 or a customer to preset), then Show(); afterwards read pbNeedSave, pbNew and
// pbInvNomer. Unseen: the same members, Form_Load(), then a print or preview command.
//
// The totals (SalesTotals), the line commands (LineCommands over the sales columns) and the save
// (SalesDocumentSave, then a reload) are the plain classes'; the window hands them its values.
// The header's handlers (invoiceheader.cpp): the lookup combos with "<Add new>" and typed names,
// the calendar of the date boxes, the customer picker and the customer by ID, the paid lock.
// The item picker and the stock check: invoiceitems.cpp. Print, Preview, E-mail, Save As Html
// and Template (invoiceoutput.cpp) work on the stored document. Page Options is the base's.
//
// "P&aste Invoice" (cmdEstimate_Click) copies a stored invoice chosen in the document picker into
// the document: its header's gaps, shipping and discount added, its number appended to OrdNomer
// (OrdKey is left as it is), its lines (sales/invoicepaste.h). Nothing is saved.
#include "documenteditorbase.h"
#include "core/ui/openers.h"
#include "sales/salesdocumentkind.h"

#include <memory>

class CustomerListN;
class LineCommands;

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

class Invoice : public DocumentEditorBase {
    Q_OBJECT
public:
    explicit Invoice(QWidget* parent = nullptr);
    ~Invoice() override;

    // Public members (pbRegim, pbNew and pbNeedSave are the base's).
    QString pbInvKey = QStringLiteral("-1"); // InvKey of the document, "-1" for a new one
    QString pbInvNomer;                      // the document number, read by the opener
    long pbCustomer = -1;                    // a customer preset for a new document
    bool pbManufacture = false;              // set by an opener no command uses; not read here

    // The kind of the document loaded; null before a load of one of the four kinds.
    const SalesDocumentKind* kind() const { return kind_; }
    Recordset* rs() const { return rs_.get(); }
    Recordset* rsD() const { return rsD_.get(); }

    // Header controls by index (txtFields: a QLineEdit or, for 19 and 21, a QPlainTextEdit).
    QWidget* txtFields(int index) const { return boxes_.value(index); }
    QCheckBox* chkFields(int index) const { return switches_.value(index); }

    // The check boxes' click reaction: the tax-rate boxes follow Calc Tax and Calc Tax 2, the
    // tax switches recompute, Serial and Location change the grid; the document is changed.
    void chkFields_Click(int index);
    // Tax% and Tax 2 % open exactly while Calc Tax and Calc Tax 2 are on.
    void enableTaxRateBoxes();
    void chkCalcPrice_Click();
    // The default grid layout of the Serial and Location switches.
    void SetGridLayout();

    void RecalcTotals() override;
    void cmdSave_Click() override;
    LineCommands* lineCommands() const { return lineCommands_; }
    // The stock check of a line: warns (an information box) when the quantity in column's
    // cell asks for more of the line's stocked item than lies where the save will store the
    // line (the company's whole stock while it keeps one location). Never blocks.
    virtual void CheckStock(int row, int column);

    // Line commands.
    void cmdNew_Click();
    void cmdInsert_Click();
    void cmdDelete_Click();
    void cmdFind_Click();
    // The item picker, the customer picker, paste, the calendar of date box 3, 32 or 33.
    void cmdProduct_Click();
    void cmdCustomer_Click();
    void cmdEstimate_Click(); // "P&aste Invoice"
    void CalendarButton_Click(int box);
    // Output of the stored document (public: list panes print documents through an unseen window).
    void cmdPrint_Click() override;
    void cmdPreview_Click() override;
    void cmdEmail_Click() override;
    void mnuSaveAsHtml_Click();
    void cmdTemplate_Click() override;
    // Header handlers.
    void txtCustomNomer_Leave();
    void cmbStatus_Click();
    void cmbWarehouse_Click();
    void cmbWarehouse_Leave();
    void cmbPaymentTerms_Click();
    void cmbPaymentTerms_Leave();
    void cmbShipVia_Click();
    void cmbShipVia_Leave();
    void cmbComments_Click();
    void cmdEditComments_Click();
    void txtPaid_Change();
    QString typedText() const { return typedText_; } // the remembered typed text
    // Grid events the line handlers take over: F4, and the cell buttons (Item and Description
    // open the item picker; Tax the Yes/No list; Location and Vendor, on a line with an item,
    // the item's locations or vendors with its stock there; Warranty the calendar). Every
    // button marks the document changed.
    void grdDataGrid_KeyF4();
    void grdDataGrid_ButtonClick(int row, int column);
    // A choice (double-click or Enter) in the grid's floating lists: the Tax column's Yes/No
    // list (also the grid's double-click in that column), the locations, the vendors.
    void List1_DblClick();
    void ListWarehouse_DblClick();
    void ListVendor_DblClick();

protected:
    QString kindRefusal() const override;
    void loadDocument() override;
    void unloadDocument() override;
    Recordset* headerRecordset() const override { return rs_.get(); }
    QWidget* numberBox() const override { return boxes_.value(1); }
    const QList<ScreenItemRule>& screenItems() const override;
    void fixedGridSetup() override;
    void headerSwitchChanged(const QString& field) override;
    void afterPageOptions() override { chkFields_Click(2); } // the Serial switch's reaction
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showLineLocations() override;

private:
    // The header's location as its box shows it (the own location, 1, when the box is blank),
    // where the save stores the document.
    long shownHeaderLocation() const;
    void buildControls();
    void buildToolBar();
    void buildHeader();
    void buildGridToolBar();
    void buildComments();
    void buildTotals();
    // The label and the box of index side by side at left/top (twips), the label labelWidth wide.
    void placePair(int index, double left, double top, double labelWidth, double boxWidth);
    // The totals' rates and tax switches in one column left of the amounts.
    bool narrowPanels() override;
    void buildMenus();
    void setUpKind();
    void lockCustomer();
    void releaseRecordsets();
    void headerBoxLeft(QWidget* control);
    void connectHeaderHandlers();
    CustomerListN& keptPicker(std::unique_ptr<CustomerListN>& kept);
    void paintStatus();
    // Selects key in a combo without its choice handler acting.
    void selectQuietly(QComboBox* combo, const QVariant& key);
    // A typed text equal to an entry (letter case ignored) chooses it; true then.
    bool chooseTypedEntry(QComboBox* combo);
    // Leaving the terms or ship-via combo: nothing for the shown entry or a blank text; a typed
    // entry's name chooses it; another text goes to "<Add new>" (entry 0), kept for it.
    void leaveTypedCombo(QComboBox* combo, void (Invoice::*click)());
    void termsAddNew();
    bool outputRunning_ = false;
    QString typedText_;
    std::unique_ptr<CustomerListN> mbCustomerPicker;
    std::unique_ptr<CustomerListN> mbItemPicker;

    const SalesDocumentKind* kind_ = nullptr;
    std::unique_ptr<Recordset> rs_;
    std::unique_ptr<Recordset> rsD_;
    std::unique_ptr<Recordset> paidRs_;
    std::unique_ptr<Recordset> soldRs_;
    RowBinder* paidBinder_ = nullptr;
    RowBinder* soldBinder_ = nullptr;

    QMap<int, QWidget*> boxes_;
    QMap<int, QCheckBox*> switches_;
    QLabel* lblCaption_ = nullptr;
    QLineEdit* txtCustomNomer_ = nullptr;
    QLineEdit* txtCompanyName_ = nullptr;
    QLineEdit* txtPaid_ = nullptr;
    QLineEdit* txtReceived_ = nullptr;
    QComboBox* cmbPaymentTerms_ = nullptr;
    QComboBox* cmbShipVia_ = nullptr;
    QComboBox* cmbWarehouse_ = nullptr;
    QComboBox* cmbGroup_ = nullptr;
    QComboBox* cmbComments_ = nullptr;
    QComboBox* cmbStatus_ = nullptr;
    QComboBox* cmbTaxCustomer_ = nullptr;
    QComboBox* cmbTax1_ = nullptr;
    QComboBox* cmbTax2_ = nullptr;
    QCheckBox* chkCalcPrice_ = nullptr;
    QMenu* mnuEdit_ = nullptr;
    QSet<QWidget*> changedBoxes_;
    LineCommands* lineCommands_ = nullptr;
    QString proposedNumber_; // a new document's proposal, to tell whether the user changed it
};

// The opener of the four kinds for the openers registry: kind Invoice, SaleReceipt, SalesOrder
// or Estimate (or Preset::DocumentKind), key -1 or the document's InvKey, isNew, and
// Preset::Party for a customer to preset. Reports pbNeedSave, the document's key and number.
OpenResult OpenSalesDocument(const OpenRequest& request);

// The opener of OpenerKind::SalesDocumentOutput: the stored document of key and kind
// Preset::DocumentKind ("Invoice", "Order") loaded into an unseen window, then Print
// (Preset::Print true) or Preview. Nothing saved.
OpenResult PrintStoredSalesDocument(const OpenRequest& request);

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
// Commands that later parts fill say "<command> is not available yet." and change nothing:
// Products, Customer List, the calendar buttons, Print, Preview, E-mail, Save As Html and
// Template; the stock check does nothing yet. Page Options is the base's.
//
// "&Paste Invoice" (cmdEstimate_Click) copies a stored invoice chosen in the document picker into
// the document: its header's gaps, shipping and discount added, its number appended to OrdNomer
// (OrdKey is left as it is), its lines (sales/invoicepaste.h). Nothing is saved.
#include "documenteditorbase.h"
#include "core/ui/openers.h"
#include "sales/salesdocumentkind.h"

#include <memory>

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
    void chkCalcPrice_Click();
    // The default grid layout of the Serial and Location switches.
    void SetGridLayout();

    void RecalcTotals() override;
    void cmdSave_Click() override;
    LineCommands* lineCommands() const { return lineCommands_; }
    // The stock check of a line (a slot the item picker's part fills; nothing until then).
    virtual void CheckStock(int row, int column);

    // Line commands.
    void cmdNew_Click();
    void cmdInsert_Click();
    void cmdDelete_Click();
    void cmdFind_Click();
    // Slots of the commands that later parts fill.
    void cmdProduct_Click();
    void cmdCustomer_Click();
    void cmdEstimate_Click(); // "&Paste Invoice"
    void mnuSaveAsHtml_Click();
    void CalendarButton_Click(int box);
    // Grid events the line handlers take over: F4, and the cell buttons (Item and Description
    // open the item picker; the others are the line grid's).
    void grdDataGrid_KeyF4();
    void grdDataGrid_ButtonClick(int row, int column);
    // A choice in the Tax column's Yes/No list.
    void List1_Chosen(int index);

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

private:
    void buildControls();
    void buildToolBar();
    void buildHeader();
    void buildGridToolBar();
    void buildComments();
    void buildTotals();
    void buildMenus();
    void setUpKind();
    void lockCustomer();
    void releaseRecordsets();
    void headerBoxLeft(QWidget* control);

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
    QRadioButton* optSimple_ = nullptr;
    QRadioButton* optTemplate_ = nullptr;
    QMenu* mnuEdit_ = nullptr;
    QSet<QWidget*> changedBoxes_;
    LineCommands* lineCommands_ = nullptr;
    QString proposedNumber_; // a new document's proposal, to tell whether the user changed it
};

// The opener of the four kinds for the openers registry: kind Invoice, SaleReceipt, SalesOrder
// or Estimate (or Preset::DocumentKind), key -1 or the document's InvKey, isNew, and
// Preset::Party for a customer to preset. Reports pbNeedSave, the document's key and number.
OpenResult OpenSalesDocument(const OpenRequest& request);

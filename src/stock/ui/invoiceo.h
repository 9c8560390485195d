#pragma once
// The work-order and transfer window InvoiceO: one stock document of the kind pbRegim names
// ("WorkOrder": components issued from the Items Location to build an assembly received into
// the Product Location; "Transfer": items moved from a source to a destination location). It
// loads the Invoice row into bound boxes and combos, the produced row or the incoming rows of
// ReceiverDetail, the lines into the line grid; it lays itself out by the document's screen
// template, keeps the totals with WorkOrderTotals, and fills lines from typed or picked items.
//
// Opening: set pbRegim, pbInvKey ("-1" for a new document), pbNew, pbNeedSave False and
// pbCustomer -1, then Show(); afterwards read pbNeedSave, pbNew and pbInvNomer. Unseen: the
// same members, Form_Load().
//
// Typed items, groups, the Tax cell, group rescale, Insert, New row and the new-line guard are
// the shared line operations (sales/ui/linecommands.h) over WorkOrderLineColumns. The stock
// warning is CheckStock (the sales lines' stock check), a virtual the tests can watch.
// Find and Delete are the shared line operations too. The assembly, destination, customer and
// Paste Transfer live in invoiceoassembly.cpp; the header reactions, Print, Preview, E-mail and
// Template in invoiceocommands.cpp; Page Options, Options, the template combo and closing are
// the base's.
// Save writes through WorkOrderSave (stock/workordersave.h), the assembly's composition with it
// when the user agrees, and reloads.
#include "sales/ui/documenteditorbase.h"
#include "core/ui/openers.h"
#include "stock/workorderlayout.h"

#include <memory>

class CustomerListN;
class LineCommands;
class QLineEdit;
class QRadioButton;

class InvoiceO : public DocumentEditorBase {
    Q_OBJECT
public:
    explicit InvoiceO(QWidget* parent = nullptr);
    ~InvoiceO() override;

    // Public members (pbRegim, pbNew and pbNeedSave are the base's).
    QString pbInvKey = QStringLiteral("-1"); // InvKey as text; "-1" for a new document
    QString pbInvNomer;                      // the number, read by the opener
    long pbCustomer = -1;                    // the produced row's customer
    bool pbManufacture = false;              // set by the load for a work order

    // The kind loaded; null before a load of one of the two kinds.
    const StockDocumentKind* kind() const { return kind_; }
    Recordset* rs() const { return rs_.get(); }
    Recordset* rsD() const { return rsD_.get(); }
    long AssemblyKey = 0;
    long ProductLocationKey = 0;

    // Header controls by index (txtFields: a QLineEdit or, for 19 and 21, a QPlainTextEdit).
    QWidget* txtFields(int index) const { return boxes_.value(index); }
    QCheckBox* chkFields(int index) const { return switches_.value(index); }
    QLineEdit* assemblyBox(const char* name) const;
    QComboBox* cmbWarehouse() const { return cmbWarehouse_; }
    QComboBox* cmbWarehouseD() const { return cmbWarehouseD_; }
    QComboBox* cmbStatus() const { return cmbStatus_; }
    LineCommands* lineCommands() const { return lineCommands_; }

    // The transfer's captions and hidden assembly fields, then the first focus (at every
    // activation).
    void Form_Activate();
    void RecalcTotals() override;
    // Checks, writes the document in one transaction, reloads it; pbNeedSave True after.
    void cmdSave_Click() override;
    // The stock warning of the current line for the quantity in a column (nothing until the
    // stock check of the sales lines is wired in).
    virtual void CheckStock(int row, int column);

    // Line commands and events.
    void cmdProduct_Click();
    void cmdAdd_Click();
    void cmdInsert_Click();
    void cmdDelete_Click();
    void cmdFind_Click();
    void cmdEstimate_Click(); // "P&aste Transfer"
    void cmdCustomer_Click();
    void cmdProductM_Click();
    void grdDataGrid_KeyF4();
    void grdDataGrid_ButtonClick(int row, int column);
    void grdDataGrid_BeforeColEdit(int row, int column, bool* cancel);
    void grdDataGrid_BeforeColUpdate(int row, int column, const QString& text, bool* cancel);
    void ListWarehouse_DblClick();
    CustomerListN* itemPicker() const { return mbItemPicker.get(); }

    // --- assembly, destination, customer and Paste Transfer (invoiceoassembly.cpp)
    // Offers the assembly's stored composition as the lines (times the build quantity); the
    // number of lines, 0 when there is none or the user keeps the lines.
    int LoadAssemblyComposition(long assemblyKey, double buildQuantity);
    void txtProductNomer_LostFocus(); // the assembly by the code typed
    void txtQuantity_GotFocus();
    void txtQuantity_LostFocus();     // the lines rescaled to the new build quantity
    // The caption of the build quantity or price box (WorkOrderBox::Quantity, Price).
    QString assemblyCaption(int box) const;
    // A build quantity or price box left holding no number: beeped and told on the status line
    // (the text stays; the save refuses it). True when it was refused.
    bool assemblyNumberRefused(int box);
    void cmbWarehouseD_Click();       // the destination chosen
    void cmbWarehouseD_LostFocus();   // the destination typed

    // --- header reactions, settings and output (invoiceocommands.cpp)
    // Output of the stored document: Print through the chosen template ("Select Template"
    // without one), Preview through the document's own template (nothing without a customer),
    // E-mail through the document e-mail service, Template through the designer.
    void cmdPrint_Click() override;
    void cmdPreview_Click() override;
    void cmdEmail_Click() override;
    void cmdTemplate_Click() override;
    // Header reactions (the boxes' own are connected to the binder).
    void chkFields_Click(int index);
    void chkCalcPrice_Click();
    void cmbWarehouse_Click();
    void cmbWarehouse_LostFocus();
    void cmbStatus_Click();
    // The calendar of the date box 3 or 32.
    void CalendarButton_Click(int box);
    QCheckBox* chkCalcPrice() const { return chkCalcPrice_; }
    QRadioButton* optTemplate() const { return optTemplate_; }

protected:
    // Page Options: the captions stored by the print options again, the Serial switch's reaction.
    void afterPageOptions() override;

private:
    void connectHeaderReactions();
    void headerEdited(QWidget* control);
    void headerBoxLeft(QWidget* control);
    bool headerEvent(QObject* watched, QEvent* event);
    void paintStatus();
    // Watches the date boxes, the location combo and the switches; a member, so it is gone
    // before the base destroys the controls.
    std::unique_ptr<QObject> headerHook_;

protected:
    QString kindRefusal() const override;
    void loadDocument() override;
    void unloadDocument() override;
    Recordset* headerRecordset() const override { return rs_.get(); }
    QWidget* numberBox() const override { return boxes_.value(1); }
    const QList<ScreenItemRule>& screenItems() const override;
    void fixedGridSetup() override;
    QStringList outputButtonNames() const override;
    bool keepsPlacement() const override { return false; }
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A transfer's blank source is refused at the save; a work order's goes to the own location.
    bool blankLocationIsOwn() const override;
    void showLineLocations() override;

private:
    // The header's location (the components' or the source) as its box shows it; 1 where it
    // shows none.
    long shownHeaderLocation() const;
    void buildControls();
    void buildToolBar();
    void buildHeader();
    void buildGridToolBar();
    void buildComments();
    void buildTotals();
    void buildMenus();
    void arrangeForTransfer();
    void placeHeader();
    void releaseRecordsets();
    void readProducedRow();
    void readIncomingRows();

    // --- assembly, destination, customer (invoiceoassembly.cpp)
    friend class InvoiceOAssemblyEvents;
    void connectAssemblyControls();
    bool assemblyEvent(QObject* watched, QEvent* event);
    void fillAssemblyBoxes(long key, const QString& code, const QString& name, double cost);
    void showDestination();
    void takeDestinationAddress(long location);
    // Whether the save stores the lines as the assembly's composition (asked when they differ).
    bool askCompositionSave();
    void releaseAssemblyPickers();
    std::unique_ptr<CustomerListN> mbAssemblyPicker;
    std::unique_ptr<CustomerListN> mbCustomerPicker;
    QString oldQuantity_; // the build quantity when its box took the focus
    QObject* assemblyEvents_ = nullptr; // the boxes' event filter, gone before the window
    QMetaObject::Connection gridHint_;   // the focus watch of the grid's hint, gone before the window

    const StockDocumentKind* kind_ = nullptr;
    bool loadedOnce_ = false;
    bool arrangedForTransfer_ = false; // the header's transfer places are set
    bool openedNew_ = false;     // the save's right: New, else List
    QString proposedNumber_;     // a new document's proposal, left to the claim when untouched
    std::unique_ptr<Recordset> rs_;
    std::unique_ptr<Recordset> rsD_;
    LineCommands* lineCommands_ = nullptr;
    std::unique_ptr<CustomerListN> mbItemPicker;

    QMap<int, QWidget*> boxes_;
    QMap<int, QCheckBox*> switches_;
    QMap<QString, QLineEdit*> assembly_;
    QComboBox* cmbWarehouse_ = nullptr;
    QComboBox* cmbWarehouseD_ = nullptr;
    QComboBox* cmbGroup_ = nullptr;
    QComboBox* cmbSalesPerson_ = nullptr;
    QComboBox* cmbCustomer_ = nullptr;
    QComboBox* cmbStatus_ = nullptr;
    QCheckBox* chkCalcPrice_ = nullptr;
    QLineEdit* txtPaid_ = nullptr;
    QMenu* mnuEdit_ = nullptr;
};

// The opener of both kinds for the openers registry: kind WorkOrder or Transfer (or
// Preset::DocumentKind), key -1 or the document's InvKey, isNew. Reports pbNeedSave, the
// document's key and number.
OpenResult OpenStockDocument(const OpenRequest& request);

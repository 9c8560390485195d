#pragma once
// The item editor ProduDet (caption "Item"): one row of Product of any item type, laid out by
// its type (masters/itemlayout.h), with the price calculation (masters/itemprices.h) and the
// checks and writes of the save (masters/itemrules.h).
//
// Opening protocol: set the public members, Form_Load(), optionally setTop/setLeft, exec();
// then read pbNeedSave, pbInvKey and pbInvNomer. OpenItemEditor does all of that for the
// openers registry (OpenerKind::Item), after the user's right to the items.
//
// The save runs in one transaction: the row, then the item's picture and components, which
// join it; any failure rolls all back and leaves the window open with its edits. Before it
// opens, the components' missing items are added (after the question) and the components are
// checked, so that no question holds the write lock.
//
// Groups and assemblies edit their components in DataGrid1 (a LineGrid: cell buttons open the
// master picker, Del removes the current row); "On Hand" lists the quantities per location in
// DataGrid2, hidden 200 ms after it loses the focus; "&Image" takes a picture file once as
// bytes, shown at once and stored by the save; "+" and a double-click on the picture enlarge it.
// The label print and the label designer (cmdPrint_Click, cmdTemplate_Click) work on the
// chosen label template of kind pbRegim ("Product" when it is empty), though no button offers
// them.
#include "core/data/connection.h"
#include "core/data/recordset.h"
#include "core/ui/openers.h"

#include <QByteArray>
#include <QDialog>
#include <QHash>
#include <memory>

class CustomerListN;
class LineGrid;
class ListGrid;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class RowBinder;
class StatusLine;
struct ItemLayout;

class ProduDet : public QDialog {
    Q_OBJECT
public:
    explicit ProduDet(QWidget* parent = nullptr);
    ~ProduDet() override;

    // Public members (set before Form_Load; read back after the window closed).
    QString pbRegim;         // kind of the label templates ("Product"); may be empty
    long pbInvKey = -1;      // the item's ProductKey, -1 for a new one; the saved key after a save
    bool pbNew = false;      // a new row
    bool pbNeedSave = false; // True after a save
    long pbCustomer = -1;    // not used
    long pbType = -1;        // a new item's type; -1 or 0 give Inventory Part (2)
    QString pbInvNomer;      // after a save: the item's FullName
    bool pbRepeat = false;   // read by the item list after a new item; always False

    // Loads the row and fills the window; false after a failure was shown (the window must not
    // be shown then).
    bool Form_Load();
    // Places the window (twips), as an opener's Top and Left.
    void setTop(double twips);
    void setLeft(double twips);
    // Puts a value into a field as the user's edit would (an opener's preset): shown, and "&OK"
    // enabled.
    void Preset(const QString& field, const QVariant& value);

    // Commands.
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdHelp_Click() {} // the help context is kept; no help file ships
    void cmdParent_Click();
    void cmdVendor_Click();
    void Command1_Click(); // "&Calculate"
    // "Subitem of" ticked or unticked.
    void chkSublevel_Click();
    // Offered, but no button shows them: the item's label printed through the template preview,
    // and the label designer on the chosen label template with the item's bar code,
    // description and sales price as samples and its start file from key "Template" of
    // section pbRegim (by default "ProductDet.dtm" in the program folder). A template saved
    // there as a new row becomes the item's label template ("&OK" enabled).
    void cmdPrint_Click();
    void cmdTemplate_Click();
    // The cell button of the components grid on a row (the pending new row included).
    void DataGrid1_ButtonClick(int row, int column);
    // "On Hand": shows the quantities per location, or hides them when shown.
    void cmdOnLocations_Click();
    // Hides the per-location list (the timer's run after the list lost the focus).
    void Timer1_Timer();
    // "&Image": a picture from a file; "+" (and a double-click on the picture): enlarged.
    void cmdImage_Click();
    void cmdIncrease_Click();

    // The type the window is laid out for.
    long CurrentType() const { return type_; }
    // The window's height as its layout set it, in twips.
    int LayoutHeight() const { return layoutHeight_; }
    Recordset* ItemRecordset() const { return rs_.get(); }
    // The component rows (groups and assemblies), their grid, the per-location grid and timer.
    Recordset* ComponentRecordset() const { return components_.get(); }
    LineGrid* ComponentGrid() const { return DataGrid1; }
    ListGrid* LocationGrid() const { return DataGrid2; }
    QTimer* HideTimer() const { return Timer1; }
    // The bytes of a picture chosen since loading, which the save stores; empty when none.
    const QByteArray& ChosenPicture() const { return chosenPicture_; }
    RowBinder* Binder() const { return binder_; }
    StatusLine* StatusBar1() const { return statusBar1_; }

protected:
    // Steps of the load and the save for the components, stock figures and picture.
    virtual void LoadPicture();    // load step 8
    virtual void ShowOnHand();     // load step 13
    virtual void LoadComponents(); // the layout of groups and assemblies
    // Run inside the save's transaction after the row is written (pbInvKey is its key); they
    // raise an AppError to fail the save.
    virtual void StorePicture();   // save step 11
    virtual void SaveComponents(); // save step 13

    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void loadRow();
    QString labelKind() const; // pbRegim, "Product" when it is empty
    void applyLayout(const ItemLayout& layout);
    int statusHeight() const; // pixels
    void setChanged(bool changed);
    void subitemRule();
    void Form_Unload();
    void firstActivation();
    // Puts the row back as it was before a save whose transaction was rolled back.
    void restoreRow(const QVector<QVariant>& values, long key);
    void reportFailure(const QString& text);
    QWidget* boxOf(const QString& field) const;
    CustomerListN& picker();
    void placePicker(CustomerListN& picker, QWidget* below);
    // The components of a group or assembly: the grid's columns, the checks before the save.
    bool keepsComponents() const;
    void setUpComponentGrid();
    bool prepareComponents(Connection& db);
    void hideLocations();

    std::unique_ptr<Recordset> rs_;
    std::unique_ptr<Recordset> components_;
    std::unique_ptr<Recordset> locations_;
    QByteArray chosenPicture_;
    RowBinder* binder_ = nullptr;
    std::unique_ptr<CustomerListN> picker_;
    long type_ = 0;
    int layoutHeight_ = 0;
    bool loaded_ = false;      // the combo handlers act only after loading
    bool activated_ = false;   // the first activation's focus walk ran
    bool unloaded_ = false;

    // Controls (object names as the window's design names them).
    QFrame* Frame1 = nullptr;
    QFrame* Frame2 = nullptr;
    QFrame* Frame3 = nullptr;
    QFrame* Frame4 = nullptr;
    QFrame* FrameDop = nullptr;
    QFrame* FrameTax = nullptr;
    QLineEdit* txtProductName = nullptr;
    QCheckBox* chkSublevel = nullptr;
    QLineEdit* txtParent = nullptr;
    QPushButton* cmdParent = nullptr;
    QLabel* lblPaymentMethod = nullptr;
    QComboBox* cmbPaymentMethod = nullptr;
    QLabel* lblInvDescription = nullptr;
    QPlainTextEdit* txtInvDescription = nullptr;
    QLabel* lblPODescription = nullptr;
    QPlainTextEdit* txtPODescription = nullptr;
    QCheckBox* chkHoldSales = nullptr;
    QLabel* lblTaxCode = nullptr;
    QComboBox* cmbTaxCode = nullptr;
    QComboBox* cmbMethodList = nullptr;
    QComboBox* cmbMethodSales = nullptr;
    QComboBox* cmbPrefVendorKey = nullptr;
    QComboBox* cmbKeyCode = nullptr;
    QComboBox* cmbTemplate = nullptr; // hidden: the label template
    QComboBox* iType = nullptr;       // hidden: the item types
    QLabel* lblRate = nullptr;
    QLineEdit* txtRate = nullptr;
    QLabel* lblTaxAgency = nullptr;
    QLineEdit* txtTaxAgency = nullptr;
    QPushButton* cmdVendor = nullptr;
    QLabel* lblDiscountNote = nullptr;
    LineGrid* DataGrid1 = nullptr;
    ListGrid* DataGrid2 = nullptr;
    QTimer* Timer1 = nullptr;
    QPushButton* cmdOnLocations = nullptr;
    QLabel* lblOnhand = nullptr;
    QLabel* Picture1 = nullptr;
    QPushButton* cmdOK = nullptr;
    StatusLine* statusBar1_ = nullptr;
    QString componentTold_; // a component's quantity refused, as the status line tells it
    QList<QWidget*> lowerPart_; // the picture, its buttons, the comments
    QHash<QString, QWidget*> boxes_; // bound boxes by field, for the focus after a message
};

// The registry's opener of OpenerKind::Item: refuses without the user's right to items (New
// for a new item, List for a stored one) before anything loads; else opens the window with the
// request's key, pbRegim (Preset::DocumentKind), pbType (Preset::ItemType), place (Preset::Top,
// Preset::Left) and the presets of the name (Preset::ItemName, or Preset::Name), description
// (Preset::ItemDescription) and cost (Preset::ItemCost), each an edit. Answers pbNeedSave,
// the saved key and the saved FullName.
OpenResult OpenItemEditor(const OpenRequest& request);

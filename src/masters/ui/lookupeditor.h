#pragma once
// The editors of the nine lookup lists (masters/lookuplists.h) as one window class: its object
// name and caption are the list's window (frmWarehouse "Location", frmPaymentTerms "Payment
// Terms", ...), its main box is Text1_0 (locations, payment terms) or Text1, and the list adds
// its own boxes: a location's address, phone and comments, a tax code's description and
// taxable box, a payment method's payment type, the standard and date-driven figures of a
// payment term, and the parent combo of locations and types.
//
// Opening protocol: construct for a list; set pbKey (0 or -1 for a new row), pbNew, pbOk False;
// Form_Load() (false: refused or failed, shown; do not show); PresetText() for a proposed name;
// exec(); then pbOk and, when True, pbKey (the saved row's key) and pbText (pbTerm for payment
// terms). OK hides the window on success; Cancel closes it. A key that finds no row opens a new
// row. Only the location editor asks a right (Company).
#include "core/data/recordset.h"
#include "core/ui/openers.h"
#include "masters/lookuplists.h"

#include <QDialog>
#include <QList>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class RowBinder;

class LookupEditor : public QDialog {
    Q_OBJECT
public:
    explicit LookupEditor(LookupList list, QWidget* parent = nullptr);
    ~LookupEditor() override;

    // Public members.
    long pbKey = 0;
    bool pbNew = false;
    bool pbOk = false;
    QString pbText; // the saved main text
    QString pbTerm; // payment terms: the saved term; emptied by Cancel

    bool Form_Load();
    // Puts a proposed text into the main box.
    void PresetText(const QString& text);

    void OKButton_Click();
    void CancelButton_Click();
    // "Sublocation of" / "Subtype of" ticked or unticked.
    void chkParent_Click();
    // Payment terms: "Standart" (false) or "Date Driven" (true) chosen.
    void optDateDriven_Click(bool dateDriven);

    const LookupListDef& Definition() const { return def_; }
    Recordset* RowRecordset() const { return rs_.get(); }
    RowBinder* Binder() const { return binder_; }
    QWidget* MainBox() const { return mainBox_; }
    QComboBox* ParentCombo() const { return cmbParent_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void buildControls();
    void loadRow();
    void fillParents();
    void showTermOption(bool dateDriven);
    QString mainText() const;
    void reportFailure(const QString& text);
    void Form_Unload();

    const LookupListDef& def_;
    std::unique_ptr<Recordset> rs_;
    RowBinder* binder_ = nullptr;
    bool unloaded_ = false;
    bool dateDriven_ = false;

    QWidget* mainBox_ = nullptr; // QLineEdit, or QPlainTextEdit for comments
    QCheckBox* chkParent_ = nullptr;
    QComboBox* cmbParent_ = nullptr;
    QRadioButton* optStandart_ = nullptr;
    QRadioButton* optDateDriven_ = nullptr;
    QList<QWidget*> standardControls_;
    QList<QWidget*> dateDrivenControls_;
    QList<QPair<QString, QLineEdit*>> termBoxes_; // caption, box
};

// The list an opener kind edits: Location, PaymentTerms, Comments, TaxCode, JobType,
// PaymentMethod, VendorType, ShipMethod, CustomerType. False for other kinds.
bool LookupListOfKind(OpenerKind kind, LookupList* list);
// The registry's opener of those kinds: the editor with the request's key (a new row when isNew
// or the key is below 1) and a proposed name (Preset::Name). Answers pbOk, pbKey and pbText
// (pbTerm).
OpenResult OpenLookupListEditor(const OpenRequest& request);

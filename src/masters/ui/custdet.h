#pragma once
// The customer and vendor editor CustDet (caption "Customer" or "Vendor"): one row of Customer
// or Vendor, chosen by pbRegim, with its type, its parent (a customer's job, a sub-vendor), the
// job data, discount, addresses and contacts, and its label template. The checks and writes of
// the save are masters/partyrecord.h.
//
// Opening protocol: set the public members, Form_Load() (false: refused or failed, with the
// message shown; do not show the window), optionally put a typed name into the name box
// (PresetName), exec(); then read pbNeedSave, pbInvKey and pbInvNomer. OpenPartyEditor does
// all of that for the openers registry (OpenerKind::Customer, OpenerKind::Vendor).
//
// Closing never asks: Cancel and the close box drop the edits. A double-click on a text box
// opens only a web address or one mail address (masters/linktarget.h). "&Print" and "Label
// Template" reach the template preview and designer through the registry.
#include "core/data/recordset.h"
#include "core/ui/openers.h"
#include "masters/partyrecord.h"

#include <QDialog>
#include <QHash>
#include <memory>

class CustomerListN;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RowBinder;
class StatusLine;

class CustDet : public QDialog {
    Q_OBJECT
public:
    explicit CustDet(QWidget* parent = nullptr);
    ~CustDet() override;

    // Public members (set before Form_Load; read back after the window closed).
    QString pbRegim;         // "Customer" or "Vendor"
    long pbInvKey = -1;      // the record's key, -1 for a new one; after a save the saved row's key
    bool pbNew = false;      // a new row
    bool pbNeedSave = false; // True after a save
    long pbCustomer = -1;    // not used
    QString pbInvNomer;      // after a save: the saved FullName

    // Checks the user's right, loads the row and fills the window; false after the refusal or
    // failure was shown.
    bool Form_Load();
    // A name typed elsewhere, put into the name box as the user's edit ("&OK" enabled).
    void PresetName(const QString& name);

    // Commands.
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdClose_Click() {} // Help: the help context is kept; no help file ships
    void cmdEditType_Click();
    void cmdCustomer_Click(); // the parent picker
    void cmdStartdate_Click();
    void cmdProjected_Click();
    void cmdEndDate_Click();
    void cmdCopy_Click();     // "=>"
    void cmdTemplate_Click(); // "Label Template"
    void cmdPrint_Click();    // "&Print"
    void chkJob_Click();
    // A double-click on a bound text box.
    void textDoubleClicked(const QString& text);
    // Offered, but no command calls it: the mail program on a new message to the address in
    // "Account No" when it holds an at sign and is one plain address, subject "From " and the
    // main window's caption, body " ".
    void MailAccountNo();

    Recordset* PartyRecordset() const { return rs_.get(); }
    RowBinder* Binder() const { return binder_; }
    StatusLine* StatusBar1() const { return statusBar1_; }
    const PartyTable& Table() const { return table_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void loadRow();
    void jobRule();
    void setChanged(bool changed);
    void typeComboClicked(int index);
    void fillTypeCombo();
    void showType();
    void jobStatusClicked(int index);
    void templateComboClicked();
    void pickDate(QLineEdit* box, const QString& field);
    void reportFailure(const QString& text);
    void focusBox(const QString& focus);
    void Form_Unload();
    QWidget* boxOf(const QString& field) const;

    PartyTable table_;
    std::unique_ptr<Recordset> rs_;
    RowBinder* binder_ = nullptr;
    bool loaded_ = false;   // the combo handlers act only after loading
    bool unloaded_ = false;
    bool activated_ = false; // the first activation put the focus on the name

    // Controls (object names of the design: the bound boxes are txtFields1_<n>).
    QLabel* lblName = nullptr;
    QLineEdit* txtName = nullptr; // txtFields1_1
    QCheckBox* chkJob = nullptr;
    QLabel* lblParent = nullptr;
    QLineEdit* txtParent = nullptr;
    QPushButton* cmdCustomer = nullptr;
    QComboBox* cmbType = nullptr;
    QPushButton* cmdEditType = nullptr;
    QFrame* fraJob = nullptr;
    QComboBox* cmbJobStatus = nullptr;
    QLineEdit* txtStartDate = nullptr;
    QLineEdit* txtProjected = nullptr;
    QLineEdit* txtEndDate = nullptr;
    QComboBox* cmbTemplate = nullptr;
    QPushButton* cmdOK = nullptr;
    StatusLine* statusBar1_ = nullptr;
    QHash<QString, QWidget*> boxes_; // bound boxes by lower-case field
};

// The registry's opener of OpenerKind::Customer and OpenerKind::Vendor: the window with the
// request's key (a new record when isNew or the key is below 1) and a typed name (Preset::Name)
// put into the name box. Answers pbNeedSave, the saved key and the saved FullName; a refused
// right or a failed load answers nothing saved.
OpenResult OpenPartyEditor(const OpenRequest& request);

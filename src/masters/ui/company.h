#pragma once
// The company record window Company (caption "Our Company"): the own company's name,
// addresses, phones, the sender address and mail server with the optional SMTP login, the
// decimals of prices and amounts, and comments. Opened modally, or hosted by the main window as
// the pane of tab 111. The row's defaults, the password's stored form and the save are
// masters/companyrecord.h.
//
// The password box shows the recovered SMTP password and takes at most 100 characters; what is
// typed is stored protected. A stored password this user's key cannot open shows empty and
// stays stored as it is until a new one is typed.
// A save commits the row and the rename of location 1 together; only then do the shared
// company values and the main window's caption change and the window close. A failed save
// leaves the window open with its edits.
#include "core/data/recordset.h"
#include "core/ui/openers.h"
#include "core/ui/tabpane.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class RowBinder;
class StatusLine;

class Company : public QDialog, public TabPane {
    Q_OBJECT
public:
    explicit Company(QWidget* parent = nullptr);
    ~Company() override;

    // pbInvKey and pbNew (TabPane) are set by the pane host and not used further.
    bool pbNeedSave = false; // a change or a save since loading; False after a failed save

    // Checks the right (Company), loads the row (writing the load's defaults at once) and
    // fills the window; false after the refusal or failure was shown.
    bool Load();

    // TabPane: the pane of tab 111.
    QWidget* paneWidget() override { return this; }
    void Form_Load() override { Load(); }
    void Form_Unload() override;

    void cmdOK_Click(); // "&Save"
    void cmdCancel_Click();
    void cmdHelp_Click() {} // the help context is kept; no help file ships
    void cmdCopy_Click();   // "=>": billing address lines 1 to 4 to the shipping lines
    void cmdDefault_Click(); // hidden: the default mail account's server and address
    void chkAuthentication_Click();

    Recordset* CompanyRecordset() const { return rs_.get(); }
    RowBinder* Binder() const { return binder_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void buildControls();
    void loadRow();
    void authenticationRule();
    void markChanged();
    void reportFailure(const QString& text, bool databaseErrors);

    std::unique_ptr<Recordset> rs_;
    RowBinder* binder_ = nullptr;
    bool loaded_ = false;
    bool unloaded_ = false;
    bool passwordTyped_ = false;

    QLineEdit* txtCompanyName = nullptr; // txtFields1_1
    QLineEdit* txtUser = nullptr;        // txtFields1_0
    QLineEdit* txtPassword = nullptr;    // txtFields1_2
    QCheckBox* chkAuthentication = nullptr; // chkFields_1
    QComboBox* cmbDecimalPrice = nullptr;
    QComboBox* cmbDecimalExt = nullptr;
    QPushButton* cmdOK = nullptr;
    StatusLine* statusLine1_ = nullptr;
};

// The registry's opener of OpenerKind::Company: the window, modally. Answers pbNeedSave as
// saved (the location list reloads on it).
OpenResult OpenCompanyWindow(const OpenRequest& request);

#pragma once
// The Security window: the administrator's name and password, and the users with their
// passwords and rights (core/security.h holds the data and its save). Everything stays in
// memory until Ok, which writes it in one transaction; Cancel writes nothing. While a user
// (not the administrator) is logged in, neither frame is shown and nothing can be saved.
//
// Passwords are never shown: the old-password box is checked against the stored digest once
// typing pauses, and a typed user password becomes the user's digest when the grid leaves
// the row or at Ok.
#include "core/security.h"

#include <QDialog>
#include <QVector>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class SecurityNameDelegate;
class SecurityUsersModel;
class StatusLine;

class Security : public QDialog {
    Q_OBJECT
public:
    explicit Security(QWidget* parent = nullptr);
    ~Security() override;

    // Set by the opener; not used further.
    long pbInvKey = 0;
    bool pbNew = false;
    // Something was changed; false after the load and after a failed save.
    bool pbNeedSave = false;

    QGroupBox* fraPassword = nullptr; // "Change password"
    QLineEdit* txtFields1_3 = nullptr; // the administrator's name
    QLineEdit* txtOldPwd = nullptr;
    QLineEdit* txtNewPwd = nullptr;
    QPushButton* cmdChange = nullptr;
    QGroupBox* fraUsers = nullptr; // "User Rights"
    QTableView* grdUsers = nullptr;
    QLineEdit* Text1 = nullptr; // the current user's new password
    QVector<QCheckBox*> Check1; // by the index of SecurityRights()
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;
    StatusLine* StatusLine1 = nullptr;

    // Checks the old-password box now (typing runs it after a pause of 300 ms).
    void txtOldPwd_Change();
    void cmdChange_Click();
    void cmdNew_Click();
    void cmdDelete_Click();
    void cmdOK_Click();
    void cmdCancel_Click() { reject(); }
    // F1 has no help to show.
    void cmdHelp_Click() {}

    // What the window holds now, for tests.
    const SecurityData& data() const { return data_; }
    int currentUserRow() const;

private:
    void buildControls();
    void Form_Load();
    void markChanged();
    void showUserRights(int row);
    // The password typed in Text1 becomes the row's digest; Text1 is cleared.
    void keepUserPassword(int row);
    void setCurrentUserRow(int row);

    SecurityData data_;
    SecurityUsersModel* usersModel_ = nullptr;
    SecurityNameDelegate* nameDelegate_ = nullptr;
    QTimer* oldPwdPause_ = nullptr;
    bool loading_ = false;
    bool deleting_ = false;
};

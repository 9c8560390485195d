/*
 * Lets an administrator edit names, passwords and rights in one in-memory SecurityData and writes
 * it out when Ok is pressed. The grid's model works on that same object by reference, so grid
 * names, ticked rights and password digests all meet there, and edits report through markChanged,
 * which opens Ok. Text1 belongs to whichever row is current, so its text must become a digest
 * before another row is shown or the data is saved. The controls have to exist before Form_Load
 * fills them.
 */
#include "security.h"

#include "statusline.h"
#include "mainwindowinterface.h"

#include "core/appstate.h"
#include "core/base/fileutils.h"
#include "core/base/presenter.h"
#include "core/base/textfit.h"
#include "core/connect.h"
#include "core/data/connection.h"
#include "core/login.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

// The user names of the grid, edited in place.
class SecurityUsersModel : public QAbstractTableModel {
public:
    SecurityUsersModel(SecurityData& data, std::function<void()> edited, QObject* parent)
        : QAbstractTableModel(parent), data_(data), edited_(std::move(edited))
    {
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(data_.users.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // An invalid, out-of-range or foreign index stops here, so its row can be used on users
        // below without another check.
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return data_.users[index.row()].name;
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole)
            return QStringLiteral("UserName");
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
    }
    // Stores the typed name trimmed. A name equal to the stored one is accepted without marking
    // the user: " Ann " typed over "Ann" returns true and changes nothing. Empty names are stored
    // as well, since the names are checked only at Ok.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole
            || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return false;
        SecurityUser& u = data_.users[index.row()];
        const QString name = value.toString().trimmed();
        if (name == u.name)
            return true;
        u.name = name;
        u.changed = true;
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
        edited_();
        return true;
    }

    // Appends a user and returns its row, the count before the insertion: with 3 users the new row
    // is 3. The data must change between the begin and end calls, or the view's indexes stop
    // matching it.
    int addUser()
    {
        const int row = int(data_.users.size());
        beginInsertRows(QModelIndex(), row, row);
        data_.addUser();
        endInsertRows();
        return row;
    }
    // The caller makes sure that row exists. beginRemoveRows already moves the selection off the
    // row while the user is still in data_, so currentRowChanged arrives in the middle of this
    // method.
    void removeUser(int row)
    {
        beginRemoveRows(QModelIndex(), row, row);
        data_.removeUser(row);
        endRemoveRows();
    }
    // For use after users was refilled behind the model's back. It drops the view's current cell,
    // so a row has to be selected again afterwards.
    void reset()
    {
        beginResetModel();
        endResetModel();
    }

private:
    SecurityData& data_;
    std::function<void()> edited_;
};

// The editor of a user name in the grid: typing in it is a change (Ok opens at once rather
// than when the editor closes), and Ok takes what it holds.
class SecurityNameDelegate : public QStyledItemDelegate {
public:
    SecurityNameDelegate(std::function<void()> edited, QObject* parent)
        : QStyledItemDelegate(parent), edited_(std::move(edited))
    {
    }
    // textEdited reports typing only and stays silent when the view fills in the stored name, so
    // merely opening the editor does not count as a change.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            connect(line, &QLineEdit::textEdited, this, [this] { edited_(); });
        editor_ = editor;
        return editor;
    }
    // Writes the name of an editor still open into the row.
    void commitOpenEditor()
    {
        // The view answers by passing the editor's text to the model's setData; the editor itself
        // stays open.
        if (editor_)
            emit commitData(editor_);
    }

private:
    std::function<void()> edited_;
    // Mutable because createEditor is const. It turns null when the editor is deleted, which tells
    // commitOpenEditor that none is open.
    mutable QPointer<QWidget> editor_;
};

namespace {

// The rows of the rights: a list right and the New right of the same area beside it.
struct RightPair {
    int list;
    int create; // -1: none
};
// Indexes into SecurityRights(), from the top row down: {19, 18} puts right 19 in the list column
// and 18 beside it. With the three constants below, each index from 0 to 29 occurs once; a right
// added later needs a place here or its box lands in no layout.
const RightPair RightRows[] = {
    {1, 10}, {2, 11}, {3, 12}, {4, 13}, {5, 14}, {6, 15}, {7, 16}, {8, 17},
    {19, 18}, {27, 24}, {26, 23}, {25, 22}, {28, 29}, {9, -1},
};
constexpr int CompanyRight = 0;
constexpr int BackupRight = 20;
constexpr int RestoreRight = 21;

QLineEdit* passwordBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setEchoMode(QLineEdit::Password);
    return box;
}

} // namespace

Security::Security(QWidget* parent) : QDialog(parent)
{
    setObjectName("Security");
    setWindowTitle("Security");
    buildControls();
    Form_Load();
}

Security::~Security() = default;

void Security::buildControls()
{
    fraPassword = new QGroupBox("Change password", this);
    fraPassword->setObjectName("fraPassword");
    txtFields1_3 = new QLineEdit(fraPassword);
    txtFields1_3->setObjectName("txtFields1_3");
    txtOldPwd = passwordBox(fraPassword, "txtOldPwd");
    txtNewPwd = passwordBox(fraPassword, "txtNewPwd");
    cmdChange = new QPushButton("C&hange", fraPassword);
    cmdChange->setObjectName("cmdChange");
    cmdChange->setEnabled(false);
    auto* pwd = new QGridLayout(fraPassword);
    pwd->addWidget(new QLabel("Admin Name:", fraPassword), 0, 0);
    pwd->addWidget(txtFields1_3, 0, 1);
    pwd->addWidget(new QLabel("Old Password:", fraPassword), 1, 0);
    pwd->addWidget(txtOldPwd, 1, 1);
    pwd->addWidget(new QLabel("New Password:", fraPassword), 2, 0);
    pwd->addWidget(txtNewPwd, 2, 1);
    pwd->addWidget(cmdChange, 2, 2);

    fraUsers = new QGroupBox("User Rights", this);
    fraUsers->setObjectName("fraUsers");
    grdUsers = new QTableView(fraUsers);
    grdUsers->setObjectName("grdUsers");
    grdUsers->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdUsers->setSelectionMode(QAbstractItemView::SingleSelection);
    grdUsers->verticalHeader()->hide();
    grdUsers->horizontalHeader()->setStretchLastSection(true);
    usersModel_ = new SecurityUsersModel(data_, [this] { markChanged(); }, this);
    grdUsers->setModel(usersModel_);
    nameDelegate_ = new SecurityNameDelegate([this] { markChanged(); }, this);
    grdUsers->setItemDelegate(nameDelegate_);
    Text1 = passwordBox(fraUsers, "Text1");
    // Hidden rights get a box too, so that a position in Check1 stays equal to the index of its
    // right.
    for (int i = 0; i < SecurityRights().size(); ++i) {
        const SecurityRight& r = SecurityRights()[i];
        auto* box = new QCheckBox(r.caption, fraUsers);
        box->setObjectName(QString("Check1_%1").arg(i));
        box->setVisible(r.shown);
        box->setLayoutDirection(Qt::RightToLeft); // caption before the box
        Check1 << box;
    }
    cmdNew = new QPushButton("&New", fraUsers);
    cmdNew->setObjectName("cmdNew");
    cmdDelete = new QPushButton("&Delete", fraUsers);
    cmdDelete->setObjectName("cmdDelete");

    auto* left = new QVBoxLayout;
    left->addWidget(grdUsers, 1);
    left->addWidget(new QLabel("User Password:", fraUsers));
    left->addWidget(Text1);
    left->addWidget(Check1[BackupRight]);
    left->addWidget(Check1[RestoreRight]);
    auto* userButtons = new QHBoxLayout;
    userButtons->addWidget(cmdNew);
    userButtons->addWidget(cmdDelete);
    left->addLayout(userButtons);
    auto* rights = new QGridLayout;
    rights->addWidget(Check1[CompanyRight], 0, 0);
    rights->addWidget(new QLabel("Show Lists:", fraUsers), 1, 0);
    rights->addWidget(new QLabel("Show New:", fraUsers), 1, 1);
    // Rows 0 and 1 hold the company right and the headings. The 14 pairs fill rows 2 to 15, and
    // row 16 takes the spare height.
    int row = 2;
    for (const RightPair& p : RightRows) {
        rights->addWidget(Check1[p.list], row, 0);
        if (p.create >= 0)
            rights->addWidget(Check1[p.create], row, 1);
        ++row;
    }
    rights->setRowStretch(row, 1);
    auto* users = new QHBoxLayout(fraUsers);
    users->addLayout(left, 1);
    users->addLayout(rights);

    cmdOK = new QPushButton("Ok", this);
    cmdOK->setObjectName("cmdOK");
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    cmdHelp = new QPushButton("Help", this);
    cmdHelp->setObjectName("cmdHelp");
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    cmdHelp->setAutoDefault(false);
    StatusLine1 = new StatusLine(this);
    StatusLine1->setObjectName("StatusLine1");
    StatusLine1->setMinimumHeight(24);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdHelp);
    auto* all = new QVBoxLayout(this);
    all->addWidget(fraPassword);
    all->addWidget(fraUsers, 1);
    all->addLayout(buttons);
    all->addWidget(StatusLine1);

    // The old password is checked once typing pauses: each check costs a digest.
    oldPwdPause_ = new QTimer(this);
    oldPwdPause_->setSingleShot(true);
    oldPwdPause_->setInterval(300);
    connect(oldPwdPause_, &QTimer::timeout, this, &Security::txtOldPwd_Change);
    // Change closes at the first altered character, so it cannot be pressed on a check made for an
    // earlier text. Each further change restarts the wait.
    connect(txtOldPwd, &QLineEdit::textChanged, this, [this] {
        cmdChange->setEnabled(false);
        oldPwdPause_->start();
    });
    connect(txtFields1_3, &QLineEdit::textEdited, this, [this](const QString& typed) {
        // The column's size in whole characters: the box's own limit may split one.
        QString text = typed;
        // A size of 0 or less sets no limit. setText does not emit textEdited, so writing the
        // fitted text back does not run this handler again.
        if (data_.adminNameSize > 0 && CharacterCount(text) > data_.adminNameSize) {
            text = FitText(text, data_.adminNameSize);
            txtFields1_3->setText(text);
        }
        data_.adminName = text;
        data_.companyChanged = true;
        markChanged();
    });
    connect(Text1, &QLineEdit::textEdited, this, [this] { markChanged(); });
    for (int i = 0; i < Check1.size(); ++i) {
        // setChecked does not emit clicked, so showing another user's rights marks nothing as
        // changed.
        connect(Check1[i], &QCheckBox::clicked, this, [this, i](bool checked) {
            const int row = currentUserRow();
            const QString column = SecurityRights()[i].column;
            if (row < 0 || !data_.rightColumns.contains(column))
                return;
            data_.users[row].rights[column] = checked;
            data_.users[row].changed = true;
            markChanged();
        });
    }
    // The selection model comes from setModel, so this connection must follow that call. The
    // password of the row being left is kept before the new row is shown.
    connect(grdUsers->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // During a delete the row being left is the one going away, so no password is kept
                // for it.
                if (!deleting_ && previous.isValid())
                    keepUserPassword(previous.row());
                showUserRights(current.isValid() ? current.row() : -1);
            });
    connect(cmdChange, &QPushButton::clicked, this, &Security::cmdChange_Click);
    connect(cmdNew, &QPushButton::clicked, this, &Security::cmdNew_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &Security::cmdDelete_Click);
    connect(cmdOK, &QPushButton::clicked, this, &Security::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &Security::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &Security::cmdHelp_Click);
}

void Security::Form_Load()
{
    loading_ = true;
    fraPassword->setVisible(AdminMode);
    fraUsers->setVisible(AdminMode);
    const bool loaded = DbConnection && data_.load(*DbConnection);
    usersModel_->reset();
    txtFields1_3->setText(data_.adminName);
    // The box counts UTF-16 units and one character may take two, hence twice the column's size:
    // 50 gives 100. The exact count is made in the textEdited handler.
    if (data_.adminNameSize > 0)
        txtFields1_3->setMaxLength(std::min(2 * data_.adminNameSize, 32767));
    txtOldPwd_Change();
    // Selecting row 0 shows its rights through currentRowChanged. An empty list sends no such
    // signal, so the boxes are cleared directly.
    if (!data_.users.isEmpty())
        setCurrentUserRow(0);
    else
        showUserRights(-1);
    StatusLine1->setStext("Edit information of your company ");
    pbNeedSave = false;
    cmdOK->setEnabled(false);
    loading_ = false;
    if (!loaded)
        ShowDbErrors();
}

int Security::currentUserRow() const
{
    const QModelIndex i = grdUsers->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void Security::setCurrentUserRow(int row)
{
    grdUsers->setCurrentIndex(usersModel_->index(row, 0));
}

// A row outside the list, such as -1, unticks and disables the boxes and Text1. For a real user, a
// right missing from the map shows unticked, and one whose column is not in rightColumns stays
// disabled.
void Security::showUserRights(int row)
{
    const bool has = row >= 0 && row < data_.users.size();
    for (int i = 0; i < Check1.size(); ++i) {
        const QString column = SecurityRights()[i].column;
        Check1[i]->setChecked(has && data_.users[row].rights.value(column, false));
        Check1[i]->setEnabled(has && data_.rightColumns.contains(column));
    }
    Text1->setEnabled(has);
}

// Once open, Ok stays open, even if the edit is undone by hand.
void Security::markChanged()
{
    if (loading_ || !AdminMode)
        return;
    pbNeedSave = true;
    cmdOK->setEnabled(true);
}

void Security::txtOldPwd_Change()
{
    oldPwdPause_->stop();
    cmdChange->setEnabled(PasswordMatches(txtOldPwd->text().trimmed(), data_.adminPwd.trimmed()));
}

// Changes the digest in memory only. An empty digest for typed text is a failure and has to stop
// here, because storing it would remove the login instead of changing the password.
void Security::cmdChange_Click()
{
    const QString typed = txtNewPwd->text();
    const QString digest = typed.isEmpty() ? QString() : PasswordDigest(typed);
    if (!typed.isEmpty() && digest.isEmpty()) {
        MsgBox("The password digest cannot be made.");
        return;
    }
    // An empty password removes the login.
    data_.adminPwd = digest;
    data_.companyChanged = true;
    txtOldPwd->clear();
    txtNewPwd->clear();
    markChanged();
}

// Text1 is emptied before the checks, so a password cannot carry over to another user. Empty text
// leaves the stored password alone, and so does a failed digest.
void Security::keepUserPassword(int row)
{
    const QString typed = Text1->text().trimmed();
    Text1->clear();
    if (typed.isEmpty() || row < 0 || row >= data_.users.size())
        return;
    const QString digest = PasswordDigest(typed);
    if (digest.isEmpty()) {
        MsgBox("The password digest cannot be made.");
        return;
    }
    SecurityUser& u = data_.users[row];
    u.password = digest;
    u.passwordChanged = true;
    u.changed = true;
}

// The typed password is stored while its row is still current. The row change that follows finds
// Text1 empty and stores nothing more.
void Security::cmdNew_Click()
{
    keepUserPassword(currentUserRow());
    const int row = usersModel_->addUser();
    setCurrentUserRow(row);
    markChanged();
    grdUsers->setFocus();
}

void Security::cmdDelete_Click()
{
    const int row = currentUserRow();
    if (row < 0)
        return;
    // A password typed for the row goes with it.
    Text1->clear();
    deleting_ = true;
    usersModel_->removeUser(row);
    deleting_ = false;
    // The next row, or the last one when none follows.
    const int last = int(data_.users.size()) - 1;
    // With 3 users, deleting row 0 gives last = 1 and selects row 0, now the following user;
    // deleting row 2 selects row 1. An empty list gives -1 and selects nothing.
    if (last >= 0)
        setCurrentUserRow(row < last ? row : last);
    // After the removal the selection may already stand on this row, and then setCurrentUserRow
    // sends no signal. This call covers that case and the empty list.
    showUserRights(currentUserRow());
    markChanged();
}

// The open name editor and Text1 hold text that is not yet in data_, so both are taken in before
// the names are checked and saved. Otherwise the last thing typed would be lost.
void Security::cmdOK_Click()
{
    if (!AdminMode || !DbConnection)
        return;
    nameDelegate_->commitOpenEditor();
    keepUserPassword(currentUserRow());
    const QString problem = UserNameProblem(data_.userNames());
    if (!problem.isEmpty()) {
        MsgBox(problem, Vb::OKOnly | Vb::Exclamation);
        grdUsers->setFocus();
        return;
    }
    SetMainWindowCaption("Inventory System of :" + data_.companyName);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // After a failed save the window stays open with Ok still enabled, so it can be pressed again.
    if (!SaveSecurity(*DbConnection, data_)) {
        pbNeedSave = false;
        QApplication::restoreOverrideCursor();
        ShowDbErrors();
        return;
    }
    Pause(1);
    accept();
    // Override cursors stack, so each path out must restore exactly once or the wait cursor stays
    // on the whole program.
    QApplication::restoreOverrideCursor();
}

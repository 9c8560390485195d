/*
 * Runs the two menu commands that copy an older database's lists into the open company database,
 * one reading a file and one a server. Each picks its source, refuses the company database itself
 * and hands a connection string with its kind, "1" or "2", to LoadFromOldDatabase. There the
 * company database is connected first, then the source is opened and logged into, the lists are
 * copied, and the opening receipt is written if the user agrees. The rights test is repeated along
 * the way because these functions can also be called on their own.
 */
#include "olddatabasecommands.h"

#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/presenter.h"
#include "core/base/programfolder.h"
#include "core/base/values.h"
#include "core/connect.h"
#include "core/connecthooks.h"
#include "core/data/connection.h"
#include "core/data/connectionstring.h"
#include "core/data/recordset.h"
#include "core/ui/commondlg.h"
#include "core/ui/logindialogs.h"
#include "core/ui/mainwindowinterface.h"
#include "core/ui/questions.h"
#include "core/userrights.h"
#include "interop/olddatabaseimport.h"
#include "interop/olddatabasesource.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>

namespace {

constexpr long ItemListTab = 10;

const QString CurrentDatabaseText =
    QStringLiteral("You can not load data from the current database file. Select other file");

// The hourglass while the import works; restored however it ends.
class BusyPointer {
public:
    BusyPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { restore(); }
    // Qt stacks override cursors, so each one set must be taken off exactly once. The flag makes a
    // second call, or the destructor after an early restore, do nothing; otherwise it would remove
    // a pointer set by an outer caller. Pass the object by reference, since a copy would carry its
    // own flag and restore again.
    void restore()
    {
        if (active_)
            QGuiApplication::restoreOverrideCursor();
        active_ = false;
    }

private:
    bool active_ = true;
};

// The import writes into every master list: the administrator's alone.
bool administratorOnly()
{
    if (AdminMode)
        return true;
    MsgBox(QString::fromLatin1(RightsRefusedText));
    return false;
}

// One line per error, in the order the connection holds them; the text is empty when it holds
// none.
QString errorsOf(const Connection& c)
{
    QStringList lines;
    for (const DbError& e : c.errors())
        lines << e.description;
    return lines.join('\n');
}

// The main window's shared common dialog, or a dialog of its own when there is none.
CommonDlg& fileDialog()
{
    if (MainForm)
        if (auto* d = MainForm->findChild<CommonDlg*>(QStringLiteral("dlgCommonDialog")))
            return *d;
    static CommonDlg* own = new CommonDlg(nullptr);
    // Set on each call because the dialog outlives the call and the main window may have changed
    // since.
    own->hOwner = MainForm;
    return *own;
}

// The item list, built anew so that it shows the imported items.
void showItemList()
{
    // Without a host the import still stands; there is just no list to show.
    if (MainWindowInterface* host = MainWindowHost()) {
        host->UnloadPane();
        host->SetPreviousTab(0);
        host->ShowTab(ItemListTab);
    }
}

// Logs into the source when its company row has an administrator password. False when the
// login failed or was cancelled, or the row could not be read (shown).
bool sourceLogin(Connection& source, BusyPointer& busy)
{
    // One query reads the whole row, so a source lacking any of these columns fails here and is
    // refused, although only AdminPwd and AdminName are used below.
    auto rs = source.query(QStringLiteral(
        "select CompanyName,Email,SMTP,DefaultEmail,AdminName,AdminPwd,BarCode,DataProvider,TaxHead from company "));
    // The normal pointer must be back before the error box or the login, both of which wait for
    // the user.
    busy.restore();
    if (!rs) {
        MsgBox(errorsOf(source));
        return false;
    }
    if (rs->eof())
        return true;
    const QString pwd = TrimBlanks(NzText(rs->value(QStringLiteral("AdminPwd"))).toString());
    if (pwd.isEmpty())
        return true;
    const QString name = TrimBlanks(NzText(rs->value(QStringLiteral("AdminName"))).toString());
    const AdminLoginFn login = CurrentAdminLogin();
    // With a password set but no login function installed the answer is false, so a protected
    // source is not read unasked.
    return login && login(name, pwd, true);
}

} // namespace

void mnuLoadMDB_Click()
{
    try {
        if (!administratorOnly())
            return;
        CommonDlg& dlg = fileDialog();
        dlg.DialogTitle = QStringLiteral("Load Customers,Vendors and Items from old database");
        dlg.CancelError = false;
        dlg.Filter = QStringLiteral("Database Files (*.idb)|*.idb");
        dlg.InitialDir = ProgramFolder();
        dlg.DefaultExt = QStringLiteral("idb");
        // Zeroed before the showing because the dialog is shared: the test after ShowOpen must not
        // see flags left by an earlier use. CancelError is off, so a cancel is recognised by that
        // test and not by an exception.
        dlg.FLAGS = 0;
        dlg.ShowOpen();
        if (dlg.FileName.isEmpty() || dlg.FLAGS == 0)
            return;
        LoadOldDatabaseFile(dlg.FileName);
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void LoadOldDatabaseFile(const QString& fileName)
{
    try {
        if (!administratorOnly())
            return;
        if (!QFileInfo(fileName).isFile()) {
            MsgBox(QStringLiteral("File not found"));
            return;
        }
        // Importing the company database into itself would double its stock: another spelling
        // or a link of the open file counts as the file. A file the settings still name while a
        // server database is open is the one a move to the server imports.
        if (SameDatabaseFile(fileName, DatabaseFileOf(DbConnectionString))) {
            MsgBox(CurrentDatabaseText);
            return;
        }
        // The kind goes in twice, once to shape the connection string and once to open it; the two
        // must agree.
        LoadFromOldDatabase(BuildConnectionString(QStringLiteral("1"), fileName, QString(), QString(), QString()),
                            QStringLiteral("1"));
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void mnuLoadSQLdata_Click()
{
    try {
        if (!administratorOnly())
            return;
        if (!ShowSqlLogin(QString(), QStringLiteral("Old")))
            return;
        // The dialog returns only whether it was accepted; the login itself is read back from
        // where it was stored, so this must follow the dialog.
        const OldServerLogin login = ReadOldServerLogin();
        const QString text =
            BuildConnectionString(QStringLiteral("2"), login.database, login.user, login.password, login.server);
        if (SameServerDatabase(text, DbConnectionString)) {
            MsgBox(CurrentDatabaseText);
            return;
        }
        LoadFromOldDatabase(text, QStringLiteral("2"));
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void LoadFromOldDatabase(const QString& connectionText, const QString& kind)
{
    try {
        if (!administratorOnly())
            return;
        BusyPointer busy;
        QCoreApplication::processEvents();
        // Comes before the source is opened because the copy and the receipt both dereference
        // DbConnection.
        if (!ConnectDatabase())
            return;
        Connection source;
        if (!source.open(connectionText, ToLong(kind))) {
            busy.restore();
            MsgBox(errorsOf(source));
            return;
        }
        if (!sourceLogin(source, busy))
            return;

        // A second hourglass is needed: sourceLogin has already taken the first one off, on
        // success as well as on failure.
        BusyPointer copying;
        const OldImportOutcome copy = CopyOldDatabaseLists(source, *DbConnection);
        copying.restore();
        if (!copy.ok) {
            // With copy.table "Items" the message ends "The import stopped at table Items; nothing
            // was imported."; with an empty table name, when no table is to blame, it ends
            // "Nothing was imported."
            MsgBox(copy.error + (copy.table.isEmpty() ? QStringLiteral("\n\nNothing was imported.")
                                                      : QStringLiteral("\n\nThe import stopped at table ") + copy.table
                                                            + QStringLiteral("; nothing was imported.")));
            return;
        }

        QString title = QStringLiteral("On Hand amounts");
        // Asked once the lists are in. Answering No skips only the receipt and still ends in the
        // success message, and a receipt that fails does not take the lists back.
        if (AskYesNo(QStringLiteral("System imported the Customers,Vendors and Items. Do you want create a receiving "
                                    "item receipt with 'On Hand' amounts?"),
                     title)) {
            BusyPointer receiving;
            QCoreApplication::processEvents();
            const OpeningReceiptOutcome receipt = WriteOpeningReceipt(source, *DbConnection, QDate::currentDate());
            receiving.restore();
            if (!receipt.ok) {
                MsgBox(receipt.error
                       + QStringLiteral("\n\nThe lists were imported; the opening receipt was not written."));
                // The list shown (the locations, say) was read before the import.
                showItemList();
                return;
            }
        }
        // The source stays open until here because WriteOpeningReceipt reads from it too.
        source.close();
        MsgBox(QStringLiteral("Successful downloading!"), Vb::OKOnly, QStringLiteral("Downloading"));
        showItemList();
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void InstallOldDatabaseImport(QMainWindow* window)
{
    if (!window)
        return;
    if (auto* a = window->findChild<QAction*>(QStringLiteral("mnuLoadMDB"))) {
        // The window is the context object, so the connection ends with it.
        QObject::connect(a, &QAction::triggered, window, [] { mnuLoadMDB_Click(); });
        a->setEnabled(true);
    }
    if (auto* a = window->findChild<QAction*>(QStringLiteral("mnuLoadSQLdata"))) {
        QObject::connect(a, &QAction::triggered, window, [] { mnuLoadSQLdata_Click(); });
        a->setEnabled(true);
    }
    auto* submenu = window->findChild<QMenu*>(QStringLiteral("mnuLoadOld"));
    if (!submenu)
        return;
    auto offer = [submenu] { submenu->menuAction()->setVisible(AdminMode); };
    // Called once now, since the menu signal below comes only when the menu is next opened.
    offer();
    // A login changes AdminMode; the entry follows whenever the menu holding it opens.
    if (auto* holder = qobject_cast<QMenu*>(submenu->parentWidget()))
        QObject::connect(holder, &QMenu::aboutToShow, submenu, offer);
}

/*
 * Copies the database of a sibling program, an Access file, into a company database. The source is
 * opened and its columns are checked before any target is touched. The target is then a new
 * database made from the template or, when there is no template, the open one after a warning;
 * either way DbConnection must be connected to it before copyAndShow runs. Source and target are
 * passed through the shared SourceDb and DbConnection, not as arguments, so the order of the steps
 * matters.
 */
#include "siblingimportcommand.h"

#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/presenter.h"
#include "core/base/programfolder.h"
#include "core/connect.h"
#include "core/data/connection.h"
#include "core/data/connectionstring.h"
#include "core/data/sourcedatabase.h"
#include "core/ui/frmwait.h"
#include "core/ui/mainwindowinterface.h"
#include "core/userrights.h"
#include "database/backup.h"
#include "database/newdatabase.h"
#include "database/ui/commandsteps.h"
#include "database/ui/dbselect.h"
#include "interop/siblingimport.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>

namespace {

const QString TemplateName = QStringLiteral("Qinvent.ddb");

bool administratorOnly()
{
    if (AdminMode)
        return true;
    MsgBox(QString::fromLatin1(RightsRefusedText));
    return false;
}

// The window is drawn while the copy works, but takes no commands: the copy holds the company
// database in a transaction.
void drawPendingEvents() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

// Makes the new database from the template and opens it; false when the command stops.
bool openNewDatabase(const QString& templatePath, const QString& sourceFile)
{
    const QString chosen = ChooseDatabaseSaveFile(QStringLiteral("Create new database"),
                                                  QStringLiteral("Database Files (*.idb)|*.idb"), QStringLiteral("idb"),
                                                  ProgramPath(NewDatabaseFileName(QDate::currentDate())));
    if (chosen.isEmpty())
        return false;
    // Filled, the template would seed every later new database.
    if (SameFile(chosen, templatePath)) {
        ShowErrorBox(QStringLiteral("The template %1 cannot be a company database.").arg(chosen));
        return false;
    }
    if (SameFile(chosen, sourceFile)) {
        ShowErrorBox(QStringLiteral("The new database cannot replace %1: the data are read from it.").arg(chosen));
        return false;
    }
    // Reached only for a file that is neither the template nor the source, so a Yes here cannot
    // overwrite either of them.
    if (QFileInfo::exists(chosen)
        && !AskYesNo(QStringLiteral("Are you sure you want to replace existing file?"), QStringLiteral("Save")))
        return false;
    ShowMainFormTab();
    // The chosen file may be the company database now open, so the connection has to be let go
    // before the template is copied over it.
    ReleaseDbConnection(QStringLiteral("Inventory System"));
    QString error;
    if (!CopyTemplateDatabase(templatePath, chosen, &error)) {
        ShowErrorBox(error);
        return false;
    }
    // PrepareConnection is given only the kind, not the file, so the new path must be in the
    // settings before it is called.
    if (!WriteMainPath(QStringLiteral("Database"), chosen)) {
        ShowErrorBox(QStringLiteral("The settings file cannot be written: ") + MainIniPath());
        return false;
    }
    LeavePane();
    QString kind = QStringLiteral("1");
    PrepareConnection(kind);
    return ConnectDatabase();
}

// Without the template the data go into the open database, replacing its company details:
// asked first, naming the company.
bool openCurrentDatabase(const QString& sourceFile)
{
    if (!ConnectDatabase())
        return false;
    const QString open = ConnectionString::parse(DbConnectionString).value(QStringLiteral("Data Source"));
    // On a server connection Data Source names a server rather than a file; the isFile test then
    // skips the comparison.
    if (QFileInfo(open).isFile() && SameFile(open, sourceFile)) {
        ShowErrorBox(QStringLiteral("You can not load data from the current database file. Select other file"));
        return false;
    }
    // The three texts go into one arg call, which fills the places in a single pass, so a "%1"
    // inside a file or company name is not taken for a place to fill.
    return AskYesNo(QStringLiteral("There is no template %1 for a new database. The data of %2 will go into the open "
                                   "database of \"%3\", and its company details will be replaced (its logins stay). "
                                   "Do you want to continue?")
                        .arg(TemplateName, QFileInfo(sourceFile).fileName(), OurCompanyName),
                    QStringLiteral("Import"));
}

// Both SourceDb and DbConnection are dereferenced here, so the caller must have made sure of them.
// The flag tells the copy whether its target was just made from the template.
void copyAndShow(bool newDatabase)
{
    WaitPointer busy;
    frmWait wait(MainForm);
    wait.barBack->hide();
    wait.barFill->hide();
    // The window must not block: the copy runs in this same function right after show(), and the
    // window is drawn only when drawPendingEvents is called.
    wait.setModal(false);
    wait.show();
    drawPendingEvents();
    SiblingImportOptions options;
    options.newDatabase = newDatabase;
    options.userKey = CurrentUserKey;
    const QDateTime now = QDateTime::currentDateTime();
    // Cuts the milliseconds, so 14:05:09.731 becomes 14:05:09, and the copy is given one moment in
    // whole seconds.
    options.now = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    // The copy occupies the thread, so the windows are redrawn between tables, when this is
    // called.
    options.tableDone = [](const QString&) { drawPendingEvents(); };
    const SiblingImportOutcome outcome = CopySiblingDatabase(*SourceDb, *DbConnection, options);
    // The wait window and the hourglass go before the outcome is tested, so that no message box
    // appears under them.
    wait.close();
    busy.restore();
    if (!outcome.ok) {
        MsgBox(outcome.error + (outcome.table.isEmpty() ? QStringLiteral("\n\nNothing was imported.")
                                                        : QStringLiteral("\n\nThe import stopped at table ") + outcome.table
                                                              + QStringLiteral("; nothing was imported.")));
        return;
    }
    ReleaseSourceDatabase();
    ClickNavigationEntry();
    // A notice, not a failure: the copy has already succeeded, and the user learns which parties
    // now share a number and name.
    if (!outcome.sharedNumbers.isEmpty())
        MsgBox(QStringLiteral("These parties were given one number and name, cut to the length of the number "
                              "column:\n")
               + outcome.sharedNumbers.join('\n'));
}

} // namespace

void mnuImportPendrix_Click()
{
    try {
        if (!administratorOnly())
            return;
        const QString file = ChooseDatabaseFile(QStringLiteral("Open Pennard Inventory system database"),
                                                QStringLiteral("MS Access Database Files (*.mdb)|*.mdb"), QString(),
                                                ReadMainSetting(QStringLiteral("DatabasePendrix"), ProgramFolder()));
        if (file.isEmpty())
            return;
        // ConnectSourceDatabase takes no arguments, so the shared string must be set first.
        SourceDbConnectionString = BuildSourceConnectionString(QStringLiteral("1"), file, QString(), QString(), QString());
        const bool opened = ConnectSourceDatabase();
        // The file is remembered whether or not it opened, as the starting point of the next
        // choice. A failed write is shown but does not stop the import.
        if (!WriteMainPath(QStringLiteral("DatabasePendrix"), file))
            ShowErrorBox(QStringLiteral("The settings file cannot be written: ") + MainIniPath());
        if (!opened)
            return;
        // A true result does not by itself prove that there is a connection, so the pointer is
        // tested before it is dereferenced below.
        if (!SourceDb) {
            ShowErrorBox(QStringLiteral("%1 cannot be read as a database file.").arg(file));
            return;
        }
        // Checked before the target is chosen, so an unsuitable file costs the user neither a new
        // database nor the open connection.
        const QString missing = MissingSiblingColumns(*SourceDb);
        if (!missing.isEmpty()) {
            MsgBox(missing + QStringLiteral("\n\nNothing was imported."));
            return;
        }
        const QString templatePath = ProgramPath(TemplateName);
        // The presence of the template alone decides the target; the user is not offered the
        // choice.
        const bool newDatabase = QFileInfo(templatePath).isFile();
        if (!(newDatabase ? openNewDatabase(templatePath, file) : openCurrentDatabase(file)))
            return;
        copyAndShow(newDatabase);
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void InstallSiblingImport(QMainWindow* window)
{
    // A null window and a window without the entry are treated alike: nothing is installed.
    auto* entry = window ? window->findChild<QAction*>(QStringLiteral("mnuImportPendrix")) : nullptr;
    if (!entry)
        return;
    QObject::connect(entry, &QAction::triggered, window, [] { mnuImportPendrix_Click(); });
    entry->setEnabled(true);
    auto offer = [entry] { entry->setVisible(AdminMode); };
    offer();
    // A login changes AdminMode; the entry follows whenever the menu holding it opens.
    for (QObject* holder : entry->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(holder))
            QObject::connect(menu, &QMenu::aboutToShow, entry, offer);
}

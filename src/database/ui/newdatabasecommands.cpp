#include "newdatabasecommands.h"

#include "commandsteps.h"
#include "dbselect.h"
#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/inifile.h"
#include "core/base/presenter.h"
#include "core/base/programfolder.h"
#include "core/base/wholefile.h"
#include "core/companyseed.h"
#include "core/connect.h"
#include "core/data/connection.h"
#include "core/ui/logindialogs.h"
#include "core/ui/mainwindowinterface.h"
#include "database/backup.h"
#include "database/demodatabase.h"
#include "database/newdatabase.h"
#include "database/pgdatabase.h"
#include "database/versioncheck.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <optional>

namespace {

const QString PlainCaption = QStringLiteral("Inventory System");
const QString NotConnected = QStringLiteral("Not connect with Database");
// Entry 1 of the navigation list as the window fills it: the vendor list.
constexpr int VendorListRow = 1;

void settingsNotWritten() { ShowErrorBox(QStringLiteral("The settings file cannot be written: ") + MainIniPath()); }

// The steps of both file commands up to the stored path; false when the command stops.
bool makeDatabaseFile(const QString& templateName, const QString& filter, const QString& extension,
                      const QString& offered)
{
    const QString templatePath = ProgramPath(templateName);
    if (!QFileInfo(templatePath).isFile())
        return false;
    const QString chosen = ChooseDatabaseSaveFile(QStringLiteral("Create new database"), filter, extension, offered);
    if (chosen.isEmpty())
        return false;
    QString error;
    if (SameFile(chosen, templatePath)) {
        ShowErrorBox(QStringLiteral("The template %1 cannot be a company database.").arg(chosen));
        return false;
    }
    if (QFileInfo::exists(chosen)
        && !AskYesNo(QStringLiteral("Are you sure you want to replace existing file?"), QStringLiteral("Save")))
        return false;
    ShowMainFormTab();
    ReleaseDbConnection(PlainCaption);
    if (!CopyTemplateDatabase(templatePath, chosen, &error)) {
        ShowErrorBox(error);
        return false;
    }
    if (!WriteMainPath(QStringLiteral("Database"), chosen)) {
        settingsNotWritten();
        return false;
    }
    return true;
}

} // namespace

void mnuFileNew_Click()
{
    try {
        if (!makeDatabaseFile(QStringLiteral("Qinvent.ddb"), QStringLiteral("Database Files (*.idb)|*.idb"),
                              QStringLiteral("idb"), ProgramPath(NewDatabaseFileName(QDate::currentDate()))))
            return;
        LeavePane();
        QString kind = QStringLiteral("1");
        PrepareConnection(kind);
        if (ConnectDatabase() && !CheckDatabaseVersion(*DbConnection, DbProviderKind))
            ShowDbErrors();
        ClickNavigationEntry(VendorListRow);
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void mnuNewAccess_Click()
{
    try {
        if (!makeDatabaseFile(QStringLiteral("Invent.ddb"), QStringLiteral("MS Access Files (*.mdb)|*.mdb"),
                              QStringLiteral("mdb"), ProgramPath(QStringLiteral("Invent.mdb"))))
            return;
        QString kind = QStringLiteral("1");
        PrepareConnection(kind);
        ConnectDatabase();
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void mnuNewSQL_Click()
{
    if (!ShowSqlLogin())
        return;
    QString script;
    {
        const QString path = ProgramPath(QStringLiteral("InvSQL.psw"));
        QString why;
        const std::optional<QByteArray> bytes = ReadWholeFile(path, MaxTextFileBytes, &why);
        if (!bytes) {
            ShowErrorBox(path + QStringLiteral(": ") + why);
            return;
        }
        script = TableScriptForRun(QString::fromUtf8(*bytes));
    }
    const PgServerLogin login = StoredServerLogin();
    const QString stored = ReadMainSetting(QStringLiteral("DatabaseSQL"), QStringLiteral("inventory"));
    QString error;
    const QString name = CheckPgDatabaseName(stored, &error);
    if (name.isEmpty()) {
        ShowErrorBox(error);
        return;
    }
    // A long name is cut as the server cuts it; the connection must use the same.
    if (name != stored && !WriteIniString(MainIniPath(), QStringLiteral("InventoryMain"), QStringLiteral("DatabaseSQL"), name)) {
        settingsNotWritten();
        return;
    }

    std::optional<WaitPointer> wait;
    std::optional<CreateProgress> progress;
    auto failed = [&](Connection& c) {
        wait.reset();
        ShowConnectionErrors(&c);
        MsgBox(NotConnected, Vb::OKOnly, AppTitle);
        progress.reset();
    };
    Connection admin;
    if (!admin.open(PgConnectionString(login, PgMaintenanceDatabase), 2))
        return failed(admin);
    bool exists = false;
    if (!PgDatabaseExists(admin, name, &exists))
        return failed(admin);
    if (!exists) {
        if (!AskYesNo(QStringLiteral("Are you sure you want to create Database ") + name + QStringLiteral("?"),
                      QStringLiteral("SQL Server ")))
            return;
        wait.emplace();
        progress.emplace();
        progress->setBar(150);
        // The reconnect afterwards must open a fresh connection, which runs the version check.
        ReleaseDbConnection(PlainCaption);
        if (!CreatePgDatabase(admin, name))
            return failed(admin);
        progress->setBar(500);
    } else {
        if (!AskYesNo(QStringLiteral("Database ") + name
                          + QStringLiteral(" already exists.Are you sure you want to drop this database and create new?"),
                      QStringLiteral("SQL Server ")))
            return;
        ReleaseDbConnection(PlainCaption);
        progress.emplace();
        progress->setBar(100);
        wait.emplace();
        if (!DropPgDatabase(admin, name))
            return failed(admin);
        progress->setBar(200);
        LetEventsRun();
        if (!CreatePgDatabase(admin, name))
            return failed(admin);
        progress->setBar(500);
        LetEventsRun();
    }
    admin.close();

    Connection db;
    if (!db.open(PgConnectionString(login, name), 2))
        return failed(db);
    MainWindowInterface* host = MainWindowHost();
    auto* panes = host ? qobject_cast<QWidget*>(host->Entry(QStringLiteral("Picture2"))) : nullptr;
    if (panes)
        panes->hide();
    LetEventsRun();
    const bool built = BuildServerCompanyDatabase(db, script, [&] {
        progress->grow(500);
        LetEventsRun();
    });
    if (panes)
        panes->show();
    if (!built)
        return failed(db);
    db.close();
    progress->setBar(7000);
    LetEventsRun();
    MsgBox(QStringLiteral("The Database is created"));
    progress.reset();
    wait.reset();

    LeavePane();
    QString kind = QStringLiteral("2");
    PrepareConnection(kind);
    ShowMainFormTab();
    if (ConnectDatabase()) {
        SeedLookupTables();
        if (MainWindowInterface* host = MainWindowHost())
            host->ShowNavigationSide(0);
        ClickNavigationEntry(VendorListRow);
    }
}

bool BuildDemonstrationDatabase()
{
    const QString target = ProgramPath(QStringLiteral("Invent.idb"));
    if (QFileInfo::exists(target))
        return false;
    QString error;
    if (!CopyTemplateDatabase(ProgramPath(QStringLiteral("Qinvent.ddb")), target, &error)) {
        ShowErrorBox(error);
        return false;
    }
    if (!WriteMainPath(QStringLiteral("Database"), target)) {
        settingsNotWritten();
        return false;
    }
    ReleaseDbConnection(PlainCaption);
    QString kind = QStringLiteral("1");
    PrepareConnection(kind);
    if (!ConnectDatabase())
        return false;
    if (!WriteDemonstrationCompany(*DbConnection)) {
        ShowDbErrors();
        return false;
    }
    return true;
}

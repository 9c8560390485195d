#include "newdatabasecommands.h"

#include "commandsteps.h"
#include "dbselect.h"
#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/inifile.h"
#include "core/base/presenter.h"
#include "core/base/programfolder.h"
#include "core/base/wholefile.h"
#include "core/connect.h"
#include "core/data/connection.h"
#include "core/login.h"
#include "core/programoptions.h"
#include "core/ui/logindialogs.h"
#include "core/ui/mainwindowinterface.h"
#include "database/backup.h"
#include "database/demodatabase.h"
#include "database/newdatabase.h"
#include "database/pgdatabase.h"
#include "database/schema.h"
#include "database/schemacatalog.h"
#include "database/seed.h"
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

namespace {

// The new-server-database command's work, run on OK of the login window before the login is
// stored: the database is made (or an empty one filled) with the tables, views and standard
// rows. A database that holds tables already is left alone. False when it cannot go on (the
// window then stays open and the settings stay as they were); a database made before a failure
// stays on the server, empty.
bool makeServerDatabase(SqlLoginValues& typed, SqlLoginBox* correct)
{
    QString script;
    {
        const QString path = ProgramPath(QStringLiteral("InvSQL.psw"));
        QString why;
        const std::optional<QByteArray> bytes = ReadWholeFile(path, MaxTextFileBytes, &why);
        if (!bytes) {
            ShowErrorBox(path + QStringLiteral(": ") + why);
            return false;
        }
        script = TableScriptForRun(QString::fromUtf8(*bytes));
    }
    const std::optional<PgServerLogin> typedLogin = TypedServerLogin(typed, correct);
    if (!typedLogin)
        return false;
    const PgServerLogin& login = *typedLogin;
    const QString& name = typed.database;

    std::optional<WaitPointer> wait;
    std::optional<CreateProgress> progress;
    auto failed = [&](Connection& c) {
        wait.reset();
        ShowConnectionErrors(&c);
        MsgBox(NotConnected, Vb::OKOnly | Vb::Exclamation, AppTitle);
        progress.reset();
        return false;
    };
    Connection admin;
    if (!OpenServerDatabaseOrSay(admin, login, PgMaintenanceDatabase, correct))
        return false;
    bool exists = false;
    if (!PgDatabaseExists(admin, name, &exists))
        return failed(admin);
    QString owner; // of a database that exists
    if (exists) {
        Connection existing;
        if (!OpenServerDatabaseOrSay(existing, login, name, correct))
            return false;
        bool empty = false;
        QStringList missing;
        if (!PgDatabaseIsEmpty(existing, &empty) || (!empty && !MissingAfterVersionCheck(existing, &missing)))
            return failed(existing);
        if (!missing.isEmpty()) {
            MsgBox(NotProgramDatabaseMessage(name, login, missing,
                                             QStringLiteral("Give a new name for the program's database.")),
                   Vb::OKOnly | Vb::Exclamation, AppTitle);
            return false;
        }
        // A database made by hand is filled only when it can hold every text the program keeps;
        // one that holds the program's tables is opened only then.
        if (!ServerDatabaseLocaleOrSay(existing, login, name, correct))
            return false;
        if (!empty) {
            MsgBox(QStringLiteral("The database \"%1\" on the server %2 holds the program's tables already: it was "
                                  "left as it is.\n\nTo work in it, run: stocklane %3\nFor a new database, give "
                                  "another name.")
                       .arg(name, login.address(), OpenServerOption),
                   Vb::OKOnly | Vb::Exclamation, AppTitle);
            return false;
        }
        // Made by an administrator for another login, it takes no extension and no table of this
        // one's: told before anything is written.
        bool owned = false;
        if (!ReadPgDatabaseOwner(existing, &owner, &owned))
            return failed(existing);
        if (!owned) {
            *correct = SqlLoginBox::Database;
            MsgBox(QStringLiteral("The database \"%1\" on the server %2 belongs to another login, \"%3\": the user "
                                  "\"%4\" may not fill it with the program's tables. It was left as it is.\n\nAsk the "
                                  "server's administrator to give the database to the user, in psql:\n\n%5\n\nThen "
                                  "press OK again. Or give another name.")
                       .arg(name, login.address(), owner, login.user,
                            PgDatabaseOwnerStatement(existing, name, login.user)),
                   Vb::OKOnly | Vb::Exclamation, AppTitle);
            return false;
        }
    } else {
        bool may = false;
        if (!PgLoginMayCreateDatabases(admin, &may))
            return failed(admin);
        if (!may) {
            *correct = SqlLoginBox::Database;
            MsgBox(QStringLiteral("The user \"%1\" may not create databases on the server %2.\n\nAsk the server's "
                                  "administrator to make the database \"%3\" for it as the README says, in psql:\n\n"
                                  "%4\n\nThen press OK again (or later run stocklane %5): the program fills the empty "
                                  "database. Or give a user that may create databases (CREATEDB).")
                       .arg(login.user, login.address(), name, PgCreateDatabaseStatement(admin, name, login.user),
                            NewServerDatabaseOption),
                   Vb::OKOnly | Vb::Exclamation, AppTitle);
            return false;
        }
    }
    if (!AskYesNo(QStringLiteral("Are you sure you want to create Database ") + name + QStringLiteral("?"),
                  QStringLiteral("SQL Server ")))
        return false;
    wait.emplace();
    progress.emplace();
    progress->setBar(150);
    if (!exists && !CreatePgDatabase(admin, name))
        return failed(admin);
    progress->setBar(500);
    admin.close();

    Connection db;
    if (!db.open(PgConnectionString(login, name), 2))
        return failed(db);
    // A member of the owning role builds as the owner, so that the tables are the owner's, as
    // in a database the owner fills.
    if (!PgActAs(db, owner))
        return failed(db);
    MainWindowInterface* host = MainWindowHost();
    auto* panes = host ? qobject_cast<QWidget*>(host->Entry(QStringLiteral("Picture2"))) : nullptr;
    if (panes)
        panes->hide();
    LetEventsRun();
    // Tables, views and standard rows together, or nothing.
    const bool built = RunInTransaction(db, [&] {
        return BuildServerCompanyDatabase(db, script, [&] {
                   progress->grow(500);
                   LetEventsRun();
               })
            && SeedLookupTables(db);
    });
    if (panes)
        panes->show();
    if (!built)
        return failed(db);
    db.close();
    progress->setBar(7000);
    LetEventsRun();
    MsgBox(QStringLiteral("The Database is created"), Vb::OKOnly | Vb::Information);
    return true;
}

} // namespace

bool MakeServerDatabase()
{
    // The database is made before the login is stored: when the settings refuse it, the user
    // learns what there is and how to reach it, and the window closes (another OK would find
    // the database full).
    const auto storeFailed = [](const SqlLoginValues& typed, const QString& why) {
        MsgBox(QStringLiteral("The database \"%1\" was made on the server %2, but the settings could not be saved: "
                              "%3\n\nOnce the data folder can be written, run: stocklane %4\nand give the same "
                              "login to open the database.")
                   .arg(typed.database, PgServerLogin{typed.server, {}, {}}.address(), why, OpenServerOption),
               Vb::OKOnly | Vb::Exclamation, AppTitle);
    };
    if (!ShowSqlLogin(QString(), QString(), &makeServerDatabase, storeFailed))
        return false;
    QString kind = QStringLiteral("2");
    PrepareConnection(kind);
    return true;
}

void mnuNewSQL_Click()
{
    if (!MakeServerDatabase())
        return;
    // The reconnect opens a fresh connection, which runs the version check (the Company row).
    ReleaseDbConnection(PlainCaption);
    LeavePane();
    ShowMainFormTab();
    if (ConnectDatabase()) {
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

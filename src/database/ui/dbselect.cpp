#include "dbselect.h"

#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/inifile.h"
#include "core/base/presenter.h"
#include "core/base/programfolder.h"
#include "core/base/values.h"
#include "core/connect.h"
#include "core/settings.h"
#include "core/data/connection.h"
#include "core/encryption.h"
#include "core/ui/commondlg.h"
#include "core/ui/logindialogs.h"
#include "core/login.h"
#include "core/programoptions.h"
#include "core/ui/mainwindowinterface.h"
#include "commandsteps.h"
#include "database/pgdatabase.h"
#include "database/pgrights.h"
#include "database/schemacatalog.h"
#include "database/versioncheck.h"
#include "database/starterdatabase.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>

namespace {

DatabaseFileChooser g_chooser;
DatabaseFileChooser g_saveChooser;

const QString MainSection = QStringLiteral("InventoryMain");
const QString DefaultDatabaseName = QStringLiteral("Invent.idb");
// The tabs the commands show afterwards.
constexpr long ItemListTab = 10;
constexpr long MainFormTab = 12;

void setMenuChecked(const QString& name, bool checked)
{
    MainWindowInterface* host = MainWindowHost();
    if (auto* a = host ? qobject_cast<QAction*>(host->Entry(name)) : nullptr) {
        a->setCheckable(true);
        a->setChecked(checked);
    }
}

QString showFileDialog(bool save, const QString& title, const QString& filter, const QString& defaultExt,
                       const QString& startFile)
{
    CommonDlg dlg(MainForm);
    dlg.DialogTitle = title;
    dlg.Filter = filter;
    dlg.DefaultExt = defaultExt;
    const QFileInfo start(startFile);
    dlg.InitialDir = start.isDir() ? start.filePath() : start.path();
    dlg.FileName = start.isDir() ? QString() : start.fileName();
    dlg.FLAGS = 0;
    dlg.CancelError = false;
    // Each command that saves over a file asks its own question when the file exists.
    dlg.OverwritePrompt = false;
    if (!(save ? dlg.ShowSave() : dlg.ShowOpen()))
        return QString();
    return dlg.FileName;
}


// Paths in the main settings file stand between apostrophes; the reader drops them again.
bool storeDatabasePath(const QString& path)
{
    return WriteIniString(MainIniPath(), MainSection, QStringLiteral("Database"),
                          QLatin1Char('\'') + path + QLatin1Char('\''));
}

// The database chosen or fallen back on in this run when the settings could not keep it.
QString g_unsavedDatabasePath;

void tellDatabaseReplaced(const QString& missing, const QString& replacement)
{
    const QString opened = StarterCopiedThisRun()
        ? QStringLiteral("A new empty database is opened in its place:")
        : QStringLiteral("The database of the data folder is opened in its place:");
    MsgBox(QStringLiteral("The database named in the settings file was not found:\n%1\n\n%2\n%3\n\n"
                          "If the file was moved or its drive is not connected, open it again with "
                          "File, Open Database.")
               .arg(QDir::toNativeSeparators(missing), opened, QDir::toNativeSeparators(replacement)),
           Vb::OKOnly | Vb::Exclamation, AppTitle);
}

// Set while "&Open Database" runs, so that its own preparation does not ask again.
bool g_openingDatabase = false;

// "Open SQL" takes a login only when it opens a database with the program's tables, made as the
// program's databases are: anything else is told while the login window stays open, and the
// settings stay as they were.
bool checkServerCompanyDatabase(SqlLoginValues& typed, SqlLoginBox* correct)
{
    const std::optional<PgServerLogin> login = TypedServerLogin(typed, correct);
    if (!login)
        return false;
    Connection db;
    if (!OpenServerDatabaseOrSay(db, *login, typed.database, correct))
        return false;
    // The catalogue lists tables whatever the login may do with them: a second desk's own login
    // opens the database but may lack the rights on what is in it.
    PgMissingRights lacking;
    if (!ReadPgMissingRights(db, &lacking)) {
        ShowConnectionErrors(&db);
        return false;
    }
    // The program's tables in a schema the login may not use are out of its sight: told below as a
    // right it lacks, not as a database without them.
    if (lacking.lackedSchemas.isEmpty()) {
        QStringList missing;
        bool empty = false;
        if (!MissingAfterVersionCheck(db, &missing) || (!missing.isEmpty() && !PgDatabaseIsEmpty(db, &empty))) {
            ShowConnectionErrors(&db);
            return false;
        }
        if (!missing.isEmpty()) {
            MsgBox(empty ? NoProgramTablesMessage(typed.database, login->address())
                         : NotProgramDatabaseMessage(typed.database, *login, missing,
                                                     QStringLiteral("Give the name of the program's database, or make "
                                                                    "one under a new name: stocklane ")
                                                         + NewServerDatabaseOption),
                   Vb::OKOnly | Vb::Exclamation, AppTitle);
            return false;
        }
    }
    if (!ServerDatabaseLocaleOrSay(db, *login, typed.database, correct))
        return false;
    if (lacking.none())
        return true;
    *correct = lacking.relations.isEmpty() ? SqlLoginBox::None : SqlLoginBox::UserId;
    MsgBox(PgMissingRightsMessage(db, *login, typed.database, lacking, QStringLiteral("Then press OK again."),
                                  QStringLiteral("this window")),
           Vb::OKOnly | Vb::Exclamation, AppTitle);
    return false;
}

} // namespace

void SetDatabaseFileChooser(DatabaseFileChooser chooser) { g_chooser = std::move(chooser); }

void SetDatabaseSaveChooser(DatabaseFileChooser chooser) { g_saveChooser = std::move(chooser); }

QString ChooseDatabaseFile(const QString& title, const QString& filter, const QString& defaultExt,
                           const QString& startFile)
{
    if (g_chooser)
        return g_chooser(title, filter, defaultExt, startFile);
    return showFileDialog(false, title, filter, defaultExt, startFile);
}

QString ChooseDatabaseSaveFile(const QString& title, const QString& filter, const QString& defaultExt,
                               const QString& startFile)
{
    if (g_saveChooser)
        return g_saveChooser(title, filter, defaultExt, startFile);
    return showFileDialog(true, title, filter, defaultExt, startFile);
}

void PrepareConnection(QString& kind)
{
    try {
        setMenuChecked(QStringLiteral("mnuAccess7"), false);
        setMenuChecked(QStringLiteral("mnuSQL7"), false);
        const QString ini = MainIniPath();
        const QString fallback = ProgramPath(DefaultDatabaseName);
        // A file chosen in this run that the settings could not keep comes first.
        QString path = g_unsavedDatabasePath.isEmpty()
            ? ReadIniString(ini, MainSection, QStringLiteral("Database"), fallback)
            : g_unsavedDatabasePath;
        const bool fileKind = kind == QLatin1String("0") || kind == QLatin1String("1");
        if (!QFileInfo::exists(path)) {
            const QString missing = path;
            path = fallback;
            // With neither file the user may choose one; that command then did everything.
            // A server database needs no file: asking for one would switch away from the server.
            if (fileKind && !QFileInfo::exists(path) && !g_openingDatabase && mnuAccess7_Click())
                return;
            // The settings are about to forget the missing file: say where it was.
            if (fileKind && QFileInfo::exists(path) && QFileInfo(missing) != QFileInfo(path))
                tellDatabaseReplaced(missing, path);
        }
        const bool stored = storeDatabasePath(path) && WriteIniString(ini, MainSection, QStringLiteral("Type"), kind);
        if (!stored)
            ReportSettingsNotSaved(ini);
        g_unsavedDatabasePath = stored ? QString() : path;
        if (fileKind) {
            DbConnectionString = BuildConnectionString(kind, path, QString(), QString(), QString());
            DbProviderKind = ToLong(kind);
            SetConnectionStringProblem(QString());
        } else if (kind == QLatin1String("2")) {
            setMenuChecked(QStringLiteral("mnuSQL7"), true);
            const QString password =
                DecryptText(ReadIniString(ini, MainSection, QStringLiteral("Password"), QString()), CipherSettingsKey());
            const QString database = ReadIniString(ini, MainSection, QStringLiteral("DatabaseSQL"), QStringLiteral("inventory"));
            const QString user = ReadIniString(ini, MainSection, QStringLiteral("UserID"), QStringLiteral("sa"));
            const QString server = ReadIniString(ini, MainSection, QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
            DbConnectionString = BuildConnectionString(kind, database, user, password, server);
            DbProviderKind = 2;
            SetConnectionStringProblem(QString());
        } else {
            // No string for this kind: a connect without one names the setting instead of a
            // missing provider.
            SetConnectionStringProblem(
                QStringLiteral("%1, section [%2]: Type=%3 is no kind of database this program opens "
                               "(0 or 1 a database file, 2 a PostgreSQL server).")
                    .arg(QDir::toNativeSeparators(ini), MainSection, kind));
        }
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

bool mnuAccess7_Click()
{
    try {
        const QString start = ReadIniString(MainIniPath(), MainSection, QStringLiteral("Database"), ProgramFolder());
        const QString chosen =
            ChooseDatabaseFile(QStringLiteral("Open Company database"), QStringLiteral("Database Files (*.idb)|*.idb"),
                       QStringLiteral("idb"), start);
        if (chosen.isEmpty())
            return false;
        if (!storeDatabasePath(chosen)) {
            ReportSettingsNotSaved(MainIniPath());
            g_unsavedDatabasePath = chosen;
        } else {
            g_unsavedDatabasePath.clear();
        }
        DbConnection.reset();
        if (MainWindowInterface* host = MainWindowHost()) {
            host->UnloadPane();
            host->SetPreviousTab(0);
        }
        const bool nested = g_openingDatabase;
        g_openingDatabase = true;
        QString kind = QStringLiteral("1");
        PrepareConnection(kind);
        g_openingDatabase = nested;
        ConnectDatabase();
        // The item list, as its side button shows it.
        if (MainWindowInterface* host = MainWindowHost())
            host->ShowTab(ItemListTab);
        return true;
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
        return false;
    }
}

namespace {

bool chooseServerDatabase(SqlLoginBox startBox)
{
    if (!ShowSqlLogin(QString(), QString(), &checkServerCompanyDatabase, SqlLoginStoreFailed(), startBox))
        return false;
    QString kind = QStringLiteral("2");
    PrepareConnection(kind);
    return true;
}

} // namespace

bool ChooseServerDatabase() { return chooseServerDatabase(SqlLoginBox::None); }

bool OfferServerLogin(const PgServerLogin& login, const QString& database, PgOpenResult why)
{
    frmLoginSQL& window = LoginSQLWindow();
    window.txtServer->setText(login.server);
    window.txtDatabase->setText(database);
    window.txtUserID->setText(login.user);
    window.txtPassword->setText(login.password);
    const bool chosen = chooseServerDatabase(why == PgOpenResult::LoginRefused ? SqlLoginBox::Password
                                             : why == PgOpenResult::NoDatabase ? SqlLoginBox::Database
                                                                               : SqlLoginBox::None);
    // The password stays out of the window's next use.
    window.txtPassword->clear();
    return chosen;
}

void mnuSQL7_Click()
{
    if (!ChooseServerDatabase())
        return;
    if (MainWindowInterface* host = MainWindowHost())
        host->ShowTab(MainFormTab);
    ConnectDatabase();
}

bool OpenMdbDatabase()
{
    try {
        const QString chosen = ChooseDatabaseFile(QStringLiteral("Open"), QStringLiteral("MS Access Files (*.mdb)|*.mdb"),
                                          QStringLiteral("mdb"), ProgramFolder());
        if (chosen.isEmpty())
            return false;
        if (!storeDatabasePath(chosen)) {
            ReportSettingsNotSaved(MainIniPath());
            g_unsavedDatabasePath = chosen;
        } else {
            g_unsavedDatabasePath.clear();
        }
        QString kind = QStringLiteral("1");
        PrepareConnection(kind);
        ConnectDatabase();
        return true;
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
        return false;
    }
}

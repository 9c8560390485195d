/*
 * Picks the database the program works on and turns the choice into DbConnectionString. A chosen
 * path is first stored in the main settings file; PrepareConnection reads it back from there and
 * builds the string, and the commands then call ConnectDatabase. PrepareConnection and
 * mnuAccess7_Click can call each other, and g_openingDatabase ends that loop. A failed settings
 * write is thrown as an AppError, which the calling functions catch and show.
 */
#include "dbselect.h"

#include "core/apperror.h"
#include "core/appstate.h"
#include "core/commondlg.h"
#include "core/connect.h"
#include "core/connection.h"
#include "core/encryption.h"
#include "core/fileutils.h"
#include "core/login.h"
#include "core/presenter.h"
#include "core/programfolder.h"
#include "core/settings.h"
#include "versioncheck.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>

namespace {

// Starts with each function empty. Calling an empty std::function throws, so a new use needs a
// test of the member first, as the present ones have.
DbSelectHost g_host;

const QString MainSection = QStringLiteral("InventoryMain");
const QString DefaultDatabaseName = QStringLiteral("Invent.idb");
const QString StarterName = QStringLiteral("Dinvent.ddb");

void setMenuChecked(const QString& name, bool checked)
{
    // Without a main window nothing is marked, so PrepareConnection can also run before there is
    // one.
    if (!MainForm)
        return;
    if (auto* a = MainForm->findChild<QAction*>(name)) {
        a->setCheckable(true);
        a->setChecked(checked);
    }
}

QString chooseFile(const QString& title, const QString& filter, const QString& defaultExt, const QString& startFile)
{
    if (g_host.chooseFile)
        return g_host.chooseFile(title, filter, defaultExt, startFile);
    CommonDlg dlg(MainForm);
    dlg.DialogTitle = title;
    dlg.Filter = filter;
    dlg.DefaultExt = defaultExt;
    // A starting file is split for the dialog: "/data/Invent.idb" opens the folder "/data" with
    // "Invent.idb" filled in, while an existing folder "/data" opens with no name. isDir asks the
    // disk, so a folder that is gone is split like a file.
    const QFileInfo start(startFile);
    dlg.InitialDir = start.isDir() ? start.filePath() : start.path();
    dlg.FileName = start.isDir() ? QString() : start.fileName();
    dlg.FLAGS = 0;
    dlg.CancelError = false;
    // A false result becomes the empty path that both callers take as a cancel.
    if (!dlg.ShowOpen())
        return QString();
    return dlg.FileName;
}

// Paths in the main settings file stand between apostrophes; the reader drops them again.
bool storeDatabasePath(const QString& path)
{
    return WriteIniString(MainIniPath(), MainSection, QStringLiteral("Database"),
                          QLatin1Char('\'') + path + QLatin1Char('\''));
}

void settingsWriteFailed() { throw AppError(75, QStringLiteral("The settings file cannot be written: ") + MainIniPath()); }

// Set while "&Open Database" runs, so that its own preparation does not ask again.
bool g_openingDatabase = false;

} // namespace

void SetDbSelectHost(const DbSelectHost& host) { g_host = host; }
const DbSelectHost& CurrentDbSelectHost() { return g_host; }

QString StarterDatabasePath()
{
    const QString inData = ProgramPath(StarterName);
    if (QFileInfo(inData).isFile())
        return inData;
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + StarterName;
    if (QFileInfo(beside).isFile())
        return beside;
    return QString();
}

bool CopyStarterDatabase()
{
    const QString target = ProgramPath(DefaultDatabaseName);
    // An existing database is never overwritten; false then comes without a message.
    if (QFileInfo::exists(target))
        return false;
    const QString source = StarterDatabasePath();
    if (source.isEmpty())
        return false;
    // Copied under another name first: an interrupted copy must not pass for the database.
    const QString part = target + QStringLiteral(".part");
    // QFile::copy and QFile::rename both refuse an existing target, so a ".part" left by an
    // interrupted run must go first, or the copy would fail.
    QFile::remove(part);
    if (!QFile::copy(source, part) || !QFile::rename(part, target)) {
        QFile::remove(part);
        ShowErrorBox(QStringLiteral("The starter database cannot be copied to ") + target);
        return false;
    }
    Pause(1);
    return true;
}

// The kind is only read, but as a non-const reference it needs a named QString from the caller. A
// kind other than 0, 1 or 2 is still written as Type, while DbConnectionString keeps its value.
void PrepareConnection(QString& kind)
{
    try {
        setMenuChecked(QStringLiteral("mnuAccess7"), false);
        setMenuChecked(QStringLiteral("mnuSQL7"), false);
        const QString ini = MainIniPath();
        const QString fallback = ProgramPath(DefaultDatabaseName);
        QString path = ReadIniString(ini, MainSection, QStringLiteral("Database"), fallback);
        const bool fileKind = kind == QLatin1String("0") || kind == QLatin1String("1");
        if (!QFileInfo::exists(path)) {
            path = fallback;
            // With neither file the user may choose one; that command then did everything.
            // A server database needs no file: asking for one would switch away from the server.
            if (fileKind && !QFileInfo::exists(path) && !g_openingDatabase && mnuAccess7_Click())
                return;
        }
        // Written before the string is built: a failed write throws and leaves DbConnectionString
        // unchanged. The || stops at the first failure, so Type is not written when Database could
        // not be.
        if (!storeDatabasePath(path) || !WriteIniString(ini, MainSection, QStringLiteral("Type"), kind))
            settingsWriteFailed();
        if (fileKind) {
            DbConnectionString = BuildConnectionString(kind, path, QString(), QString(), QString());
        } else if (kind == QLatin1String("2")) {
            setMenuChecked(QStringLiteral("mnuSQL7"), true);
            const QString password =
                DecryptText(ReadIniString(ini, MainSection, QStringLiteral("Password"), QString()), CipherSettingsKey());
            const QString database = ReadIniString(ini, MainSection, QStringLiteral("DatabaseSQL"), QStringLiteral("inventory"));
            const QString user = ReadIniString(ini, MainSection, QStringLiteral("UserID"), QStringLiteral("sa"));
            const QString server = ReadIniString(ini, MainSection, QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
            DbConnectionString = BuildConnectionString(kind, database, user, password, server);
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
            chooseFile(QStringLiteral("Open Company database"), QStringLiteral("Database Files (*.idb)|*.idb"),
                       QStringLiteral("idb"), start);
        if (chosen.isEmpty())
            return false;
        if (!storeDatabasePath(chosen))
            settingsWriteFailed();
        // The old connection is dropped only after a file is chosen and stored, so a cancel or a
        // failed write leaves it in use.
        DbConnection.reset();
        if (g_host.resetPane)
            g_host.resetPane();
        // The former value is put back, not simply false, so that a nested run does not clear the
        // flag of an outer one. PrepareConnection catches AppError itself, so such an error does
        // not skip the restore.
        const bool nested = g_openingDatabase;
        g_openingDatabase = true;
        QString kind = QStringLiteral("1");
        PrepareConnection(kind);
        g_openingDatabase = nested;
        ConnectDatabase();
        if (g_host.optionMClick)
            g_host.optionMClick(0);
        return true;
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
        return false;
    }
}

void mnuSQL7_Click()
{
    if (!ShowSqlLogin())
        return;
    // The login has to come first, because PrepareConnection takes server, database, user and
    // password from the settings and not from its caller.
    QString kind = QStringLiteral("2");
    PrepareConnection(kind);
    if (g_host.cmdMainFormClick)
        g_host.cmdMainFormClick();
    ConnectDatabase();
}

bool OpenMdbDatabase()
{
    try {
        const QString chosen = chooseFile(QStringLiteral("Open"), QStringLiteral("MS Access Files (*.mdb)|*.mdb"),
                                          QStringLiteral("mdb"), ProgramFolder());
        if (chosen.isEmpty())
            return false;
        if (!storeDatabasePath(chosen))
            settingsWriteFailed();
        // The same kind as for an ".idb" file: the extension changes the dialog's filter, not the
        // provider.
        QString kind = QStringLiteral("1");
        PrepareConnection(kind);
        ConnectDatabase();
        return true;
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
        return false;
    }
}

// The window is the context object of each connection, so Qt drops them when it is destroyed. Call
// this once a window: a second call would connect again and run each command twice a click.
void InstallDatabaseCommands(QMainWindow* window)
{
    if (!window)
        return;
    if (auto* a = window->findChild<QAction*>(QStringLiteral("mnuAccess7")))
        QObject::connect(a, &QAction::triggered, window, [] { mnuAccess7_Click(); });
    if (auto* a = window->findChild<QAction*>(QStringLiteral("mnuSQL7")))
        QObject::connect(a, &QAction::triggered, window, [] { mnuSQL7_Click(); });
    if (auto* a = window->findChild<QAction*>(QStringLiteral("mnuUpgrade")))
        QObject::connect(a, &QAction::triggered, window, [] { UpgradeOldDatabase(); });
}

/*
 * Gives the database commands their settings, server checks and main window effects. A typed login
 * goes through TypedServerLogin, then OpenServerDatabaseOrSay, then ServerDatabaseLocaleOrSay;
 * each of these tells the user itself why it failed, so a caller only has to stop on failure.
 * Window parts are looked up by name at each use rather than kept. WaitPointer and CreateProgress
 * change the window when built and put it back when destroyed, so an early return leaves nothing
 * disabled or waiting.
 */
#include "commandsteps.h"

#include "core/appstate.h"
#include "core/base/inifile.h"
#include "core/base/presenter.h"
#include "core/base/programfolder.h"
#include "core/base/twips.h"
#include "core/data/connection.h"
#include "core/encryption.h"
#include "core/login.h"
#include "core/programoptions.h"
#include "core/ui/mainwindowinterface.h"
#include "core/ui/statusline.h"
#include "database/schemacatalog.h"

#include <QApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>

namespace {

const QString MainSection = QStringLiteral("InventoryMain");
constexpr long MainFormTab = 12;
constexpr int ProgressTrackTwips = 7000;

// Null stands for three cases alike: no main window, no entry of that name, or an entry of another
// type. Callers therefore test one pointer and skip the step.
template <class T>
T* hostEntry(const QString& name)
{
    MainWindowInterface* host = MainWindowHost();
    return host ? qobject_cast<T*>(host->Entry(name)) : nullptr;
}

} // namespace

QString ReadMainSetting(const QString& key, const QString& defaultValue)
{
    return ReadIniString(MainIniPath(), MainSection, key, defaultValue);
}

bool WriteMainPath(const QString& key, const QString& path)
{
    return WriteIniString(MainIniPath(), MainSection, key, QLatin1Char('\'') + path + QLatin1Char('\''));
}

PgServerLogin StoredServerLogin()
{
    PgServerLogin login;
    login.password = DecryptText(ReadMainSetting(QStringLiteral("Password"), QString()), CipherSettingsKey());
    login.user = ReadMainSetting(QStringLiteral("UserID"), QStringLiteral("sa"));
    login.server = ReadMainSetting(QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
    return login;
}

std::optional<PgServerLogin> TypedServerLogin(SqlLoginValues& typed, SqlLoginBox* correct)
{
    QString error;
    if (!CheckPgServerPort(typed.server, &error)) {
        *correct = SqlLoginBox::Server;
        MsgBox(error, Vb::OKOnly | Vb::Exclamation, AppTitle);
        return std::nullopt;
    }
    // An empty result means the name was refused. The box is set before that test so that it also
    // holds on success: a later check that fails without choosing a box leaves the user at the
    // database name.
    const QString name = CheckPgDatabaseName(typed.database, &error);
    *correct = SqlLoginBox::Database;
    if (name.isEmpty()) {
        ShowErrorBox(error);
        return std::nullopt;
    }
    typed.database = name;
    return PgServerLogin{typed.server, typed.userId, typed.password};
}

bool OpenServerDatabaseOrSay(Connection& db, const PgServerLogin& login, const QString& database,
                             SqlLoginBox* correct)
{
    QString detail;
    WaitPointer wait;
    const PgOpenResult result = OpenPgDatabase(db, login, database, &detail);
    // The hourglass must be gone before the message box below waits for the user. The destructor
    // calls restore again, which then does nothing.
    wait.restore();
    QString what = PgOpenFailureText(result, login, database, detail);
    // There is no default: a result without a case here still reaches the message and returns
    // false, but leaves *correct as the caller had it.
    switch (result) {
    case PgOpenResult::Opened: return true;
    case PgOpenResult::NoAnswer: *correct = SqlLoginBox::Server; break;
    case PgOpenResult::LoginRefused: *correct = SqlLoginBox::Password; break;
    case PgOpenResult::NoDatabase:
        what += QStringLiteral("\n\nTo make it, run: stocklane %1").arg(NewServerDatabaseOption);
        *correct = SqlLoginBox::Database;
        break;
    case PgOpenResult::Refused: *correct = SqlLoginBox::None; break;
    // Nothing typed here helps: the administrator's line does.
    case PgOpenResult::LoginDisabled:
    case PgOpenResult::HostRefused:
    case PgOpenResult::NoConnectRight:
    case PgOpenResult::UserConnectionLimit:
    case PgOpenResult::DatabaseConnectionLimit:
    case PgOpenResult::ConnectionLimit:
        what += QStringLiteral("\n\nThen press OK again.");
        *correct = SqlLoginBox::None;
        break;
    }
    MsgBox(what, Vb::OKOnly | Vb::Exclamation, AppTitle);
    return false;
}

QString NotProgramDatabaseMessage(const QString& database, const PgServerLogin& login, const QStringList& missing,
                                  const QString& advice)
{
    // An empty database also lacks every table and would be said to hold another program's, so
    // callers must deal with that case first.
    const QString what = LacksEveryProgramTable(missing)
        ? QStringLiteral("holds another program's tables")
        : QStringLiteral("lacks tables, columns or views the program uses");
    // All five values go in with one arg call, so a database name that itself contains "%2" is not
    // filled in a second time.
    return QStringLiteral("The database \"%1\" on the server %2 %3: it has no %4. It was left as it is.\n\n%5")
        .arg(database, login.address(), what, MissingProgramTablesText(missing), advice);
}

bool ServerDatabaseLocaleOrSay(Connection& db, const PgServerLogin& login, const QString& database,
                               SqlLoginBox* correct)
{
    PgDatabaseLocale locale;
    // A failed read and a wrong locale take the same way out; the empty encoding tested below only
    // selects the wording.
    if (ReadPgDatabaseLocale(db, &locale) && IsProgramDatabaseLocale(locale))
        return true;
    *correct = SqlLoginBox::Database;
    const QString made = locale.encoding.isEmpty()
        ? QStringLiteral("The server %1 does not tell how the database \"%2\" is made").arg(login.address(), database)
        : QStringLiteral("The database \"%1\" on the server %2 is made with encoding %3, collation \"%4\" and "
                         "character type \"%5\"")
              .arg(database, login.address(), locale.encoding, locale.collate, locale.ctype);
    // The database's own name is taken: a database made so needs another name, or this one
    // dropped first, which deletes what it holds.
    bool empty = false;
    // The result is not tested: empty starts as false, so a call that fails without setting it
    // leads to the advice that keeps the data, not to the drop statement.
    PgDatabaseIsEmpty(db, &empty);
    QString what;
    if (empty) {
        what = QStringLiteral("Give another name, or have the server's administrator drop this database and make "
                              "it anew so (in psql), then fill it with: stocklane %1\n\n%2\n%3")
                   .arg(NewServerDatabaseOption, PgDropDatabaseStatement(db, database),
                        PgCreateDatabaseStatement(db, database, login.user));
    } else {
        QString ignored;
        // The suggested name passes the same check as a typed one, so the statement shows it as
        // the server will use it: "shop" gives "shop_new".
        const QString other = CheckPgDatabaseName(database + QStringLiteral("_new"), &ignored);
        what = QStringLiteral("What it holds can move to a database made so under another name: the server's "
                              "administrator makes it (in psql), stocklane %1 fills it, and File > \"Import from "
                              "previous database\" brings this one's lists over. Dropping this database to make it "
                              "anew deletes what it holds.\n\n%2")
                   .arg(NewServerDatabaseOption, PgCreateDatabaseStatement(db, other, login.user));
    }
    MsgBox(made
               + QStringLiteral(": the program's databases are UTF8 with collation \"C\" and character type "
                                "\"C.UTF-8\", which keep every text and match names in any letter case. It was left "
                                "as it is.\n\n")
               + what,
           Vb::OKOnly | Vb::Exclamation, AppTitle);
    return false;
}

QString CommandWorkRoot() { return ProgramPath(QStringLiteral("TMP")); }

bool AskYesNo(const QString& prompt, const QString& title)
{
    // The style adds up as 4 + 32 + 256 = 292. Any answer but Yes counts as No.
    return MsgBox(prompt, Vb::YesNo | Vb::Question | Vb::DefaultButton2, title, 1000) == Vb::Yes;
}

void ShowMainFormTab()
{
    if (MainWindowInterface* host = MainWindowHost())
        host->ShowTab(MainFormTab);
}

void ReleaseDbConnection(const QString& caption)
{
    // Without a connection the caption stays too, so a second call cannot replace the one shown by
    // the first.
    if (!DbConnection)
        return;
    DbConnection->close();
    DbConnection.reset();
    SetMainWindowCaption(caption);
}

void LeavePane()
{
    if (MainWindowInterface* host = MainWindowHost()) {
        host->UnloadPane();
        host->SetPreviousTab(0);
    }
}

void ClickNavigationEntry(int row)
{
    MainWindowInterface* host = MainWindowHost();
    if (!host)
        return;
    auto* list = qobject_cast<QListWidget*>(host->Entry(QStringLiteral("List1_0")));
    if (!list)
        return;
    // A row outside the list, -1 included, keeps the current one: with five entries only 0 to 4
    // select.
    if (row >= 0 && row < list->count()) {
        // Signals are blocked only for this block. Selecting the row then sets off no handler of
        // its own, while the itemClicked below, sent after the blocker is gone, still arrives.
        const QSignalBlocker block(list);
        list->setCurrentRow(row);
    }
    if (QListWidgetItem* item = list->currentItem())
        emit list->itemClicked(item); // the list's click, as a user's
}

void SetStatusText(const QString& text)
{
    if (auto* status = hostEntry<StatusLine>(QStringLiteral("StatusBar1")))
        status->setStext(text);
}

void LetEventsRun() { QApplication::processEvents(); }

// Qt stacks override cursors, so each one set needs exactly one restore; active_ keeps that count.
WaitPointer::WaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }

WaitPointer::~WaitPointer() { restore(); }

void WaitPointer::setStatus(const QString& text)
{
    auto* status = hostEntry<StatusLine>(QStringLiteral("StatusBar1"));
    if (!active_ || !status)
        return;
    // Only the first text saves what stood before. If the line read "Ready" and two texts follow,
    // "Ready" comes back, not the first of the two.
    if (!statusBefore_)
        statusBefore_ = status->Stext();
    status->setStext(text);
    statusShown_ = text;
}

void WaitPointer::restore()
{
    // Without this test a second restore would take away the cursor of an outer WaitPointer.
    if (!active_)
        return;
    QApplication::restoreOverrideCursor();
    active_ = false;
    if (auto* status = hostEntry<StatusLine>(QStringLiteral("StatusBar1")); status && statusBefore_
        && status->Stext() == statusShown_)
        status->setStext(*statusBefore_);
}

CreateProgress::CreateProgress()
{
    QWidget* track = hostEntry<QWidget>(QStringLiteral("Frm2"));
    QWidget* label = hostEntry<QWidget>(QStringLiteral("lblCreate"));
    // Everything the user could start a command with, but the display itself.
    QList<QWidget*> controls;
    if (MainForm) {
        controls.append(MainForm->menuBar());
        if (QWidget* client = MainForm->centralWidget())
            for (QObject* child : client->children())
                if (auto* w = qobject_cast<QWidget*>(child); w && w != track && w != label)
                    controls.append(w);
    }
    // Only widgets that were enabled are noted, so one that was already disabled stays disabled
    // when the display ends.
    for (QWidget* w : controls)
        if (w && w->isEnabled()) {
            w->setEnabled(false);
            disabled_.append(w);
        }
    // Each raise puts a widget above its siblings, so the bar, raised last, is not covered by its
    // track.
    for (QWidget* w : {label, track, hostEntry<QWidget>(QStringLiteral("Frm1"))})
        if (w) {
            w->show();
            w->raise();
        }
}

CreateProgress::~CreateProgress()
{
    for (const char* name : {"Frm1", "Frm2", "lblCreate"})
        if (auto* w = hostEntry<QWidget>(QLatin1String(name)))
            w->hide();
    // The command may have destroyed some of these widgets meanwhile; their QPointer is then null
    // and they are skipped.
    for (const QPointer<QWidget>& w : disabled_)
        if (w)
            w->setEnabled(true);
}

void CreateProgress::setBar(int twips)
{
    // The capped width is what is kept, so grow continues from it: at 6800, grow(500) gives 7000,
    // not 7300. It is kept even when there is no bar to draw.
    bar_ = std::min(twips, ProgressTrackTwips);
    if (auto* bar = hostEntry<QWidget>(QStringLiteral("Frm1")))
        bar->resize(TwipsToPixels(bar_), bar->parentWidget() ? bar->parentWidget()->height() : bar->height());
}

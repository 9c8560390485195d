#pragma once
// Steps that the new-database, backup and restore commands share: settings of section
// InventoryMain, the stored server login, their questions, what they ask of the main window
// (through MainWindowHost(); skipped without one) and the progress display.
#include "core/ui/logindialogs.h"
#include "database/pgdatabase.h"

#include <QPointer>
#include <QString>
#include <QVector>
#include <optional>

class Connection;
class QWidget;

// A key of section InventoryMain of the main settings file (apostrophes dropped).
QString ReadMainSetting(const QString& key, const QString& defaultValue);
// Writes a path between apostrophes. False when the file cannot be written.
bool WriteMainPath(const QString& key, const QString& path);
// The server login the SQL login window stored (password deciphered; "sa", the loopback
// address by default) and the database name DatabaseSQL (with its default).
PgServerLogin StoredServerLogin();
// The login typed into the SQL login window for a server database: a port after the server's
// name must be a number (else the server box is to correct), the database name is checked and
// cut as the server cuts it, written back to typed (the stored name must be the one the server
// uses). *correct is the database box from here on. nullopt after the user was told why the
// server or the name cannot be.
std::optional<PgServerLogin> TypedServerLogin(SqlLoginValues& typed, SqlLoginBox* correct);
// Opens db on database with the login; when it cannot, says which step failed (the server does
// not answer, does not take the login, has no database of the name) and returns false with
// *correct the login window's box to correct.
bool OpenServerDatabaseOrSay(Connection& db, const PgServerLogin& login, const QString& database,
                             SqlLoginBox* correct);

// The message for a database on the login's server that lacks what the program uses
// (MissingProgramTables): another program's tables, or the program's with parts missing,
// naming a few of them, then advice.
QString NotProgramDatabaseMessage(const QString& database, const PgServerLogin& login, const QStringList& missing,
                                  const QString& advice);

// Whether the database db is open on is made as the program's databases are (UTF8, collation
// C, character type C.UTF-8): a database of another encoding takes the program's texts in until
// one it cannot hold. When it is not, or the server cannot tell, says so and returns false with
// *correct the database box. As the name is taken, the advice is another name, or for an empty
// database the statements that drop it and make it anew; for one that holds tables, which a
// drop would delete, the statement that makes a database so under another name.
bool ServerDatabaseLocaleOrSay(Connection& db, const PgServerLogin& login, const QString& database,
                               SqlLoginBox* correct);

// The folder "TMP" of the program folder, under which the commands make their work folders.
QString CommandWorkRoot();

// A Yes/No question with No the default (style 292) and help context 1000; true on Yes.
bool AskYesNo(const QString& prompt, const QString& title);

// The click of the toolbar button cmdMainForm: tab 12, which takes the current pane away.
void ShowMainFormTab();
// Closes and drops DbConnection (when there is one) and shows caption on the main window.
void ReleaseDbConnection(const QString& caption);
// Unloads the pane shown as a tab change does and sets the tab to 0, so that the next tab
// change builds its pane anew.
void LeavePane();
// Runs the click of the navigation list List1(0) on row (its current row for -1).
void ClickNavigationEntry(int row = -1);
// The status line's text.
void SetStatusText(const QString& text);
// Lets pending window events run (drawing the progress).
void LetEventsRun();

// The hourglass pointer while it lives (restored once), and the status line's texts that say
// to wait: shown through it, they last as long as the pointer, however the command ends; the
// line then shows its text from before, unless something else has replaced theirs meanwhile.
class WaitPointer {
public:
    WaitPointer();
    ~WaitPointer();
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;
    // Shows text in the status line until the pointer is restored.
    void setStatus(const QString& text);
    void restore();

private:
    bool active_ = true;
    std::optional<QString> statusBefore_; // set once a text was shown
    QString statusShown_;
};

// The progress display of the main window (label lblCreate, bar Frm1 in its 7000-twip track
// Frm2) while it lives, with the main window's menus and buttons disabled so that no command
// runs while events are let through.
class CreateProgress {
public:
    CreateProgress();
    ~CreateProgress(); // hides the display and enables what it disabled
    // The bar's width in twips.
    void setBar(int twips);
    void grow(int twips) { setBar(bar_ + twips); }
    int bar() const { return bar_; }

private:
    int bar_ = 0;
    QVector<QPointer<QWidget>> disabled_;
};

#include "connect.h"

#include "appstate.h"
#include "connecthooks.h"
#include "settings.h"
#include "core/base/apperror.h"
#include "core/base/filenumber.h"
#include "core/base/numberformat.h"
#include "core/base/presenter.h"
#include "core/base/values.h"
#include "core/data/connection.h"
#include "core/data/connectionstring.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"
#include "core/data/sourcedatabase.h"
#include "core/data/sqlitesource.h"
#include "core/programoptions.h"
#include "database/pgdatabase.h"
#include "database/pgreadonly.h"
#include "database/pgrights.h"
#include "database/versioncheck.h"

#include <QCursor>
#include <QGuiApplication>
#include <functional>

namespace {

long kindNumber(const QString& kind)
{
    const std::optional<long> n = FileWholeNumber(kind);
    if (!n)
        throw AppError(13, QStringLiteral("Type mismatch"));
    return *n;
}

// The hourglass for the length of a connect; restored once, however the connect ends.
class BusyPointer {
public:
    BusyPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { restore(); }
    void restore()
    {
        if (active_) {
            QGuiApplication::restoreOverrideCursor();
            active_ = false;
        }
    }

private:
    bool active_ = true;
};

// How a connect step ended when it did not succeed: Told has shown its own message; Away is a
// server that does not take the open connection's lost session back yet, which is kept as it is.
enum class Failure { None, Error, LoginCancelled, Told, Away };

// The number the data layer gives a connection string naming no provider.
constexpr long ProviderNotFound = -2146824582;

QString textOf(const QVariant& v) { return NzText(v).toString(); }

// The decimals of a price or amount column: 2 for Null or a value that is not a number.
long decimalsOf(const QVariant& v) { return FileWholeNumber(v).value_or(2); }

void setFormat(long p, long& decimals, QString& format)
{
    decimals = 2;
    format = NumberFormatFor(0);
    if (p > 0) {
        decimals = p;
        format = NumberFormatFor(p);
    }
}

// Login of a Company row whose AdminPwd is not blank; false on Cancel.
bool loginFor(Recordset& rs, bool sourceMode)
{
    const QString pwd = TrimBlanks(textOf(rs.value(QStringLiteral("AdminPwd"))));
    if (pwd.isEmpty())
        return true;
    const QString name = TrimBlanks(textOf(rs.value(QStringLiteral("AdminName"))));
    return CurrentAdminLogin()(name, pwd, sourceMode);
}

// The caption and the company settings of the Company row.
void takeCompanySettings(Recordset& rs)
{
    ShowCaption(AppTitle + QStringLiteral(" of ") + textOf(rs.value(QStringLiteral("CompanyName"))));
    OurCompanyName = textOf(rs.value(QStringLiteral("CompanyName")));
    CompanyEmail = textOf(rs.value(QStringLiteral("Email")));
    SmtpServer = textOf(rs.value(QStringLiteral("SMTP")));
    const QVariant auth = rs.value(QStringLiteral("DefaultEmail"));
    UseSmtpAuth = auth.isValid() && !auth.isNull() && ToLong(auth) != 0;
}

void takeNumberFormats(Recordset& rs)
{
    const bool noVersion = TrimBlanks(textOf(rs.value(QStringLiteral("TaxHead")))).isEmpty();
    setFormat(noVersion ? 2 : decimalsOf(rs.value(QStringLiteral("BarCode"))), PriceDecimals, PriceFormat);
    setFormat(noVersion ? 2 : decimalsOf(rs.value(QStringLiteral("DataProvider"))), AmountDecimals, AmountFormat);
}

// Opens conn anew with the wanted string and takes the kind it opened with: errors stay on the
// new connection for the box.
bool openFresh(std::unique_ptr<Connection>& conn, const QString& wanted, long& kind)
{
    if (conn)
        conn->close();
    conn = std::make_unique<Connection>();
    if (!conn->open(wanted, kind))
        return false;
    kind = conn->providerKind();
    return true;
}

QString g_connectionStringProblem;

// What the desk can do about a server that refused its stored login, where the login window
// (shown next, or by the option when no window is offered) lets it type what changed.
QString refusalAdvice(PgOpenResult why, bool windowOffered)
{
    const QString window = windowOffered
        ? QStringLiteral("the login window that follows")
        : QStringLiteral("the login window of: stocklane ") + OpenServerOption + QLatin1Char(',');
    QString advice;
    switch (why) {
    case PgOpenResult::LoginRefused:
        advice = QStringLiteral("If the user's password or name was changed, type the new one in %1 and press OK: it "
                                "is kept for the next start. If its password expired, press OK there once the line "
                                "is run. Otherwise ask the server's administrator to let the user in.");
        break;
    case PgOpenResult::NoDatabase:
        advice = QStringLiteral("If the database was renamed, type its new name in %1 and press OK: it is kept for "
                                "the next start. If it was dropped, make it anew and restore its backup over it: "
                                "stocklane ")
            + NewServerDatabaseOption + QStringLiteral(", then File > Restore.");
        break;
    case PgOpenResult::NoAnswer:
        advice = QStringLiteral("Once the server answers, press OK in %1 or start the program again; if the server "
                                "has moved, type its new address there.");
        break;
    case PgOpenResult::LoginDisabled:
    case PgOpenResult::NoConnectRight:
    case PgOpenResult::UserConnectionLimit:
    case PgOpenResult::DatabaseConnectionLimit:
    case PgOpenResult::ConnectionLimit:
        advice = QStringLiteral("Once the line is run, press OK in %1, or start the program again.");
        break;
    case PgOpenResult::HostRefused:
        advice = QStringLiteral("Once the server lets the user in, press OK in %1, or start the program again.");
        break;
    case PgOpenResult::Opened:
    case PgOpenResult::Refused:
        advice = QStringLiteral("Press OK in %1 to try again, or ask the server's administrator.");
        break;
    }
    return QStringLiteral("The settings were left as they were. ") + advice.arg(window);
}

Failure connectCompany(BusyPointer& busy);

// The ordinary pointer while the person reads and types, over the hourglass a caller may show
// for the length of its connect (a tab change does).
class ArrowPointer {
public:
    ArrowPointer() { QGuiApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~ArrowPointer() { QGuiApplication::restoreOverrideCursor(); }
    ArrowPointer(const ArrowPointer&) = delete;
    ArrowPointer& operator=(const ArrowPointer&) = delete;
};

// Tells why the server database cannot be used with the stored login, then offers the login
// window filled with that login; what is typed there is stored only once it opens the database,
// and the connect then runs again with it. why is the server's refusal (Opened: the login was let
// in but lacks rights).
Failure tellAndOfferLogin(BusyPointer& busy, const QString& text, const ServerLoginOfferFn& offer,
                          const PgServerLogin& login, const QString& database, PgOpenResult why)
{
    busy.restore();
    bool taken = false;
    {
        const ArrowPointer arrow;
        MsgBox(text, Vb::OKOnly | Vb::Exclamation, AppTitle);
        taken = offer && offer(login, database, why);
    }
    if (!taken)
        return Failure::Told;
    BusyPointer again;
    return connectCompany(again);
}

// A server that refuses the stored login (its password changed, the login or the database
// gone, the server not answering) is told in the program's words, not as an error list, and the
// login window offered, as for a login that lost its rights.
Failure tellServerRefusal(BusyPointer& busy)
{
    QString database;
    const PgServerLogin login = PgLoginOfConnectionString(DbConnectionString, &database);
    const PgOpenResult why = PgOpenFailure(DbConnectionString);
    const ServerLoginOfferFn offer = CurrentServerLoginOffer();
    return tellAndOfferLogin(busy,
                             PgOpenFailureText(why, login, database, PgOpenFailureWords(*DbConnection))
                                 + QStringLiteral("\n\n") + refusalAdvice(why, bool(offer)),
                             offer, login, database, why);
}

Failure connectCompany(BusyPointer& busy)
{
    if (DbConnectionString.isEmpty() && !g_connectionStringProblem.isEmpty()) {
        DbConnection = std::make_unique<Connection>();
        DbConnection->addError(ProviderNotFound, g_connectionStringProblem);
        return Failure::Error;
    }
    // A connection that was closed but not dropped counts as none: reporting it as open
    // would let the caller's commands fail one by one.
    const bool first = !DbConnection || !DbConnection->isOpen();
    // A session the server ended (a restart) is opened again with the login kept: no login, no
    // version check, nothing typed lost.
    if (!first && DbConnection->connectionString() == DbConnectionString)
        return DbConnection->ensureSession() ? Failure::None : Failure::Away;
    if (!openFresh(DbConnection, DbConnectionString, DbProviderKind))
        return NamesServerDatabase(DbConnectionString) ? tellServerRefusal(busy) : Failure::Error;
    // It keeps nothing in its session but the login: a lost one is opened again at the next statement.
    DbConnection->setReopensLostSession(true);
    OpenedConnectionString = DbConnectionString;
    DbConnectionString = DbConnection->connectionString();
    // A server database made by hand stays empty until the program fills it: one message that
    // says so, rather than the first statement's "relation does not exist".
    if (DbProviderKind == 2 && !TableExists(QStringLiteral("Company"), DbConnection.get())) {
        const ConnectionString cs = ConnectionString::parse(DbConnectionString);
        busy.restore();
        const PgServerLogin server{cs.value(QStringLiteral("Data Source")), QString(), QString()};
        MsgBox(NoProgramTablesMessage(cs.value(QStringLiteral("Initial Catalog")), server.address()),
               Vb::OKOnly | Vb::Exclamation, AppTitle);
        return Failure::Told;
    }
    // A desk's own login whose rights were taken (or whose tables changed owner), or a database set
    // to take no changes, is told what it lacks and the line that mends it, as the login window
    // tells it, rather than the first statement's refusal; the login window is offered, which
    // stores nothing until its OK.
    if (DbProviderKind == 2) {
        PgMissingRights lacking;
        if (ReadPgMissingRights(*DbConnection, &lacking) && !lacking.none()) {
            QString database;
            const PgServerLogin login = PgLoginOfConnectionString(DbConnectionString, &database);
            const ServerLoginOfferFn offer = CurrentServerLoginOffer();
            const QString text = PgMissingRightsMessage(
                *DbConnection, login, database, lacking,
                offer ? QStringLiteral("Then press OK in the login window that follows, or start the program again.")
                      : QStringLiteral("Then start the program again."),
                offer ? QStringLiteral("the login window that follows")
                      : QStringLiteral("the login window of: stocklane ") + OpenServerOption);
            DbConnection->close();
            return tellAndOfferLogin(busy, text, offer, login, database, PgOpenResult::Opened);
        }
    }
    // A reopening for another wanted string runs neither the version check nor the formats.
    if (first && !CurrentVersionCheck()(*DbConnection, DbProviderKind))
        return Failure::Error;
    std::unique_ptr<Recordset> rs = DbConnection->query(QStringLiteral("select * from Company "));
    if (!rs)
        return Failure::Error;
    busy.restore();
    if (!rs->eof()) {
        if (!loginFor(*rs, false))
            return Failure::LoginCancelled;
        takeCompanySettings(*rs);
        if (first)
            takeNumberFormats(*rs);
    }
    rs->close();
    // Counted by every restore from here on, whatever befalls the session.
    DbConnection->keepPresence();
    TellDatabaseOpened();
    return Failure::None;
}

// The string the open Jet source was opened with: a Jet source has no connection to ask.
QString g_jetSourceString;

// A source that failed before any connection existed: its errors go on a connection of their
// own, for the error list. They are taken as a copy: they may be the list of SourceDb, which goes
// first.
Failure sourceFailure(QList<DbError> errors)
{
    SourceDb.reset();
    SourceDbConnection = std::make_unique<Connection>();
    for (const DbError& e : errors)
        SourceDbConnection->addError(e.number, e.description);
    return Failure::Error;
}

// A Jet file is read through the source interface alone; its Company row serves the login.
Failure connectJetSource(BusyPointer& busy, const QString& file)
{
    if (SourceDb && !SourceDbConnection && g_jetSourceString == SourceDbConnectionString)
        return Failure::None;
    SourceDb.reset();
    SourceDbConnection.reset();
    g_jetSourceString.clear();
    QList<DbError> errors;
    SourceDb = OpenSourceDatabase(file, &errors);
    if (!SourceDb)
        return sourceFailure(errors);
    QVariantList row;
    const bool read = SourceDb->readRows(QStringLiteral("Company"), {QStringLiteral("AdminName"), QStringLiteral("AdminPwd")},
                                         [&](const QVariantList& values) {
                                             row = values;
                                             return false; // the first row alone
                                         });
    if (!read && !SourceDb->errors().isEmpty())
        return sourceFailure(SourceDb->errors());
    busy.restore();
    const QString pwd = row.isEmpty() ? QString() : TrimBlanks(textOf(row[1]));
    if (!pwd.isEmpty() && !CurrentAdminLogin()(TrimBlanks(textOf(row[0])), pwd, true))
        return Failure::LoginCancelled;
    g_jetSourceString = SourceDbConnectionString;
    return Failure::None;
}

// Opens SourceDbConnection anew; an SQLite file is also offered through the source interface.
bool openSourceConnection()
{
    SourceDb.reset();
    g_jetSourceString.clear();
    if (!openFresh(SourceDbConnection, SourceDbConnectionString, SourceDbProviderKind))
        return false;
    const long kind = SourceDbConnection->providerKind();
    if (kind == 0 || kind == 1 || kind == 5)
        SourceDb = std::make_unique<SqliteSourceDatabase>(*SourceDbConnection);
    return true;
}

Failure connectSource(BusyPointer& busy)
{
    const QString file = ConnectionString::parse(SourceDbConnectionString).value(QStringLiteral("Data Source"));
    if (!file.isEmpty() && SourceFileKindOf(file) == SourceFileKind::Jet)
        return connectJetSource(busy, file);
    QString sql;
    if (!SourceDbConnection || !SourceDbConnection->isOpen()) {
        if (!openSourceConnection())
            return Failure::Error;
        SourceDbConnectionString = SourceDbConnection->connectionString();
        sql = QStringLiteral("select CompanyName,Email,SMTP,DefaultEmail,AdminName,AdminPwd,BarCode,DataProvider,TaxHead from company ");
    } else if (SourceDbConnection->connectionString() != SourceDbConnectionString) {
        if (!openSourceConnection())
            return Failure::Error;
        sql = QStringLiteral("select CompanyName,Email,SMTP,DefaultEmail,AdminName,AdminPwd from company ");
    } else {
        return Failure::None;
    }
    std::unique_ptr<Recordset> rs = SourceDbConnection->query(sql);
    if (!rs)
        return Failure::Error;
    busy.restore();
    if (!rs->eof() && !loginFor(*rs, true))
        return Failure::LoginCancelled;
    rs->close();
    return Failure::None;
}

} // namespace

QString CompanyDatabasePassword() { return GetSetting(QStringLiteral("DatabasePassword"), QStringLiteral("qatumo7741")); }

QString SiblingDatabasePassword() { return GetSetting(QStringLiteral("SiblingDatabasePassword"), QStringLiteral("tuw41")); }

QString BuildConnectionString(const QString& kind, const QString& database, const QString& user,
                              const QString& password, const QString& server)
{
    return ConnectionStringFor(kindNumber(kind), database, user, password, server, CompanyDatabasePassword());
}

QString BuildSourceConnectionString(const QString& kind, const QString& database, const QString& user,
                                    const QString& password, const QString& server)
{
    return ConnectionStringFor(kindNumber(kind), database, user, password, server, SiblingDatabasePassword());
}

namespace {

// Runs a connect and, when it fails, takes the failure steps: the error list of the
// connection, the plain title, the message, and the connection dropped. A cancelled login
// only drops the connection.
bool runConnect(std::unique_ptr<Connection>& conn, const std::function<Failure(BusyPointer&)>& connect,
                const QString& failureMessage)
{
    BusyPointer busy;
    Failure f = Failure::Error;
    try {
        f = connect(busy);
    } catch (const AppError& e) {
        if (conn)
            conn->addError(e.number(), e.description());
    } catch (const std::exception& e) {
        if (conn)
            conn->addError(0, QString::fromStdString(e.what()));
    }
    if (f == Failure::None)
        return true;
    busy.restore();
    if (f == Failure::Away) {
        // The connection, its login and the caption stay for the next command.
        ShowConnectionErrors(conn.get());
        return false;
    }
    if (f == Failure::Error)
        ShowConnectionErrors(conn.get());
    ShowCaption(AppTitle);
    if (f == Failure::Error)
        MsgBox(failureMessage, Vb::OKOnly | Vb::Exclamation, AppTitle);
    conn.reset();
    return false;
}

} // namespace

bool ConnectDatabase()
{
    return runConnect(DbConnection, connectCompany, QStringLiteral("Not connect with Database"));
}

bool ConnectSourceDatabase()
{
    if (runConnect(SourceDbConnection, connectSource, QStringLiteral("Not connect with destination Database")))
        return true;
    SourceDb.reset();
    g_jetSourceString.clear();
    return false;
}

void ReleaseSourceDatabase()
{
    SourceDb.reset();
    if (SourceDbConnection)
        SourceDbConnection->close();
    SourceDbConnection.reset();
    g_jetSourceString.clear();
}

void SetConnectionStringProblem(const QString& text) { g_connectionStringProblem = text; }

QString NoProgramTablesMessage(const QString& database, const QString& server)
{
    return QStringLiteral("The database \"%1\" on the server %2 does not hold the program's tables.\n\n"
                          "To make them, run: stocklane %3")
        .arg(database, server, NewServerDatabaseOption);
}

namespace {

int g_toldRefusals = 0;
QString g_lastToldRefusal;
int g_toldAtAction = -1; // g_toldRefusals as the action under way began; -1 for none

// What the server refused at a read and at a change of one action is one refusal: its box is
// told once.
const QString RefusedRead = QStringLiteral("The server refused to show what was asked.");
const QString RefusedChange = QStringLiteral("The server refused what was asked, and nothing of it was stored.");

QString refusalOf(const QString& told)
{
    QString same = told;
    return same.replace(RefusedRead, RefusedChange);
}

void noteTold(const QString& told)
{
    ++g_toldRefusals;
    g_lastToldRefusal = refusalOf(told);
}

bool toldInThisAction(const QString& told)
{
    return g_toldAtAction >= 0 && g_toldRefusals != g_toldAtAction && refusalOf(told) == g_lastToldRefusal;
}

} // namespace

// A database replaced under the desk, told in an action of a window that marks them, is refused to
// that action's end, which the next one's beginning (or the window's end) marks.
void NoteActionBegins()
{
    g_toldAtAction = g_toldRefusals;
    if (DbConnection)
        DbConnection->passReplacement();
}

void NoteActionsEnd()
{
    g_toldAtAction = -1;
    if (DbConnection)
        DbConnection->passReplacement();
}

void ShowDbErrors() { ShowConnectionErrors(DbConnection.get()); }

void ShowConnectionErrors(Connection* connection)
{
    if (connection) {
        if (const QString told = ToldServerRefusal(*connection); !told.isEmpty()) {
            // A database replaced under the desk is told once: its refusal lasts to the end of the
            // action, whose later steps meet it too.
            if (connection->errors().value(0).number == ReplacedDatabaseError) {
                if (connection->replacementTold())
                    return;
                connection->noteReplacementTold(g_toldAtAction < 0);
            } else if (toldInThisAction(told)) {
                return;
            }
            noteTold(told);
            MsgBox(told, Vb::OKOnly | Vb::Exclamation, AppTitle);
            return;
        }
    }
    MsgBox(ConnectionErrorsText(connection), Vb::OKOnly | Vb::Critical, AppTitle);
}

namespace {

// What a desk can do about a login the server no longer lets in, told at an action: no login
// window comes there (the program's start offers one).
QString refusedAgainAdvice(PgOpenResult why)
{
    switch (why) {
    case PgOpenResult::LoginRefused:
        return QStringLiteral("Once the line is run, do it again: the program connects again by itself, and the "
                              "window keeps what was typed. If the user's password or name was changed, start the "
                              "program again and type the new one in the login window it offers.");
    case PgOpenResult::NoDatabase:
        return QStringLiteral("If the database was renamed, start the program again and type its new name in the "
                              "login window it offers.");
    case PgOpenResult::HostRefused:
        return QStringLiteral("Once the server lets the user in, do it again: the program connects again by itself, "
                              "and the window keeps what was typed.");
    default: break;
    }
    return QStringLiteral("Once the line is run, do it again: the program connects again by itself, and the window "
                          "keeps what was typed.");
}

// A lost session the server would not open again, told as the program's start tells a refused
// login: what the server refused, whom to ask and the line.
QString refusedAgainText(Connection& db, const DbError& e)
{
    const Connection::ReopenRefusal refusal = db.reopenRefusal();
    if (refusal.why == PgRefusal::Other || refusal.why == PgRefusal::NoAnswer)
        return e.description;
    QString database;
    const PgServerLogin login = PgLoginOfConnectionString(db.connectionString(), &database);
    const PgOpenResult why = PgOpenResultOf(refusal.why, db.connectionString());
    return QStringLiteral("The connection to the database \"%1\" on the server %2 was lost, and the server does "
                          "not let user \"%3\" into it again: nothing was stored.\n\n")
               .arg(database, login.address(), login.user)
           + PgOpenFailureText(why, login, database, refusal.words) + QStringLiteral("\n\n") + refusedAgainAdvice(why);
}

QString toldRefusal(Connection& db, const DbError& e)
{
    if (e.number == LostSessionError || e.number == ReplacedDatabaseError)
        return e.description;
    if (e.number == RefusedSessionError)
        return refusedAgainText(db, e);
    // insufficient_privilege, read_only_sql_transaction; read outside a transaction only. A
    // schema the login may no longer use hides its tables: undefined_table, invalid_schema_name.
    // The error may have been copied on its way here (a rollback, a caught failure) without its
    // state: the connection's last refusal keeps it.
    const DbError last = db.lastServerRefusal();
    const bool copied = e.state.isEmpty() && last.description == e.description;
    const QString state = copied ? last.state : e.state;
    const bool change = copied ? last.change : e.change;
    const bool hidden = state == QLatin1String("42P01") || state == QLatin1String("3F000");
    if (db.providerKind() != 2 || db.transactionDepth() > 0 || (e.number != 42501 && e.number != 25006 && !hidden))
        return QString();
    QString database;
    const PgServerLogin login = PgLoginOfConnectionString(db.connectionString(), &database);
    const QString then = QStringLiteral("Then do it again.");
    if (e.number == 42501 || hidden) {
        PgMissingRights lacking;
        if (!ReadPgMissingRights(db, &lacking) || lacking.relations.isEmpty())
            return QString();
        // A table that is not there for another reason is no right to give.
        if (hidden && lacking.lackedSchemas.isEmpty())
            return QString();
        // No login window comes at an action: the program's own start with the option offers one.
        return PgMissingRightsMessage(db, login, database, lacking, then,
                                      QStringLiteral("the login window of: stocklane ") + OpenServerOption,
                                      change ? RefusedChange : RefusedRead);
    }
    // A session takes the database's settings as it starts: a new one tells them as they are now,
    // as the connection's next session will take them.
    Connection now;
    if (!now.open(db.connectionString(), 2))
        return QString();
    const QString told = PgReadOnlyMessage(now, login, database, then);
    if (!told.isEmpty())
        return told;
    return QStringLiteral("The database \"%1\" on the server %2 took no changes when this was asked: it was read-only "
                          "then. It takes them again now: do it again.")
        .arg(database, login.address());
}

// toldRefusal of e (a copy: the queries clear the errors), the connection's errors as they were
// afterwards.
QString toldKeepingErrors(Connection& db, const DbError e)
{
    const QList<DbError> errors = db.errors();
    const QString told = toldRefusal(db, e);
    db.clearErrors();
    for (const DbError& kept : errors)
        db.addError(kept.number, kept.description);
    return told;
}

} // namespace

QString ToldServerRefusal(Connection& connection)
{
    return connection.errors().isEmpty() ? QString() : toldKeepingErrors(connection, connection.errors().first());
}

QString ToldErrorText(const QString& description, bool* toldAlready)
{
    if (!DbConnection)
        return QString();
    const DbError last = DbConnection->lastServerRefusal();
    if (last.number == 0 || last.description != description.trimmed())
        return QString();
    const QString told = toldKeepingErrors(*DbConnection, last);
    if (told.isEmpty())
        return told;
    if (last.number == ReplacedDatabaseError) {
        if (DbConnection->replacementTold()) {
            if (toldAlready)
                *toldAlready = true;
            return told;
        }
        DbConnection->noteReplacementTold(g_toldAtAction < 0);
        noteTold(told);
        return told;
    }
    // Each step of an action that meets the refusal (a line's location, its stock, the save)
    // would tell it again.
    if (toldAlready && toldInThisAction(told)) {
        *toldAlready = true;
        return told;
    }
    noteTold(told); // asked for a box about to show
    return told;
}

#pragma once
// Our connection to a company database, in place of an ADO connection, over Qt Sql.
// Provider kinds 0, 1, 5 open an SQLite file (the file must exist: a missing one is refused,
// never created, and so is an empty one, which is no database either; "Mode=Read" in the string
// opens it read-only); kind 2 a PostgreSQL server; kinds 3, 4 an ODBC data source.
// Every failure fills errors() with number + description; nothing throws.
#include "pgrefusal.h"
#include "schemainfo.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <memory>

class Dialect;
class Recordset;
struct FetchedColumn;
struct FetchedRows;
class RowStream;
namespace dbi {
struct SqlNames;
}

struct DbError {
    long number = 0;
    QString description;
    QString state = {}; // the server's SQLSTATE, where it gave one
    bool change = false; // refused a statement that changes (or one inside a transaction), not a read
};

// The number of the error of a server session that was lost (SQLSTATE 08006, connection
// failure): its description tells it in the program's words.
constexpr long LostSessionError = 8006;
// A lost session that the server did not let the login open again (SQLSTATE 08004, the server
// rejected the connection): Connection::reopenRefusal says why.
constexpr long RefusedSessionError = 8004;
// A session opened again on a database that replaced the one the connection had open (a restore
// from another desk while the session was away); the server has no code for it.
constexpr long ReplacedDatabaseError = 8099;

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens by connection string (the shapes of ConnectionStringFor). The string's provider
    // chooses the engine; providerKind is the kind the string was made for, which tells kinds
    // 0 and 1 apart (their strings are alike). User and password, when given, override those
    // of the string. False on failure, with errors() filled.
    bool open(const QString& connectionString, long providerKind, const QString& user = QString(),
              const QString& password = QString());
    void close();
    // Open until close(), also while a server session is lost (see ensureSession).
    bool isOpen() const;

    // A PostgreSQL session the server ended (stopped or restarted, the session ended by its
    // administrator, the connection cut) is found out before the next statement, or by the
    // statement it fails; the error is LostSessionError, told in the program's words, and a
    // transaction the session took with it fails to its end. A connection told to reopen (the
    // program's shared one, which keeps nothing in its session) then opens a new session with the
    // same login before its next statement outside a transaction; after a refusal for a database
    // that takes no changes, before its next change (not a read), so that the session takes the
    // database's settings as they are then. Others stay lost: what their session held (a role, a
    // lock) would not come back.
    void setReopensLostSession(bool on);
    // Makes sure the session is live, opening a new one where it was lost and may be reopened.
    // False, with the error told (the server does not answer yet, or no longer lets the login
    // in), otherwise; true for the other engines and inside a transaction that is not lost.
    bool ensureSession();
    // Lets the server session go now, keeping the login (a restore frees the database so): a
    // reopening connection opens a new one at its next statement, others stay lost. Rolls back
    // an open transaction. Nothing for the other engines.
    void endSession();
    // The last error the server refused a statement with (its SQLSTATE as number where it is
    // numeric; LostSessionError for a lost session), kept past the calls that follow, so that it
    // can be told after its transaction was rolled back; number 0 when there was none.
    DbError lastServerRefusal() const;
    // Why the server refused the last new session for a lost one (RefusedSessionError), with its
    // own words; PgRefusal::Other when none was refused.
    struct ReopenRefusal {
        PgRefusal why = PgRefusal::Other;
        QString words;
    };
    ReopenRefusal reopenRefusal() const;

    // The program's shared connection to a server database: its session is named as the desk's,
    // and the desk is kept present in the database (core/data/pgpresence.h) until close(), so that
    // a restore counts it whatever befalls its session. Nothing for the other engines or a
    // connection that does not reopen its sessions.
    void keepPresence();
    // The desk keepPresence made (its row and the name of its sessions); empty for none.
    QString presenceDesk() const;
    // A new session for a lost one that finds another database under the name (restored or made
    // anew meanwhile) fails its statement with ReplacedDatabaseError, and every statement after it
    // too, so that nothing is stored in the other database before the desk is told. Once the one
    // who tells it says so here, the refusal lasts to the end of the action under way: until
    // passReplacement() (the next action begins), or, with passWhenLoopRuns, until the event loop
    // the action runs in is reached again; then the connection works on the database as it is now.
    void noteReplacementTold(bool passWhenLoopRuns = true);
    void passReplacement();
    // Whether the replacement was told and its refusal still lasts.
    bool replacementTold() const;

    // The string this connection was opened with; compared by ConnectDatabase.
    QString connectionString() const;
    // 0/1/5 SQLite, 2 PostgreSQL, 3/4 ODBC (as given by the string's provider); -1 when closed.
    int providerKind() const;
    // What differs between the engines; the rest of the program asks it and never tests the
    // engine itself.
    const Dialect& dialect() const;

    // Runs one statement with bound values (? placeholders). False on failure (errors() filled).
    bool execute(const QString& sql, const QVariantList& binds = {}, int* rowsAffected = nullptr);
    // execute() for a statement run many times with other values: the engine keeps it prepared
    // until the connection closes (at most 32 texts a connection; further ones run as execute()),
    // so that a run only binds and executes.
    bool executePrepared(const QString& sql, const QVariantList& binds, int* rowsAffected = nullptr);
    // Releases what executePrepared keeps for the text; errors() stays as it was.
    void forgetPrepared(const QString& sql);
    // Whether copyRows can run here: PostgreSQL's COPY, many times faster than INSERTs.
    bool canCopyRows() const;
    // Adds rows to table through COPY, inside the open transaction if any: columns spelled
    // as for an INSERT (quoted by the caller), values row after row (columns.size() each),
    // written as execute() binds them. One statement: on failure (errors() filled) no row
    // is written, and an open transaction must roll back.
    bool copyRows(const QString& table, const QStringList& columns, const QVariantList& values);
    // Runs an INSERT and gives the new key of keyColumn (RETURNING on PostgreSQL, the last
    // row id on SQLite); an invalid QVariant on failure.
    QVariant insertReturningKey(const QString& insertSql, const QVariantList& binds, const QString& keyColumn);
    // Opens a read-only snapshot of a query; nullptr on failure.
    std::unique_ptr<Recordset> query(const QString& sql, const QVariantList& binds = {});
    // The first column of the first row of a query; an invalid QVariant when none or on failure.
    QVariant scalar(const QString& sql, const QVariantList& binds = {});

    // Transactions; nested calls only count depth: the outermost commit or rollback acts.
    // storing names what the transaction stores, for the message of a session lost under it ("the
    // invoice 0000012"); only the outermost one's counts.
    bool beginTrans(const QString& storing = QString());
    bool commitTrans();
    bool rollbackTrans();
    int transactionDepth() const;

    // The errors of the last failing call, in order; cleared at the start of each call.
    const QList<DbError>& errors() const;
    void clearErrors();
    void addError(long number, const QString& description);
    void addError(const class QSqlError& error);

    // The Qt connection, for the layer's own classes and benchmarks.
    QSqlDatabase database() const;
    // Converts a value for binding on this engine (dates to ISO text on SQLite, Booleans to 0/1).
    QVariant bindValue(const QVariant& v) const;
    // The canonical spelling of a result column name (PostgreSQL folds unquoted names).
    QString canonicalColumnName(const QString& name, const QString& sqlText) const;

    // Reads a whole result for the layer's own classes: `resolve` settles the column kinds
    // before the rows are converted. False on failure (errors() filled). With `stream` given,
    // a result of rows may come instead as *stream, standing on its first row, with out.store
    // empty: SQLite then reads rows from the engine as the reader moves.
    bool fetch(const QString& sql, const QVariantList& binds, FetchedRows& out,
               const std::function<void(QVector<FetchedColumn>&)>& resolve,
               std::unique_ptr<RowStream>* stream = nullptr);
    // Settles column kinds and sizes from the installed schema information (base table first).
    static void resolveColumnTypes(QVector<FetchedColumn>& columns, const QString& baseTable);

private:
    // The engine, for the data layer's own classes only.
    friend class Recordset;
    bool isPostgres() const;
    bool isSqlite() const;

    bool checkOpen(bool reading = false); // a session for the statement (sessionFor)
    bool sessionFor(bool writing);
    bool leaveTransactionLevel(); // one level down; false (errors filled) when none is open
    bool reopenSession();          // a new session with the login of the lost one
    // `names` is read from sqlText on first need and kept for the other columns of a result.
    QString canonicalName(const QString& name, const QString& sqlText, std::shared_ptr<const dbi::SqlNames>& names) const;

    struct Impl;
    std::unique_ptr<Impl> d;
};

// Rolls back in its destructor unless commit() ran.
class Transaction {
public:
    explicit Transaction(Connection& c, const QString& storing = QString());
    ~Transaction();
    bool ok() const { return ok_; }
    bool commit();

private:
    Connection& c_;
    bool ok_ = false;
    bool done_ = false;
};

// Makes a new database file of the embedded engine at path (which must not exist): a
// database without tables that kinds 0, 1 and 5 open, readable by its owner only. False with
// *error (naming the file) when it could not; no file is left then.
bool CreateEmptyDatabaseFile(const QString& path, QString* error = nullptr);

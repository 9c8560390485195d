#include "connection.h"

#include "connectionstring.h"
#include "dbinternal.h"
#include "dialect.h"
#include "pgpresence.h"
#include "pgsession.h"
#include "recordset.h"
#include "sqlitefolding.h"
#include "sqliterows.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

constexpr long GenericError = -2147467259;        // E_FAIL
constexpr long ClosedConnectionError = -2146824579; // 3709
constexpr long ProviderNotFoundError = -2146824582; // 3706
constexpr long NoTransactionError = -2147168242;
// The first bytes of every file of the embedded engine.
const QByteArray SqliteHeader("SQLite format 3\0", 16);

// A message of the PostgreSQL client library without the severity word of the server
// ("FATAL:") and the tabs and double blanks it lays its text out with; its lines stay lines
// ("Connection refused" above "Is the server running on that host ...?").
QString serverSentence(const QString& text)
{
    static const QRegularExpression severity(QStringLiteral("\\b(?:FATAL|ERROR|PANIC):\\s*"));
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString l = line.simplified().remove(severity);
        if (!l.isEmpty())
            lines << l;
    }
    return lines.join(QLatin1Char('\n'));
}

// PostgreSQL type oids the layer tells apart.
enum : Oid {
    OidBool = 16, OidBytea = 17, OidInt8 = 20, OidInt2 = 21, OidInt4 = 23, OidOid = 26,
    OidFloat4 = 700, OidFloat8 = 701, OidBpchar = 1042, OidVarchar = 1043, OidDate = 1082,
    OidTimestamp = 1114, OidTimestamptz = 1184, OidNumeric = 1700
};

FieldType typeOfOid(Oid oid)
{
    switch (oid) {
    case OidBool: return FieldType::Boolean;
    case OidInt2: case OidInt4: case OidInt8: case OidOid: return FieldType::Integer;
    case OidFloat4: case OidFloat8: case OidNumeric: return FieldType::Double;
    case OidDate: case OidTimestamp: case OidTimestamptz: return FieldType::Date;
    case OidBytea: return FieldType::Binary;
    default: return FieldType::Text;
    }
}

bool isNumericOid(Oid oid)
{
    return oid == OidInt2 || oid == OidInt4 || oid == OidInt8 || oid == OidOid || oid == OidFloat4 || oid == OidFloat8 ||
           oid == OidNumeric;
}

qlonglong toLongLong(const char* s, int n, bool* ok)
{
    qlonglong v = 0;
    const auto r = std::from_chars(s, s + n, v);
    *ok = r.ec == std::errc() && r.ptr == s + n;
    return v;
}

double toDouble(const char* s, int n, bool* ok)
{
    double v = 0;
    const auto r = std::from_chars(s, s + n, v);
    *ok = r.ec == std::errc() && r.ptr == s + n;
    if (!*ok) { // NaN / Infinity spellings of PostgreSQL
        const QByteArray t(s, n);
        if (t == "NaN") { *ok = true; return qQNaN(); }
        if (t == "Infinity") { *ok = true; return qInf(); }
        if (t == "-Infinity") { *ok = true; return -qInf(); }
    }
    return v;
}

// A PostgreSQL integer in text form (digits, perhaps a minus); false for anything else. The
// general parser costs several times as much, and every key and count of a result comes here.
bool parseInteger(const char* s, int n, qlonglong* out)
{
    const bool negative = n > 0 && s[0] == '-';
    const int digits = n - (negative ? 1 : 0);
    if (digits < 1 || digits > 19)
        return false;
    quint64 v = 0;
    for (int i = negative ? 1 : 0; i < n; ++i) {
        const unsigned d = unsigned(s[i] - '0');
        if (d > 9)
            return false;
        v = v * 10 + d;
    }
    const quint64 limit = quint64(std::numeric_limits<qlonglong>::max()) + (negative ? 1 : 0);
    if (v > limit)
        return false;
    *out = negative ? qlonglong(0 - v) : qlonglong(v);
    return true;
}

// A PostgreSQL text-format value in the kind of its field.
QVariant pgValue(const char* s, int n, Oid oid, FieldType t)
{
    bool ok = false;
    if (oid == OidBool) {
        const bool b = n > 0 && s[0] == 't';
        if (t == FieldType::Integer) return QVariant(qlonglong(b ? 1 : 0));
        if (t == FieldType::Double) return QVariant(b ? 1.0 : 0.0);
        return QVariant(b);
    }
    if (isNumericOid(oid)) {
        const bool integral = oid == OidInt2 || oid == OidInt4 || oid == OidInt8 || oid == OidOid;
        if (t == FieldType::Boolean) {
            const double d = toDouble(s, n, &ok);
            return QVariant(ok && d != 0);
        }
        if (t == FieldType::Double || (!integral && t != FieldType::Integer)) {
            const double d = toDouble(s, n, &ok);
            if (ok) return QVariant(d);
        } else if (integral) {
            const qlonglong v = toLongLong(s, n, &ok);
            if (ok) return QVariant(v);
        } else { // a numeric wanted as integer: whole values only
            const double d = toDouble(s, n, &ok);
            if (ok) return d == double(qlonglong(d)) ? QVariant(qlonglong(d)) : QVariant(d);
        }
        return QVariant(QString::fromLatin1(s, n));
    }
    if (oid == OidDate || oid == OidTimestamp || t == FieldType::Date) {
        const QDateTime dt = dbi::parseIsoDateTime(s, n);
        if (dt.isValid()) return QVariant(dt);
        if (oid == OidTimestamptz) {
            const QDateTime z = QDateTime::fromString(QString::fromLatin1(s, n).replace(' ', 'T'), Qt::ISODateWithMs);
            if (z.isValid()) return QVariant(z.toLocalTime());
        }
        return QVariant(QString::fromUtf8(s, n));
    }
    if (oid == OidBytea) {
        size_t len = 0;
        unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(s), &len);
        QByteArray b(reinterpret_cast<const char*>(raw), qsizetype(len));
        PQfreemem(raw);
        return QVariant(b);
    }
    const QVariant text(QString::fromUtf8(s, n));
    if (t == FieldType::Text || t == FieldType::Empty) return text;
    return dbi::coerce(text, t);
}

// PostgreSQL rows: the result itself, read in text form when a value is asked for.
class PgRowStore : public RowStore {
public:
    PgRowStore(PGresult* r, QVector<Oid> oids, QVector<FieldType> types)
        : r_(r), oids_(std::move(oids)), types_(std::move(types))
    {
        // The common pairs of engine type and field kind are read directly; pgValue has the rest.
        for (int i = 0; i < oids_.size(); ++i) {
            const Oid oid = oids_[i];
            const FieldType t = types_[i];
            const bool integral = oid == OidInt2 || oid == OidInt4 || oid == OidInt8 || oid == OidOid;
            Read how = Read::General;
            if (integral && t == FieldType::Integer)
                how = Read::Integer;
            else if ((oid == OidFloat4 || oid == OidFloat8 || oid == OidNumeric) && t == FieldType::Double)
                how = Read::Double;
            else if ((oid == OidDate || oid == OidTimestamp) && t == FieldType::Date)
                how = Read::Date;
            else if (typeOfOid(oid) == FieldType::Text && (t == FieldType::Text || t == FieldType::Empty))
                how = Read::Text;
            reads_.append(how);
        }
    }
    ~PgRowStore() override { PQclear(r_); }
    int columns() const { return int(oids_.size()); }
    QVariant value(int row, int column) const final
    {
        // Text-form values end in a zero byte and hold none: only an empty one can be a Null,
        // and the length is the string's (one call into libpq per value instead of three).
        const char* s = PQgetvalue(r_, row, column);
        if (!s || (*s == 0 && PQgetisnull(r_, row, column)))
            return dbi::nullOf(types_[column]);
        const int n = int(std::strlen(s));
        switch (reads_[column]) {
        case Read::Text: return dbi::textValue(s, n);
        case Read::Integer: {
            qlonglong v = 0;
            if (parseInteger(s, n, &v))
                return QVariant(v);
            break;
        }
        case Read::Double: {
            double v = 0;
            const auto r = std::from_chars(s, s + n, v);
            if (r.ec == std::errc() && r.ptr == s + n)
                return QVariant(v);
            break;
        }
        case Read::Date: {
            const QDateTime dt = dbi::parseIsoDateTime(s, n);
            if (dt.isValid())
                return QVariant(dt);
            break;
        }
        case Read::General: break;
        }
        return pgValue(s, n, oids_[column], types_[column]);
    }

private:
    enum class Read : char { General, Text, Integer, Double, Date };
    PGresult* r_;
    QVector<Oid> oids_;
    QVector<FieldType> types_;
    QVector<Read> reads_;
};

// A forward-only walk over a PostgreSQL result. libpq gives the result whole; walking it
// this way spares the Recordset its bookkeeping per row.
class PgRowStream : public RowStream {
public:
    PgRowStream(std::shared_ptr<const PgRowStore> rows, int count) : rows_(std::move(rows)), count_(count) {}
    bool atRow() const override { return row_ < count_; }
    bool next() override { return row_ < count_ && ++row_ < count_; }
    QVariant value(int column) const override
    {
        return atRow() && column >= 0 && column < rows_->columns() ? rows_->value(row_, column) : QVariant();
    }
    long errorNumber() const override { return 0; }
    QString errorText() const override { return {}; }
    std::shared_ptr<const RowStore> rest(int* rows) override
    {
        *rows = std::max(0, count_ - row_);
        const int first = std::min(row_, count_);
        row_ = count_;
        if (first == 0)
            return std::move(rows_);
        return std::make_shared<OffsetRowStore>(std::move(rows_), first);
    }

private:
    std::shared_ptr<const PgRowStore> rows_;
    int count_;
    int row_ = 0;
};

FieldType typeOfValue(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Bool: return FieldType::Boolean;
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::Long: return FieldType::Integer;
    case QMetaType::Double: case QMetaType::Float: return FieldType::Double;
    case QMetaType::QDate: case QMetaType::QDateTime: return FieldType::Date;
    case QMetaType::QByteArray: return FieldType::Binary;
    default: return FieldType::Text;
    }
}

// Values bound on PostgreSQL: text of each value (bytes in binary), Null as no value.
struct PgParams {
    explicit PgParams(const QVariantList& binds)
    {
        const int count = int(binds.size());
        data.resize(count);
        values.resize(count);
        lengths.resize(count);
        formats.resize(count);
        for (int i = 0; i < count; ++i) {
            const QVariant& v = binds[i];
            if (!v.isValid() || v.isNull()) {
                values[i] = nullptr;
                continue;
            }
            switch (v.metaType().id()) {
            case QMetaType::Bool: data[i] = v.toBool() ? "1" : "0"; break;
            case QMetaType::QDate: data[i] = v.toDate().toString(Qt::ISODate).toLatin1(); break;
            case QMetaType::QDateTime:
                data[i] = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
                break;
            case QMetaType::Double: case QMetaType::Float:
                data[i] = QByteArray::number(v.toDouble(), 'g', 17);
                break;
            case QMetaType::QByteArray:
                data[i] = v.toByteArray();
                formats[i] = 1;
                break;
            default: data[i] = v.toString().toUtf8(); break;
            }
            values[i] = data[i].constData();
            lengths[i] = int(data[i].size());
        }
    }
    QVector<QByteArray> data;
    QVector<const char*> values;
    QVector<int> lengths, formats;
};

// One value in PostgreSQL's COPY text form, appended to out: the text execute() would bind for
// it (PgParams), with backslash, tab, line feed and carriage return escaped; Null as \N. Text
// ends at a zero character, as a bound text value does.
void appendCopyValue(QByteArray& out, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        out += "\\N";
        return;
    }
    switch (v.metaType().id()) {
    case QMetaType::Bool: out += v.toBool() ? '1' : '0'; return;
    case QMetaType::Int: case QMetaType::Short: case QMetaType::Long:
    case QMetaType::LongLong: out += QByteArray::number(v.toLongLong()); return;
    case QMetaType::UInt: case QMetaType::UShort: case QMetaType::ULong:
    case QMetaType::ULongLong: out += QByteArray::number(v.toULongLong()); return;
    case QMetaType::Double: case QMetaType::Float: {
        // the shortest text that reads back as the same double (17 digits cost a bignum each)
        const double d = v.toDouble();
        if (!std::isfinite(d)) {
            out += QByteArray::number(d, 'g', 17);
            return;
        }
        char digits[32];
        const auto r = std::to_chars(digits, digits + sizeof digits, d);
        out.append(digits, r.ptr - digits);
        return;
    }
    case QMetaType::QDate: out += v.toDate().toString(Qt::ISODate).toLatin1(); return;
    case QMetaType::QDateTime:
        out += v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
        return;
    case QMetaType::QByteArray: // bytea's hex form, its backslash doubled for COPY
        out += "\\\\x";
        out += v.toByteArray().toHex();
        return;
    default: break;
    }
    const QString text = v.toString();
    const QChar* p = text.constData();
    const QChar* const end = p + text.size();
    // Most texts hold no character to escape: those go over whole.
    const QChar* plainEnd = p;
    for (; plainEnd != end; ++plainEnd) {
        const char16_t c = plainEnd->unicode();
        if (c < 0x20 || c == u'\\')
            break;
    }
    out += QStringView(p, plainEnd).toUtf8();
    for (p = plainEnd; p != end; ++p) {
        const char16_t c = p->unicode();
        switch (c) {
        case u'\0': return;
        case u'\\': out += "\\\\"; break;
        case u'\t': out += "\\t"; break;
        case u'\n': out += "\\n"; break;
        case u'\r': out += "\\r"; break;
        default: {
            // up to the next character to escape
            const QChar* run = p + 1;
            while (run != end && run->unicode() >= 0x20 && run->unicode() != u'\\')
                ++run;
            out += QStringView(p, run).toUtf8();
            p = run - 1;
        }
        }
    }
}

std::atomic<int> g_connectionCounter{0};

// A database found replaced under a connection: refused until told, and then to the end of the
// action that told it.
struct Replacement {
    bool pending = false;
    bool told = false;
    bool passed = false;
};

// Lets the refusal pass once the event loop of the action that told it (level) runs again: a
// loop nested in the action (a box it shows) does not end the action.
void passWhenActionEnds(const std::weak_ptr<Replacement>& replacement, int level)
{
    QTimer::singleShot(10, [replacement, level] {
        const std::shared_ptr<Replacement> r = replacement.lock();
        if (!r || !r->pending || !r->told)
            return;
        if (QThread::currentThread()->loopLevel() > level)
            passWhenActionEnds(replacement, level);
        else
            r->passed = true;
    });
}

// The database a session is on, as the server tells it apart from one made later under the same
// name; empty when it cannot tell.
QString databaseIdentity(PGconn* c)
{
    PGresult* r = PQexec(c, "select oid from pg_database where datname = current_database()");
    const QString oid = r && PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1
                            ? QString::fromLatin1(PQgetvalue(r, 0, 0))
                            : QString();
    PQclear(r);
    return oid;
}

// Names the session as the desk's (application_name), so that a restore tells the desk's sessions
// from others.
void nameSession(PGconn* c, const QString& desk)
{
    const QByteArray name = PgDeskSessionName(desk).toUtf8();
    const char* values[] = {name.constData()};
    PQclear(PQexecParams(c, "select set_config('application_name', $1, false)", 1, nullptr, values, nullptr, nullptr, 0));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Connection

struct Connection::Impl {
    enum class Engine { None, Sqlite, Postgres, Odbc };
    Engine engine = Engine::None;
    int kind = -1;
    QString qtName;
    QSqlDatabase db;
    QString connectionString;
    sqlite3* lite = nullptr;
    std::unique_ptr<dbi::SqliteStatements> statements; // of lite
    PGconn* pg = nullptr;
    QList<DbError> errors;
    int depth = 0;
    bool rollbackOnly = false;
    // What open() was given, for a new session of a lost one.
    long openedKind = -1;
    QString openedUser, openedPassword;
    bool reopens = false;    // a lost session is opened anew (setReopensLostSession)
    bool lost = false;       // the server ended the session
    bool renew = false;      // the session is to be replaced before the next statement outside a transaction
    bool committing = false; // a COMMIT is under way
    DbError lastRefusal;
    QString storing; // what the outermost transaction stores, for its message
    bool changing = false; // the statement under way is no read
    // Why the last new session for a lost one was refused, and the server's words.
    PgRefusal reopenWhy = PgRefusal::Other;
    QString reopenWords;
    // The desk kept present (keepPresence), and its keeper while the session is the desk's.
    QString desk;
    std::unique_ptr<PgPresenceKeeper> keeper;
    QString identity; // of the database, for a connection that reopens its sessions
    std::shared_ptr<Replacement> replacement = std::make_shared<Replacement>();

    // The server and database of the session, as messages name them.
    QString serverText() const
    {
        const dbi::PgTarget t = dbi::pgTargetOf(connectionString, openedUser, openedPassword);
        return PgServerAddressText(t.host, t.port);
    }
    QString databaseText() const { return dbi::pgTargetOf(connectionString).database; }

    // Told by what the session took with it: the commit or the transaction under way.
    void lostError(EndedSession what)
    {
        errors.append({LostSessionError, EndedSessionText(what, serverText(), databaseText(),
                                                          what == EndedSession::Statement ? QString() : storing)});
        lastRefusal = errors.last();
    }
    void replacedError()
    {
        errors.append({ReplacedDatabaseError, ReplacedDatabaseText(serverText(), databaseText())});
        lastRefusal = errors.last();
    }
    void lostError()
    {
        lostError(committing ? EndedSession::Commit : depth > 0 ? EndedSession::Transaction : EndedSession::Statement);
    }

    void sqliteError(const char* fallback = nullptr)
    {
        errors.append({long(sqlite3_errcode(lite)), QString::fromUtf8(lite ? sqlite3_errmsg(lite) : fallback)});
    }

    void pgError(PGresult* r)
    {
        QString state, message;
        if (r) {
            // the server's sentence, without the "ERROR:" prefix and the statement excerpt
            state = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
            message = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)).trimmed();
            const QString detail = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL)).trimmed();
            if (!message.isEmpty() && !detail.isEmpty())
                message += QStringLiteral(" (") + detail + ')';
            if (message.isEmpty())
                message = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        }
        // A session the server ended fails every statement from here on: told once, in the
        // program's words, rather than as the client library's "server closed the connection".
        if (lost || PQstatus(pg) == CONNECTION_BAD) {
            lost = true;
            lostError();
            return;
        }
        if (message.isEmpty())
            message = serverSentence(QString::fromUtf8(PQerrorMessage(pg)));
        bool numeric = false;
        const long n = state.toLong(&numeric);
        errors.append({numeric ? n : GenericError, message, state, changing || depth > 0});
        lastRefusal = errors.last();
        // read_only_sql_transaction: a session takes the database's settings as it starts.
        if (state == QLatin1String("25006"))
            renew = true;
    }

    // Runs a statement on PostgreSQL; the result (caller clears) or null after an error.
    PGresult* pgExec(const QString& sql, const QVariantList& binds)
    {
        PGresult* r = nullptr;
        if (binds.isEmpty()) {
            r = PQexec(pg, sql.toUtf8().constData());
        } else {
            int count = 0;
            const QByteArray text = dbi::numberedPlaceholders(sql, &count);
            if (count != binds.size()) {
                errors.append({GenericError, QStringLiteral("The statement has %1 parameters but %2 values were given.")
                                                 .arg(count).arg(binds.size())});
                return nullptr;
            }
            const PgParams params(binds);
            r = PQexecParams(pg, text.constData(), count, nullptr, params.values.constData(), params.lengths.constData(),
                             params.formats.constData(), 0);
        }
        const ExecStatusType s = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        if (s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK || s == PGRES_EMPTY_QUERY)
            return r;
        pgError(r);
        PQclear(r);
        return nullptr;
    }

    // Statements of executePrepared, by text, until the connection closes; a bounded number.
    static constexpr int MaxPrepared = 32;
    QHash<QString, sqlite3_stmt*> litePrepared;
    struct PgPrepared {
        QByteArray name;
        int parameters = 0;
    };
    QHash<QString, PgPrepared> pgPrepared;
    int pgPreparedCount = 0;

    void dropPrepared()
    {
        for (sqlite3_stmt* st : std::as_const(litePrepared))
            sqlite3_finalize(st);
        litePrepared.clear();
        pgPrepared.clear(); // the server forgets them with the session
    }

    void forgetPrepared(const QString& sql)
    {
        if (sqlite3_stmt* st = litePrepared.take(sql))
            sqlite3_finalize(st);
        const auto it = pgPrepared.constFind(sql);
        if (it == pgPrepared.constEnd())
            return;
        if (lost) { // the server forgot it with the session
            pgPrepared.erase(it);
            return;
        }
        // Fails harmlessly inside a transaction that already failed: the session keeps it then.
        PQclear(PQexec(pg, ("DEALLOCATE " + it->name).constData()));
        pgPrepared.erase(it);
    }

    bool sqliteExecPrepared(const QString& sql, const QVariantList& binds, int* rowsAffected)
    {
        sqlite3_stmt* st = litePrepared.value(sql);
        if (!st) {
            if (litePrepared.size() >= MaxPrepared)
                return sqliteExec(sql, binds, rowsAffected);
            const QByteArray text = sql.toUtf8();
            const char* tail = nullptr;
            if (sqlite3_prepare_v3(lite, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &st, &tail)
                != SQLITE_OK) {
                sqliteError();
                return false;
            }
            if (!st || !QByteArray(tail).trimmed().isEmpty()) { // none, or several: not kept
                sqlite3_finalize(st);
                return sqliteExec(sql, binds, rowsAffected);
            }
            litePrepared.insert(sql, st);
        }
        bool ok = sqliteBind(st, binds);
        if (ok) {
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            }
            if (rc != SQLITE_DONE) {
                sqliteError();
                ok = false;
            } else if (rowsAffected) {
                *rowsAffected = sqlite3_changes(lite);
            }
        }
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return ok;
    }

    bool pgExecPrepared(const QString& sql, const QVariantList& binds, int* rowsAffected)
    {
        auto it = pgPrepared.constFind(sql);
        if (it == pgPrepared.constEnd()) {
            if (pgPrepared.size() >= MaxPrepared || binds.isEmpty())
                return pgExecCounted(sql, binds, rowsAffected);
            PgPrepared p;
            const QByteArray text = dbi::numberedPlaceholders(sql, &p.parameters);
            p.name = "stocklane_prepared_" + QByteArray::number(++pgPreparedCount);
            PGresult* r = PQprepare(pg, p.name.constData(), text.constData(), p.parameters, nullptr);
            if (!r || PQresultStatus(r) != PGRES_COMMAND_OK) {
                pgError(r);
                PQclear(r);
                return false;
            }
            PQclear(r);
            it = pgPrepared.insert(sql, p);
        }
        if (it->parameters != binds.size()) {
            errors.append({GenericError, QStringLiteral("The statement has %1 parameters but %2 values were given.")
                                             .arg(it->parameters).arg(binds.size())});
            return false;
        }
        const PgParams params(binds);
        PGresult* r = PQexecPrepared(pg, it->name.constData(), it->parameters, params.values.constData(),
                                     params.lengths.constData(), params.formats.constData(), 0);
        const ExecStatusType s = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
            pgError(r);
            PQclear(r);
            return false;
        }
        if (rowsAffected)
            *rowsAffected = QByteArray(PQcmdTuples(r)).toInt();
        PQclear(r);
        return true;
    }

    // COPY ... FROM STDIN of rows given value after value; the whole text goes in pieces
    // of about a megabyte. One statement: on failure nothing of it is written.
    bool pgCopy(const QString& table, const QStringList& columns, const QVariantList& values)
    {
        const int width = int(columns.size());
        if (width == 0 || values.size() % width != 0) {
            errors.append({GenericError, QStringLiteral("The rows to copy do not fill the %1 columns.").arg(width)});
            return false;
        }
        const QByteArray statement = (QStringLiteral("COPY ") + table + QStringLiteral(" (") +
                                      columns.join(QLatin1Char(',')) + QStringLiteral(") FROM STDIN")).toUtf8();
        PGresult* r = PQexec(pg, statement.constData());
        if (!r || PQresultStatus(r) != PGRES_COPY_IN) {
            pgError(r);
            PQclear(r);
            return false;
        }
        PQclear(r);
        constexpr qsizetype Piece = 1 << 20;
        QByteArray buffer;
        buffer.reserve(Piece + 4096);
        bool sent = true;
        for (qsizetype i = 0; sent && i < values.size(); ++i) {
            appendCopyValue(buffer, values[i]);
            buffer += (i + 1) % width == 0 ? '\n' : '\t';
            if (buffer.size() >= Piece || i + 1 == values.size()) {
                sent = PQputCopyData(pg, buffer.constData(), int(buffer.size())) == 1;
                buffer.clear();
            }
        }
        // A failed send ends the copy with a message; the server then fails the statement.
        const bool ended = PQputCopyEnd(pg, sent ? nullptr : "the rows could not be sent") == 1;
        bool ok = sent && ended;
        bool reported = false;
        while (PGresult* res = PQgetResult(pg)) {
            if (PQresultStatus(res) != PGRES_COMMAND_OK) {
                if (!reported)
                    pgError(res);
                reported = true;
                ok = false;
            }
            PQclear(res);
        }
        if (!ok && !reported)
            pgError(nullptr);
        return ok;
    }

    // pgExec with the rows it affected.
    bool pgExecCounted(const QString& sql, const QVariantList& binds, int* rowsAffected)
    {
        PGresult* r = pgExec(sql, binds);
        if (!r)
            return false;
        if (rowsAffected)
            *rowsAffected = QByteArray(PQcmdTuples(r)).toInt();
        PQclear(r);
        return true;
    }

    bool sqliteBind(sqlite3_stmt* st, const QVariantList& binds)
    {
        const int n = sqlite3_bind_parameter_count(st);
        if (n != binds.size()) {
            errors.append({GenericError, QStringLiteral("The statement has %1 parameters but %2 values were given.")
                                             .arg(n).arg(binds.size())});
            return false;
        }
        for (int i = 0; i < n; ++i) {
            const QVariant& v = binds[i];
            int rc;
            if (!v.isValid() || v.isNull()) {
                rc = sqlite3_bind_null(st, i + 1);
            } else {
                switch (v.metaType().id()) {
                case QMetaType::Bool: rc = sqlite3_bind_int(st, i + 1, v.toBool() ? 1 : 0); break;
                case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::Short:
                case QMetaType::Long: case QMetaType::ULongLong: case QMetaType::UShort: case QMetaType::ULong:
                    rc = sqlite3_bind_int64(st, i + 1, v.toLongLong());
                    break;
                case QMetaType::Double: case QMetaType::Float: rc = sqlite3_bind_double(st, i + 1, v.toDouble()); break;
                case QMetaType::QByteArray: {
                    const QByteArray b = v.toByteArray();
                    rc = sqlite3_bind_blob(st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                    break;
                }
                case QMetaType::QDate:
                    rc = sqlite3_bind_text(st, i + 1, v.toDate().toString(Qt::ISODate).toUtf8().constData(), -1,
                                           SQLITE_TRANSIENT);
                    break;
                case QMetaType::QDateTime: {
                    const QByteArray t = Dialect::sqliteDateText(v.toDateTime()).toUtf8();
                    rc = sqlite3_bind_text(st, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                    break;
                }
                default: {
                    const QByteArray t = v.toString().toUtf8();
                    rc = sqlite3_bind_text(st, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                    break;
                }
                }
            }
            if (rc != SQLITE_OK) {
                sqliteError();
                return false;
            }
        }
        return true;
    }

    // Runs every statement of the text (the values bind to the first); rows are discarded.
    bool sqliteExec(const QString& sql, const QVariantList& binds, int* rowsAffected)
    {
        // what runs here may write: open walks first read their rows to the end
        statements->detachStreams();
        const QByteArray text = sql.toUtf8();
        const char* p = text.constData();
        const char* end = p + text.size();
        bool first = true;
        int changes = 0;
        while (p < end) {
            const char* tail = nullptr;
            int rc = SQLITE_OK;
            sqlite3_stmt* st = nullptr;
            // a text of one statement is kept for the next time; the statements of a script are not
            const bool whole = p == text.constData();
            if (whole)
                st = statements->take(text, &tail, &rc);
            else
                rc = sqlite3_prepare_v2(lite, p, int(end - p), &st, &tail);
            if (rc != SQLITE_OK) {
                sqliteError();
                return false;
            }
            p = tail;
            if (!st)
                continue;
            auto done = [&] {
                if (whole)
                    statements->giveBack(text, st);
                else
                    sqlite3_finalize(st);
            };
            if (first && !sqliteBind(st, binds)) {
                done();
                return false;
            }
            first = false;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            }
            if (rc != SQLITE_DONE) {
                sqliteError();
                done();
                return false;
            }
            changes = sqlite3_changes(lite);
            done();
        }
        if (first && !binds.isEmpty()) {
            errors.append({GenericError, QStringLiteral("The statement has 0 parameters but %1 values were given.")
                                             .arg(binds.size())});
            return false;
        }
        if (rowsAffected)
            *rowsAffected = changes;
        return true;
    }

    // Reads a query's first statement whole, or (stream given, every column's kind known)
    // stands a stream on its first row.
    bool sqliteFetch(const QString& sql, const QVariantList& binds, FetchedRows& out, const ColumnResolver& resolve,
                     std::unique_ptr<RowStream>* stream)
    {
        const QByteArray text = sql.toUtf8();
        const char* tail = nullptr;
        int rc = SQLITE_OK;
        sqlite3_stmt* st = statements->take(text, &tail, &rc);
        if (rc != SQLITE_OK) {
            sqliteError();
            return false;
        }
        if (!st)
            return true;
        if (!sqlite3_stmt_readonly(st))
            statements->detachStreams();
        if (!sqliteBind(st, binds)) {
            statements->giveBack(text, st);
            return false;
        }
        // Stepped before the columns are read: a statement kept from before a change of the
        // schema is prepared again by its first step, and its columns are then the new ones.
        rc = sqlite3_step(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            sqliteError();
            statements->giveBack(text, st);
            return false;
        }
        const int nc = sqlite3_column_count(st);
        out.columns.resize(nc);
        for (int i = 0; i < nc; ++i) {
            FetchedColumn& c = out.columns[i];
            c.name = QString::fromUtf8(sqlite3_column_name(st, i));
            c.baseTable = QString::fromUtf8(sqlite3_column_table_name(st, i));
            c.baseColumn = QString::fromUtf8(sqlite3_column_origin_name(st, i));
            c.type = dbi::typeFromDeclared(QByteArray(sqlite3_column_decltype(st, i)), &c.definedSize);
        }
        if (resolve)
            resolve(out.columns);
        QVector<FieldType> types;
        types.reserve(nc);
        for (const FetchedColumn& c : std::as_const(out.columns))
            types.append(c.type);
        if (stream && rc == SQLITE_ROW) {
            // A column without a kind takes the kind of its first value that is not Null (its
            // values keep the engine's kinds): a stream knows it when the first row has one.
            QVector<FetchedColumn> settled = out.columns;
            bool known = true;
            for (int i = 0; i < nc && known; ++i)
                if (settled[i].type == FieldType::Empty)
                    switch (sqlite3_column_type(st, i)) {
                    case SQLITE_INTEGER: settled[i].type = FieldType::Integer; break;
                    case SQLITE_FLOAT: settled[i].type = FieldType::Double; break;
                    case SQLITE_TEXT: settled[i].type = FieldType::Text; break;
                    case SQLITE_BLOB: settled[i].type = FieldType::Binary; break;
                    default: known = false; break;
                    }
            if (known) {
                out.columns = std::move(settled);
                *stream = std::make_unique<dbi::SqliteRowStream>(statements.get(), text, st, std::move(types));
                return true;
            }
        }
        auto store = std::make_shared<dbi::SqliteRowStore>(types);
        while (rc == SQLITE_ROW) {
            store->readRow(st);
            rc = sqlite3_step(st);
        }
        if (rc != SQLITE_DONE) {
            sqliteError();
            statements->giveBack(text, st);
            return false;
        }
        statements->giveBack(text, st);
        out.rowCount = store->rows();
        // Columns the engine gave no kind take the kind of their first value.
        for (int i = 0; i < nc; ++i)
            if (out.columns[i].type == FieldType::Empty) {
                const FieldType t = store->firstKind(i);
                out.columns[i].type = t == FieldType::Empty ? FieldType::Text : t;
            }
        out.store = std::move(store);
        return true;
    }

    bool pgFetch(const QString& sql, const QVariantList& binds, FetchedRows& out, const ColumnResolver& resolve,
                 const Connection& owner, std::unique_ptr<RowStream>* stream = nullptr)
    {
        PGresult* r = pgExec(sql, binds);
        if (!r)
            return false;
        const int nc = PQnfields(r);
        const int nr = PQntuples(r);
        out.columns.resize(nc);
        QVector<Oid> oids(nc);
        std::shared_ptr<const dbi::SqlNames> names;
        for (int i = 0; i < nc; ++i) {
            FetchedColumn& c = out.columns[i];
            const QString raw = QString::fromUtf8(PQfname(r, i));
            c.name = owner.canonicalName(raw, sql, names);
            oids[i] = PQftype(r, i);
            c.type = typeOfOid(oids[i]);
            const int mod = PQfmod(r, i);
            if ((oids[i] == OidVarchar || oids[i] == OidBpchar) && mod > 4)
                c.definedSize = mod - 4;
        }
        if (resolve)
            resolve(out.columns);
        QVector<FieldType> types;
        for (const FetchedColumn& c : std::as_const(out.columns))
            types.append(c.type);
        auto store = std::make_shared<PgRowStore>(r, std::move(oids), std::move(types));
        if (stream && nr > 0) {
            *stream = std::make_unique<PgRowStream>(std::move(store), nr);
            return true;
        }
        out.rowCount = nr;
        out.store = std::move(store);
        return true;
    }

    bool qtExec(const QString& sql, const QVariantList& binds, int* rowsAffected, QSqlQuery* keep = nullptr)
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        bool ok;
        if (binds.isEmpty()) {
            ok = q.exec(sql);
        } else {
            ok = q.prepare(sql);
            for (const QVariant& v : binds)
                q.addBindValue(v.metaType().id() == QMetaType::Bool ? QVariant(v.toBool() ? 1 : 0) : v);
            ok = ok && q.exec();
        }
        if (!ok) {
            addQtError(q.lastError());
            return false;
        }
        if (rowsAffected)
            *rowsAffected = q.numRowsAffected();
        if (keep)
            *keep = std::move(q);
        return true;
    }

    bool qtFetch(const QString& sql, const QVariantList& binds, FetchedRows& out, const ColumnResolver& resolve)
    {
        QSqlQuery q(db);
        if (!qtExec(sql, binds, nullptr, &q))
            return false;
        const QSqlRecord rec = q.record();
        const int nc = rec.count();
        out.columns.resize(nc);
        for (int i = 0; i < nc; ++i) {
            const QSqlField f = rec.field(i);
            out.columns[i].name = f.name();
            out.columns[i].baseTable = f.tableName();
            out.columns[i].type = typeOfValue(QVariant(f.metaType()));
            out.columns[i].definedSize = f.length() > 0 ? f.length() : 0;
        }
        if (resolve)
            resolve(out.columns);
        QVector<QVariant> cells;
        while (q.next()) {
            for (int i = 0; i < nc; ++i)
                cells.append(dbi::coerce(q.value(i), out.columns[i].type));
            ++out.rowCount;
        }
        if (q.lastError().isValid()) {
            addQtError(q.lastError());
            return false;
        }
        out.store = std::make_shared<VariantRowStore>(std::move(cells), nc);
        return true;
    }

    void addQtError(const QSqlError& e)
    {
        bool numeric = false;
        const long n = e.nativeErrorCode().toLong(&numeric);
        QString text = e.databaseText().trimmed();
        if (text.isEmpty())
            text = e.driverText().trimmed();
        else if (db.driverName() == QLatin1String("QPSQL"))
            text = serverSentence(text); // the server says it; the driver's "Unable to connect" adds nothing
        else if (!e.driverText().isEmpty() && !text.contains(e.driverText()))
            text = e.driverText().trimmed() + QStringLiteral(": ") + text;
        errors.append({numeric && n != 0 ? n : GenericError, text});
    }

    bool rawExec(const char* sql)
    {
        switch (engine) {
        case Engine::Sqlite: return sqliteExec(QString::fromLatin1(sql), {}, nullptr);
        case Engine::Postgres: {
            PGresult* r = pgExec(QString::fromLatin1(sql), {});
            PQclear(r);
            return r != nullptr;
        }
        case Engine::Odbc: return qtExec(QString::fromLatin1(sql), {}, nullptr);
        case Engine::None: break;
        }
        return false;
    }

    // Opens the Qt connection and gives the engine's own handle (named by its type); null
    // after an error, with the Qt connection dropped.
    void* openDriver(std::initializer_list<const char*> handleTypes)
    {
        if (!db.open()) {
            addQtError(db.lastError());
            dropQt();
            return nullptr;
        }
        const QVariant h = db.driver()->handle();
        for (const char* type : handleTypes)
            if (h.isValid() && qstrcmp(h.typeName(), type) == 0)
                if (void* p = *static_cast<void* const*>(h.constData()))
                    return p;
        errors.append({GenericError, QStringLiteral("The database driver gave no connection handle.")});
        dropQt();
        return nullptr;
    }

    void dropQt()
    {
        if (qtName.isEmpty())
            return;
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(qtName);
        qtName.clear();
    }
};

Connection::Connection() : d(std::make_unique<Impl>()) {}

Connection::~Connection() { close(); }

bool Connection::open(const QString& connectionString, long providerKind, const QString& user,
                      const QString& password)
{
    close();
    clearErrors();
    const ConnectionString cs = ConnectionString::parse(connectionString);
    const QString provider = cs.value(QStringLiteral("Provider")).trimmed().toLower();
    const QString source = cs.value(QStringLiteral("Data Source"));
    d->qtName = QStringLiteral("stocklane_%1").arg(++g_connectionCounter);

    if (provider.contains(QLatin1String("sqlite"))) {
        const QFileInfo fi(source);
        if (source.isEmpty() || !fi.exists() || !fi.isFile()) {
            addError(GenericError, QStringLiteral("Could not find file '%1'.").arg(source));
            d->qtName.clear();
            return false;
        }
        if (!fi.isReadable()) {
            addError(GenericError, QStringLiteral("Cannot open the file '%1': permission denied.").arg(source));
            d->qtName.clear();
            return false;
        }
        // The engine would take an empty or very short file for a new database and could
        // write into it: the file must start with the engine's header.
        {
            QFile file(source);
            const QByteArray head = file.open(QIODevice::ReadOnly) ? file.read(SqliteHeader.size()) : QByteArray();
            if (head.isEmpty() || head != SqliteHeader) {
                if (fi.size() == 0)
                    addError(GenericError, QStringLiteral("%1: the file is empty and not a database.").arg(source));
                else
                    addError(SQLITE_NOTADB, QStringLiteral("%1: file is not a database").arg(source));
                d->qtName.clear();
                return false;
            }
        }
        d->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d->qtName);
        d->db.setDatabaseName(source);
        // "Mode=Read" (ADO's read-only mode) opens the file without writing to it.
        const bool readOnly = cs.value(QStringLiteral("Mode")).trimmed().compare(QLatin1String("Read"), Qt::CaseInsensitive) == 0;
        d->db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000;QSQLITE_OPEN_READONLY")
                                         : QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        d->lite = static_cast<sqlite3*>(d->openDriver({"sqlite3*"}));
        if (!d->lite)
            return false;
        d->engine = Impl::Engine::Sqlite;
        d->statements = std::make_unique<dbi::SqliteStatements>(d->lite);
        InstallSqliteCaseFolding(d->lite);
        // The driver opens anything; a file that is no database fails at its first read.
        if (!d->sqliteExec(QStringLiteral("select count(*) from sqlite_master"), {}, nullptr)) {
            // "file is not a database" says nothing of which file.
            for (DbError& e : d->errors)
                e.description = source + QStringLiteral(": ") + e.description;
            close();
            return false;
        }
        d->kind = cs.contains(QStringLiteral("Database Password")) ? (providerKind == 1 ? 1 : 0) : 5;
    } else if (NamesServerDatabase(connectionString)) {
        const dbi::PgTarget target = dbi::pgTargetOf(connectionString, user, password);
        d->db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), d->qtName);
        d->db.setHostName(target.host);
        d->db.setPort(target.port);
        d->db.setDatabaseName(target.database);
        d->db.setUserName(target.user);
        d->db.setPassword(target.password);
        // A cut network shows no end of the session: the system's keepalives find an idle one
        // gone within minutes, and a statement sent into it fails after half a minute rather than
        // the system's quarter of an hour.
        d->db.setConnectOptions(QStringLiteral("connect_timeout=%1;keepalives=1;keepalives_idle=60;keepalives_interval=10;"
                                               "keepalives_count=3;tcp_user_timeout=30000")
                                    .arg(target.timeoutSeconds));
        d->pg = static_cast<PGconn*>(d->openDriver({"PGconn*", "pg_conn*"}));
        if (!d->pg)
            return false;
        d->engine = Impl::Engine::Postgres;
        // The program's queries are short: JIT compiling a larger one costs more than it saves.
        // A company's rows are read from memory or SSD, where a random page costs little more
        // than the next one: priced at the default 4, the stock sums take a bitmap scan that
        // visits a heap page per line rather than their covering index alone.
        if (!d->rawExec("SET client_encoding TO 'UTF8'; SET jit = off; SET random_page_cost = 1.1")) {
            close();
            return false;
        }
        d->kind = 2;
        d->openedKind = providerKind;
        d->openedUser = user;
        d->openedPassword = password;
    } else if (provider.contains(QLatin1String("odbc")) || provider.contains(QLatin1String("msdasql"))) {
        d->db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), d->qtName);
        if (!d->db.isValid()) {
            addError(ProviderNotFoundError, QStringLiteral("Provider cannot be found. It may not be properly installed."));
            d->dropQt();
            return false;
        }
        const QString catalog = cs.value(QStringLiteral("Initial Catalog"));
        QString name = source;
        if (!source.contains('=')) {
            name = QStringLiteral("DSN=") + source + ';';
            if (!catalog.isEmpty())
                name += QStringLiteral("DATABASE=") + catalog + ';';
        }
        d->db.setDatabaseName(name);
        d->db.setUserName(user.isEmpty() ? cs.value(QStringLiteral("User ID")) : user);
        d->db.setPassword(password.isEmpty() ? cs.value(QStringLiteral("Password")) : password);
        if (!d->db.open()) {
            d->addQtError(d->db.lastError());
            d->dropQt();
            return false;
        }
        d->engine = Impl::Engine::Odbc;
        d->kind = cs.contains(QStringLiteral("User ID")) ? 4 : 3;
    } else {
        addError(ProviderNotFoundError, QStringLiteral("Provider cannot be found. It may not be properly installed."));
        d->qtName.clear();
        return false;
    }
    d->connectionString = connectionString;
    return true;
}

void Connection::close()
{
    // Walks still open read their rows to the end first; the statements go before the
    // database, which refuses to close while one is left.
    if (d->statements)
        d->statements->detachStreams();
    if (d->engine != Impl::Engine::None && d->depth > 0 && !d->lost)
        d->rawExec("ROLLBACK");
    // The desk leaves: its row goes, over a session of its own where the connection's went (a
    // restart); one the server cannot take now lapses.
    d->keeper.reset();
    if (!d->desk.isEmpty() && d->engine == Impl::Engine::Postgres) {
        if (!d->lost && !PgSessionEnded(d->pg))
            LeavePgPresence(d->pg, d->desk);
        else
            LeavePgPresence(d->connectionString, d->openedUser, d->openedPassword, d->desk);
    }
    d->desk.clear();
    d->identity.clear();
    d->replacement = std::make_shared<Replacement>(); // the new session that took over shares the old one
    d->statements.reset();
    d->depth = 0;
    d->rollbackOnly = false;
    d->lost = false;
    d->renew = false;
    d->dropPrepared();
    d->lite = nullptr;
    d->pg = nullptr;
    d->engine = Impl::Engine::None;
    d->kind = -1;
    d->dropQt();
}

bool Connection::isOpen() const { return d->engine != Impl::Engine::None; }
QString Connection::connectionString() const { return d->connectionString; }
int Connection::providerKind() const { return d->kind; }
bool Connection::isPostgres() const { return d->engine == Impl::Engine::Postgres; }
bool Connection::isSqlite() const { return d->engine == Impl::Engine::Sqlite; }
const Dialect& Connection::dialect() const { return Dialect::forKind(d->kind < 0 ? 0 : d->kind); }

bool Connection::checkOpen(bool reading)
{
    d->changing = !reading;
    if (!isOpen()) {
        addError(ClosedConnectionError, QStringLiteral("The connection cannot be used to perform this operation. It "
                                                       "is either closed or invalid in this context."));
        return false;
    }
    return sessionFor(!reading);
}

void Connection::setReopensLostSession(bool on)
{
    d->reopens = on;
    if (on && d->engine == Impl::Engine::Postgres && d->identity.isEmpty() && !d->lost)
        d->identity = databaseIdentity(d->pg);
}

DbError Connection::lastServerRefusal() const { return d->lastRefusal; }

Connection::ReopenRefusal Connection::reopenRefusal() const { return {d->reopenWhy, d->reopenWords}; }

void Connection::keepPresence()
{
    if (d->engine != Impl::Engine::Postgres || !d->reopens || !d->desk.isEmpty() || d->lost || d->depth > 0)
        return;
    d->desk = NewPgDesk();
    nameSession(d->pg, d->desk);
    EnterPgPresence(d->pg, d->desk);
    d->keeper = std::make_unique<PgPresenceKeeper>(d->connectionString, d->openedUser, d->openedPassword, d->desk);
}

QString Connection::presenceDesk() const { return d->desk; }

void Connection::noteReplacementTold(bool passWhenLoopRuns)
{
    const std::shared_ptr<Replacement>& r = d->replacement;
    if (!r->pending || r->told)
        return;
    r->told = true;
    if (passWhenLoopRuns)
        passWhenActionEnds(r, QThread::currentThread()->loopLevel());
}

void Connection::passReplacement()
{
    if (d->replacement->pending && d->replacement->told)
        d->replacement->passed = true;
}

bool Connection::replacementTold() const { return d->replacement->pending && d->replacement->told; }

// An action's start is no change: a session to be replaced is kept until the change itself.
bool Connection::ensureSession() { return sessionFor(false); }

bool Connection::sessionFor(bool writing)
{
    if (d->engine != Impl::Engine::Postgres)
        return true;
    if (d->replacement->pending) {
        if (!d->replacement->passed) {
            d->replacedError();
            return false;
        }
        *d->replacement = Replacement{};
    }
    if (d->depth > 0) {
        // The transaction went with the session: nothing more of it may run on another one.
        if (!d->lost)
            return true;
        d->lostError();
        return false;
    }
    if (!d->lost && PgSessionEnded(d->pg))
        d->lost = true;
    // A session that refused a change as read-only is replaced before the next change, not before
    // the reads in between (a window's), which would take the database's settings too early.
    if (!d->lost && !(writing && d->renew && d->reopens))
        return true;
    if (!d->reopens) {
        d->lostError();
        return false;
    }
    return reopenSession();
}

bool Connection::reopenSession()
{
    // Asked first, by the server's code (its words follow its language): a server that does not
    // answer is waited for once.
    const PgRefusal why = ReadPgRefusal(d->connectionString);
    Connection fresh;
    if (why != PgRefusal::Other || !fresh.open(d->connectionString, d->openedKind, d->openedUser, d->openedPassword)) {
        QStringList words;
        for (const DbError& e : fresh.errors())
            words << e.description;
        d->reopenWhy = why;
        d->reopenWords = words.join('\n');
        addError(why == PgRefusal::NoAnswer ? LostSessionError : RefusedSessionError,
                 NoNewSessionText(why, d->serverText(), d->databaseText(),
                                  dbi::pgTargetOf(d->connectionString, d->openedUser).user, d->reopenWords));
        d->lastRefusal = d->errors.last();
        return false;
    }
    d->reopenWhy = PgRefusal::Other;
    d->reopenWords.clear();
    fresh.d->reopens = d->reopens;
    fresh.d->lastRefusal = d->lastRefusal;
    fresh.d->errors = d->errors;
    fresh.d->replacement = d->replacement;
    // The database under the name may be another one now: a restore replaced it while this
    // session was away.
    const QString identity = databaseIdentity(fresh.d->pg);
    const bool replaced = !d->identity.isEmpty() && !identity.isEmpty() && identity != d->identity;
    fresh.d->identity = identity.isEmpty() ? d->identity : identity;
    fresh.d->desk = d->desk;
    if (!fresh.d->desk.isEmpty()) {
        nameSession(fresh.d->pg, fresh.d->desk);
        EnterPgPresence(fresh.d->pg, fresh.d->desk);
        fresh.d->keeper = d->keeper ? std::move(d->keeper)
                                    : std::make_unique<PgPresenceKeeper>(d->connectionString, d->openedUser,
                                                                         d->openedPassword, fresh.d->desk);
    }
    // The lost session goes with fresh, which leaves the desk's row as it is.
    d->desk.clear();
    std::swap(d, fresh.d);
    if (replaced) {
        *d->replacement = Replacement{true, false, false};
        d->replacedError();
        return false;
    }
    return true;
}

void Connection::endSession()
{
    if (d->engine != Impl::Engine::Postgres || d->lost)
        return;
    // Nothing of the desk's meets the database until its next session: its row stays.
    d->keeper.reset();
    if (d->depth > 0)
        d->rawExec("ROLLBACK");
    d->depth = 0;
    d->rollbackOnly = false;
    d->dropPrepared();
    d->dropQt();
    d->pg = nullptr;
    d->lost = true;
}

bool Connection::execute(const QString& sql, const QVariantList& binds, int* rowsAffected)
{
    clearErrors();
    if (!checkOpen())
        return false;
    switch (d->engine) {
    case Impl::Engine::Sqlite: return d->sqliteExec(sql, binds, rowsAffected);
    case Impl::Engine::Postgres: return d->pgExecCounted(sql, binds, rowsAffected);
    case Impl::Engine::Odbc: return d->qtExec(sql, binds, rowsAffected);
    case Impl::Engine::None: break;
    }
    return false;
}

void Connection::forgetPrepared(const QString& sql)
{
    if (isOpen())
        d->forgetPrepared(sql);
}

bool Connection::executePrepared(const QString& sql, const QVariantList& binds, int* rowsAffected)
{
    clearErrors();
    if (!checkOpen())
        return false;
    switch (d->engine) {
    case Impl::Engine::Sqlite: return d->sqliteExecPrepared(sql, binds, rowsAffected);
    case Impl::Engine::Postgres: return d->pgExecPrepared(sql, binds, rowsAffected);
    case Impl::Engine::Odbc: return d->qtExec(sql, binds, rowsAffected);
    case Impl::Engine::None: break;
    }
    return false;
}

bool Connection::canCopyRows() const { return d->engine == Impl::Engine::Postgres; }

bool Connection::copyRows(const QString& table, const QStringList& columns, const QVariantList& values)
{
    clearErrors();
    if (!checkOpen())
        return false;
    if (!canCopyRows()) {
        addError(GenericError, QStringLiteral("This database takes rows only through INSERT statements."));
        return false;
    }
    return d->pgCopy(table, columns, values);
}

QVariant Connection::insertReturningKey(const QString& insertSql, const QVariantList& binds, const QString& keyColumn)
{
    clearErrors();
    if (!checkOpen())
        return {};
    switch (d->engine) {
    case Impl::Engine::Sqlite:
        if (!d->sqliteExec(insertSql, binds, nullptr))
            return {};
        return QVariant(qlonglong(sqlite3_last_insert_rowid(d->lite)));
    case Impl::Engine::Postgres: {
        FetchedRows rows;
        QString sql = insertSql.trimmed();
        if (sql.endsWith(';'))
            sql.chop(1);
        if (!dbi::identifierSpellings(sql).contains(QStringLiteral("returning")))
            sql += QStringLiteral(" RETURNING ") + keyColumn;
        if (!d->pgFetch(sql, binds, rows, {}, *this))
            return {};
        return rows.rowCount == 0 || rows.columns.isEmpty() ? QVariant() : rows.cell(0, 0);
    }
    case Impl::Engine::Odbc: {
        QSqlQuery q(d->db);
        if (!d->qtExec(insertSql, binds, nullptr, &q))
            return {};
        return q.lastInsertId();
    }
    case Impl::Engine::None: break;
    }
    return {};
}

bool Connection::fetch(const QString& sql, const QVariantList& binds, FetchedRows& out, const ColumnResolver& resolve,
                       std::unique_ptr<RowStream>* stream)
{
    clearErrors();
    out = FetchedRows();
    if (stream)
        stream->reset();
    dbi::resetDateCache();
    if (!checkOpen(true))
        return false;
    bool ok = false;
    switch (d->engine) {
    case Impl::Engine::Sqlite: ok = d->sqliteFetch(sql, binds, out, resolve, stream); break;
    case Impl::Engine::Postgres: ok = d->pgFetch(sql, binds, out, resolve, *this, stream); break;
    case Impl::Engine::Odbc: ok = d->qtFetch(sql, binds, out, resolve); break;
    case Impl::Engine::None: break;
    }
    if (!ok) {
        out = FetchedRows();
        if (stream)
            stream->reset();
    }
    return ok;
}

void Connection::resolveColumnTypes(QVector<FetchedColumn>& columns, const QString& baseTable)
{
    const SchemaInfo* schema = CurrentSchemaInfo();
    if (!schema)
        return;
    for (FetchedColumn& c : columns) {
        const QString table = c.baseTable.isEmpty() ? baseTable : c.baseTable;
        const QString column = c.baseColumn.isEmpty() ? c.name : c.baseColumn;
        std::optional<ColumnInfo> info;
        if (!table.isEmpty())
            info = schema->column(table, column);
        if (!info)
            info = schema->columnByName(c.name);
        if (info) {
            c.type = info->type;
            c.definedSize = info->definedSize;
        }
    }
}

std::unique_ptr<Recordset> Connection::query(const QString& sql, const QVariantList& binds)
{
    auto rs = std::make_unique<Recordset>();
    if (!rs->open(sql, *this, CursorType::Static, LockType::ReadOnly, binds))
        return nullptr;
    return rs;
}

QVariant Connection::scalar(const QString& sql, const QVariantList& binds)
{
    FetchedRows rows;
    const QString base = dbi::baseTableOf(sql);
    if (!fetch(sql, binds, rows, [&](QVector<FetchedColumn>& c) { resolveColumnTypes(c, base); }))
        return {};
    if (rows.rowCount == 0 || rows.columns.isEmpty())
        return {};
    return rows.cell(0, 0);
}

bool Connection::beginTrans(const QString& storing)
{
    clearErrors();
    if (!checkOpen())
        return false;
    if (d->depth == 0) {
        if (!d->rawExec("BEGIN"))
            return false;
        d->rollbackOnly = false;
        d->storing = storing;
    }
    ++d->depth;
    return true;
}

bool Connection::leaveTransactionLevel()
{
    clearErrors();
    // A lost transaction is left level by level like any other: no new session for it.
    if (!isOpen())
        return checkOpen();
    if (d->depth == 0) {
        addError(NoTransactionError, QStringLiteral("No transaction is active."));
        return false;
    }
    --d->depth;
    return true;
}

bool Connection::commitTrans()
{
    if (!leaveTransactionLevel())
        return false;
    if (d->depth > 0)
        return true;
    if (d->lost) {
        // The server rolled it back with the session.
        d->rollbackOnly = false;
        d->lostError(EndedSession::Transaction);
        return false;
    }
    if (d->rollbackOnly) {
        d->rollbackOnly = false;
        d->rawExec("ROLLBACK");
        addError(GenericError, QStringLiteral("The transaction was rolled back: a part of it was cancelled."));
        return false;
    }
    d->committing = true;
    const bool committed = d->rawExec("COMMIT");
    d->committing = false;
    if (!committed) {
        const QList<DbError> failed = d->errors;
        if (!d->lost)
            d->rawExec("ROLLBACK");
        d->errors = failed;
        return false;
    }
    return true;
}

bool Connection::rollbackTrans()
{
    if (!leaveTransactionLevel())
        return false;
    if (d->depth > 0) {
        // An inner rollback cannot undo part of the work: the outermost commit will roll back.
        d->rollbackOnly = true;
        return true;
    }
    d->rollbackOnly = false;
    return d->lost || d->rawExec("ROLLBACK"); // a lost session's server rolled it back
}

int Connection::transactionDepth() const { return d->depth; }
const QList<DbError>& Connection::errors() const { return d->errors; }
void Connection::clearErrors() { d->errors.clear(); }
void Connection::addError(long number, const QString& description) { d->errors.append({number, description}); }
void Connection::addError(const QSqlError& error) { d->addQtError(error); }
QSqlDatabase Connection::database() const { return d->db; }

QVariant Connection::bindValue(const QVariant& v) const
{
    if (!v.isValid() || v.isNull())
        return v;
    switch (v.metaType().id()) {
    case QMetaType::Bool: return QVariant(v.toBool() ? 1 : 0);
    case QMetaType::QDate:
        return isPostgres() ? QVariant(QDateTime(v.toDate(), QTime(0, 0))) : QVariant(v.toDate().toString(Qt::ISODate));
    case QMetaType::QDateTime: return isPostgres() ? v : QVariant(Dialect::sqliteDateText(v.toDateTime()));
    default: return v;
    }
}

QString Connection::canonicalName(const QString& name, const QString& sqlText,
                                   std::shared_ptr<const dbi::SqlNames>& names) const
{
    if (!isPostgres())
        return name;
    if (!names)
        names = std::make_shared<const dbi::SqlNames>(dbi::sqlNames(sqlText));
    const QString folded = name.toLower();
    // An alias keeps the spelling the query gave it, as SQLite reports it.
    const auto alias = names->aliases.constFind(folded);
    if (alias != names->aliases.constEnd())
        return *alias;
    const QString written = names->spellings.value(folded);
    if (const SchemaInfo* schema = CurrentSchemaInfo()) {
        // A column keeps the spelling of the table or view the query reads (a view may spell
        // it otherwise than its table); relations that disagree leave it to the query's text.
        QString spelling;
        bool disagree = false;
        for (const QString& relation : names->relations) {
            const QString s = schema->columnSpelling(relation, name);
            if (s.isEmpty())
                continue;
            if (spelling.isEmpty())
                spelling = s;
            else if (s != spelling)
                disagree = true;
        }
        if (disagree && !written.isEmpty())
            return written;
        if (!spelling.isEmpty())
            return spelling;
        const QString canonical = schema->canonicalName(name);
        if (!canonical.isEmpty())
            return canonical;
    }
    return written.isEmpty() ? name : written;
}

QString Connection::canonicalColumnName(const QString& name, const QString& sqlText) const
{
    std::shared_ptr<const dbi::SqlNames> names;
    return canonicalName(name, sqlText, names);
}

// ---------------------------------------------------------------------------------------------
// Transaction

Transaction::Transaction(Connection& c, const QString& storing) : c_(c) { ok_ = c_.beginTrans(storing); }

Transaction::~Transaction()
{
    if (ok_ && !done_) {
        const QList<DbError> kept = c_.errors(); // the failure that made the caller give up
        c_.rollbackTrans();
        c_.clearErrors();
        for (const DbError& e : kept)
            c_.addError(e.number, e.description);
    }
}

bool Transaction::commit()
{
    if (!ok_ || done_)
        return false;
    done_ = true;
    return c_.commitTrans();
}

bool CreateEmptyDatabaseFile(const QString& path, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = path + QStringLiteral(": ") + why;
        return false;
    };
    {
        // Made owner-only before the engine writes into it.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return fail(f.errorString());
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    sqlite3* db = nullptr;
    const QByteArray p = path.toUtf8();
    int rc = sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // An empty file is only a database once its first page is written.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "CREATE TABLE stocklane_new_(a); DROP TABLE stocklane_new_;", nullptr, nullptr, nullptr);
    const QString why = rc == SQLITE_OK ? QString() : QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        QFile::remove(path);
        return fail(why);
    }
    return true;
}

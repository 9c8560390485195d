/*
 * Builds the SQL text that differs between SQLite and a PostgreSQL server, so that callers ask one
 * object instead of testing the engine themselves. One flag, server_, tells the two shared
 * instances apart, and forKind picks between them. Nothing here talks to a database: the methods
 * return text, and the caller runs it and binds a value for each ? in it. Text columns compare
 * without case on both engines, through citext on the server and NOCASE on SQLite, so the
 * schemaPrelude statements have to run before a table with such a column is created on the server.
 */
#include "dialect.h"

// Kind 2 is the server; every other number falls back to SQLite.
const Dialect& Dialect::forKind(int providerKind) { return providerKind == 2 ? postgres() : sqlite(); }

const Dialect& Dialect::sqlite()
{
    // Made on first use and kept until the program ends, so the reference handed out stays valid.
    static const Dialect d(false);
    return d;
}

const Dialect& Dialect::postgres()
{
    static const Dialect d(true);
    return d;
}

// Returns a reference to one of its own arguments, not a copy: a temporary passed in must live as
// long as the result is used.
const QString& Dialect::engineText(const QString& sqliteText, const QString& postgresText) const
{
    return server_ ? postgresText : sqliteText;
}

QStringList Dialect::schemaPrelude() const
{
    // citext is an extension, not a built-in type; IF NOT EXISTS lets the statement run again on a
    // database that already has it.
    if (server_)
        return {QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext")};
    return {};
}

// Both locks last until the transaction ends, so this belongs inside one. The server's mode
// conflicts with itself and with writers, while plain reads go on. Table and column go in as
// given, without quoting.
QString Dialect::lockTableStatement(const QString& table, const QString& column) const
{
    if (server_)
        return QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(table);
    // A write statement takes SQLite's write lock even when it changes no row; a second
    // saver waits here for the busy timeout instead of failing later at its first write.
    return QStringLiteral("update %1 set %2=%2 where 1=0").arg(table, column);
}

// The server matches a quoted name exactly, so the name is lowered to meet one created without
// quotes: Price is "price" there and "Price" on SQLite, which ignores case in names. A quote
// inside is doubled: a"b becomes "a""b".
QString Dialect::quoteIdentifier(const QString& name) const
{
    QString n = name;
    if (server_)
        n = n.toLower(); // unquoted names are folded there
    return '"' + n.replace('"', QStringLiteral("\"\"")) + '"';
}

// Keeps the case, for a server name that was itself created in quotes with capitals; the lowered
// form would miss it.
QString Dialect::quoteExactIdentifier(const QString& name) const
{
    QString n = name;
    return '"' + n.replace('"', QStringLiteral("\"\"")) + '"';
}

QString Dialect::dateLiteral(const QDate& d) const { return '\'' + d.toString(Qt::ISODate) + '\''; }

QString Dialect::dateTimeLiteral(const QDateTime& dt) const
{
    // The server reads the literal as a timestamp, so midnight may be written out. SQLite keeps
    // dates as text, so the literal must have the very shape that sqliteDateText gives.
    return '\'' + (server_ ? dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : sqliteDateText(dt)) + '\'';
}

QString Dialect::sqliteDateText(const QDateTime& dt)
{
    // Midnight drops the time: 5 March 2024 00:00:00 gives 2024-03-05, while 14:30 gives
    // 2024-03-05 14:30:00. The short form is a prefix of the long one, so text order is still time
    // order. Milliseconds are not looked at.
    const QTime t = dt.time();
    if (t.hour() == 0 && t.minute() == 0 && t.second() == 0)
        return dt.date().toString(Qt::ISODate);
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString Dialect::ifNull(const QString& expr, const QString& replacement) const
{
    return (server_ ? QStringLiteral("coalesce(") : QStringLiteral("ifnull(")) + expr + ',' + replacement + ')';
}

QString Dialect::iif(const QString& cond, const QString& a, const QString& b) const
{
    if (server_)
        return QStringLiteral("CASE WHEN ") + cond + QStringLiteral(" THEN ") + a + QStringLiteral(" ELSE ") + b +
               QStringLiteral(" END");
    return QStringLiteral("iif(") + cond + ',' + a + ',' + b + ')';
}

// The brackets keep the joined text one operand inside a larger expression. A null on either side
// makes the whole null on both engines; wrap the parts in ifNull where that matters.
QString Dialect::concat(const QString& a, const QString& b) const { return '(' + a + QStringLiteral(" || ") + b + ')'; }

QString Dialect::baseTableQuery() const
{
    // The bound name matches without case, and the row returned holds the stored spelling. Views
    // give no row.
    return server_ ? QStringLiteral("select table_name from information_schema.tables where table_schema = "
                                    "current_schema() and table_type = 'BASE TABLE' and lower(table_name) = lower(?)")
                   : QStringLiteral("select name from sqlite_master where type = 'table' and name = ? collate nocase");
}

// Rows of table name and column name. SQLite's are lowered here, the server's come as stored. On
// the server, attnum > 0 leaves out system columns and attisdropped the remains of dropped ones.
QString Dialect::tableColumnsQuery() const
{
    // The server's own catalogue is on every search path; its tables are none of the database's.
    return server_ ? QStringLiteral("select c.relname, a.attname from pg_class c join pg_attribute a on a.attrelid = c.oid "
                                    "join pg_namespace n on n.oid = c.relnamespace where c.relkind in ('r', 'p') and "
                                    "pg_table_is_visible(c.oid) and n.nspname <> 'information_schema' and n.nspname "
                                    "not like 'pg\\_%' and a.attnum > 0 and not a.attisdropped")
                   : QStringLiteral("select lower(m.name), lower(p.name) from sqlite_master m join "
                                    "pragma_table_info(m.name) p where m.type = 'table'");
}

QString Dialect::viewNamesQuery() const
{
    return server_ ? QStringLiteral("select c.relname from pg_class c join pg_namespace n on n.oid = c.relnamespace where "
                                    "c.relkind in ('v', 'm') and pg_table_is_visible(c.oid) and n.nspname <> "
                                    "'information_schema' and n.nspname not like 'pg\\_%'")
                   : QStringLiteral("select lower(name) from sqlite_master where type = 'view'");
}

// Starts with a space, so it can be appended straight to a statement.
QString Dialect::rowLimit(qint64 rows) const { return QStringLiteral(" limit ") + QString::number(rows); }

QString Dialect::textEquals(const QString& column) const
{
    // citext against an untyped value compares without case; a plain text column is cast.
    return server_ ? '(' + column + QStringLiteral(")::citext = ?") : column + QStringLiteral(" = ? COLLATE NOCASE");
}

// SQLite has no escape character for LIKE unless one is named. It must be the backslash that
// likeContainsPattern writes.
QString Dialect::likeCondition(const QString& column, const QString& pattern) const
{
    return column + QStringLiteral(" LIKE ") + pattern + QStringLiteral(" ESCAPE '\\'");
}

// Wildcards in the text are made literal: 50%_a becomes %50\%\_a%. Empty text gives %%, which
// matches every text that is not null. Quotes are left alone, so bind the result.
QString Dialect::likeContainsPattern(const QString& text)
{
    QString out;
    out.reserve(text.size() + 4);
    out += QLatin1Char('%');
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    out += QLatin1Char('%');
    return out;
}

// BY DEFAULT lets an insert bring its own key, which leaves the server's counter behind;
// keyCounterCatchUpQuery mends that. AUTOINCREMENT makes SQLite record its highest key in
// sqlite_sequence, which firstFreeKeyQuery reads.
QString Dialect::keyColumnType() const
{
    return server_ ? QStringLiteral("integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                   : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
}

// citext takes no length, so size counts only in SQLite's declaration, and SQLite does not enforce
// it.
QString Dialect::textType(int size) const
{
    return server_ ? QStringLiteral("citext") : QStringLiteral("VARCHAR(%1) COLLATE NOCASE").arg(size);
}

QString Dialect::memoType() const { return server_ ? QStringLiteral("citext") : QStringLiteral("TEXT COLLATE NOCASE"); }
QString Dialect::doubleType() const { return server_ ? QStringLiteral("double precision") : QStringLiteral("REAL"); }
QString Dialect::integerType() const { return server_ ? QStringLiteral("integer") : QStringLiteral("INTEGER"); }

QString Dialect::yesNoType() const
{
    return server_ ? QStringLiteral("smallint NOT NULL DEFAULT 0") : QStringLiteral("INTEGER NOT NULL DEFAULT 0");
}

QString Dialect::dateType() const { return server_ ? QStringLiteral("timestamp(0)") : QStringLiteral("TEXT"); }
QString Dialect::binaryType() const { return server_ ? QStringLiteral("bytea") : QStringLiteral("BLOB"); }

QString Dialect::caseInsensitiveText(const QString& expr) const
{
    return '(' + expr + (server_ ? QStringLiteral(")::citext") : QStringLiteral(") COLLATE NOCASE"));
}

namespace {
// A name as a text literal, for the catalogue functions that take names as text.
QString nameLiteral(const QString& name)
{
    // pg_get_serial_sequence takes the column name literally, without folding, so it is lowered
    // here just as quoteIdentifier lowers it.
    QString n = name.toLower();
    return '\'' + n.replace('\'', QStringLiteral("''")) + '\'';
}
} // namespace

QString Dialect::firstFreeKeyQuery(const QString& table, const QString& keyColumn) const
{
    const QString t = quoteIdentifier(table), k = quoteIdentifier(keyColumn);
    // nextval uses up a number at each call. With a highest key of 40 and a counter at 12 it gives
    // 13, and greatest picks 41; an empty table counts as 0.
    if (server_)
        return QStringLiteral("select greatest(coalesce((select max(%1) from %2),0)+1, "
                              "nextval(pg_get_serial_sequence(%3,%4)))")
            .arg(k, t, nameLiteral(table), nameLiteral(keyColumn));
    // The recorded counter keeps keys of deleted rows from coming back: highest key 40 and seq 45
    // give 46. Without rows or a record the answer is 1.
    return QStringLiteral("select max(ifnull((select max(%1) from %2),0), "
                          "ifnull((select seq from sqlite_sequence where name=%3 collate nocase),0))+1")
        .arg(k, t, nameLiteral(table));
}

QString Dialect::keyCounterCatchUpQuery(const QString& table, const QString& keyColumn) const
{
    // SQLite raises its own counter when a larger key is inserted, so there is nothing to run:
    // callers must expect empty text.
    if (!server_)
        return QString();
    // After this the next key is the highest one plus 1. In an empty table max is null, and setval
    // then leaves the counter as it was.
    return QStringLiteral("select setval(pg_get_serial_sequence(%1,%2), (select max(%3) from %4))")
        .arg(nameLiteral(table), nameLiteral(keyColumn), quoteIdentifier(keyColumn), quoteIdentifier(table));
}

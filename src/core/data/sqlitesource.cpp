/*
 * Lists the tables of an SQLite file, reports their declared columns and hands their rows to a
 * callback, over one Connection that the object either owns or borrows. A row read first asks
 * columns() for the declared kinds, then selects the wanted columns, fetches the whole result into
 * memory and checks each value against its column's kind. A value that does not fit stops the
 * read, so the callback may already have received earlier rows when false comes back. Errors of a
 * failed fetch are copied into the object's own list, which columns() clears at its start.
 */
#include "sqlitesource.h"

#include "connectionstring.h"
#include "dbinternal.h"
#include "dialect.h"
#include "recordset.h"

namespace {

// The engine keeps any value in any column: a value is made to its column's kind, or refused.
QVariant conform(const QVariant& v, FieldType t, bool* ok)
{
    *ok = true;
    // A missing value still gets the column's kind, so the callback can tell a Null number from a
    // Null text.
    if (!v.isValid() || v.isNull())
        return dbi::nullOf(t);
    const int id = v.metaType().id();
    switch (t) {
    case FieldType::Text:
    case FieldType::Empty:
        if (id == QMetaType::QByteArray) {
            *ok = false;
            return v;
        }
        {
            // 17 significant digits are enough to read the same double back; 0.1 becomes
            // "0.10000000000000001".
            const QString s = id == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17) : v.toString();
            return s.isEmpty() ? dbi::nullOf(FieldType::Text) : QVariant(s);
        }
    // Nothing is converted here: the value must already be of the column's kind, so a LongLong
    // under a Double column is refused.
    case FieldType::Integer: *ok = id == QMetaType::LongLong; break;
    case FieldType::Double: *ok = id == QMetaType::Double; break;
    case FieldType::Boolean: *ok = id == QMetaType::Bool; break;
    case FieldType::Date: *ok = id == QMetaType::QDateTime; break;
    case FieldType::Binary: *ok = id == QMetaType::QByteArray; break;
    }
    // Runs after the kind check, so '' in an Integer column becomes Null while 'abc' stays
    // refused.
    if (!*ok && id == QMetaType::QString && v.toString().isEmpty()) {
        *ok = true; // an empty text counts as Null in every kind
        return dbi::nullOf(t);
    }
    return v;
}

} // namespace

std::unique_ptr<SqliteSourceDatabase> SqliteSourceDatabase::open(const QString& path, QList<DbError>* errors)
{
    auto c = std::make_unique<Connection>();
    if (!c->open(ConnectionStringFor(5, path, {}, {}, {}, {}), 5)) {
        if (errors)
            *errors += c->errors();
        return nullptr;
    }
    // The constructor taking ownership is private, which std::make_unique could not reach.
    return std::unique_ptr<SqliteSourceDatabase>(new SqliteSourceDatabase(std::move(c)));
}

SqliteSourceDatabase::SqliteSourceDatabase(Connection& connection) : conn_(connection) {}

// conn_ is bound through owned_, so owned_ must stay declared before conn_ in the class: members
// are initialised in declaration order.
SqliteSourceDatabase::SqliteSourceDatabase(std::unique_ptr<Connection> owned)
    : owned_(std::move(owned)), conn_(*owned_)
{
}

SqliteSourceDatabase::~SqliteSourceDatabase() = default;

QString SqliteSourceDatabase::fileName() const { return conn_.database().databaseName(); }

QStringList SqliteSourceDatabase::tableNames() const
{
    QStringList names;
    // In LIKE a bare underscore matches any one character; without the escape a user's table named
    // "sqlite2old" would be hidden along with the engine's own.
    std::unique_ptr<Recordset> rs = conn_.query(QStringLiteral(
        "select name from sqlite_master where type = 'table' and name not like 'sqlite\\_%' escape '\\' order by rowid"));
    for (; rs && !rs->eof(); rs->moveNext())
        names.append(rs->value(0).toString());
    return names;
}

QString SqliteSourceDatabase::tableSpelling(const QString& table)
{
    for (const QString& name : tableNames())
        if (name.compare(table, Qt::CaseInsensitive) == 0)
            return name;
    addError(QStringLiteral("The source has no table '%1'.").arg(table));
    return {};
}

std::optional<QVector<SourceColumn>> SqliteSourceDatabase::columns(const QString& table)
{
    clearErrors();
    const QString name = tableSpelling(table);
    if (name.isEmpty())
        return std::nullopt;
    // "limit 0" brings the column descriptions without reading a row.
    FetchedRows none;
    // Declared kinds only: the program's own schema information says nothing about a source.
    if (!conn_.fetch(QStringLiteral("select * from %1 limit 0").arg(conn_.dialect().quoteIdentifier(name)), {}, none, {})) {
        addErrors(conn_.errors());
        return std::nullopt;
    }
    QVector<SourceColumn> out;
    // A column with no declared kind is treated as text, and a size is passed on for text columns
    // alone.
    for (const FetchedColumn& c : std::as_const(none.columns))
        out.append({c.name, c.type == FieldType::Empty ? FieldType::Text : c.type,
                    c.type == FieldType::Text || c.type == FieldType::Empty ? c.definedSize : 0});
    return out;
}

bool SqliteSourceDatabase::readRows(const QString& table, const QStringList& wanted, const RowFn& fn)
{
    const std::optional<QVector<SourceColumn>> all = columns(table);
    if (!all)
        return false;
    const QString name = tableSpelling(table);
    QVector<SourceColumn> picked;
    QStringList select;
    // picked and select grow together in the order asked for, so cell c of a row belongs to
    // picked[c]. The first unknown name ends the read before any row is fetched.
    for (const QString& w : wanted) {
        const auto it = std::find_if(all->begin(), all->end(),
                                     [&](const SourceColumn& c) { return c.name.compare(w, Qt::CaseInsensitive) == 0; });
        if (it == all->end()) {
            addError(QStringLiteral("Table '%1' of the source has no column '%2'.").arg(name, w));
            return false;
        }
        picked.append(*it);
        select.append(conn_.dialect().quoteIdentifier(it->name));
    }
    if (picked.isEmpty()) {
        addError(QStringLiteral("No column of table '%1' was asked for.").arg(name));
        return false;
    }
    FetchedRows rows;
    const QString sql = QStringLiteral("select %1 from %2").arg(select.join(','), conn_.dialect().quoteIdentifier(name));
    // Settles the kinds before the fetch converts the rows, so that they are the same kinds
    // conform() checks afterwards.
    const auto resolve = [&](QVector<FetchedColumn>& cs) {
        for (int i = 0; i < cs.size() && i < picked.size(); ++i)
            cs[i].type = picked[i].type;
    };
    if (!conn_.fetch(sql, {}, rows, resolve)) {
        addErrors(conn_.errors());
        return false;
    }
    QVariantList values;
    values.reserve(picked.size());
    for (int r = 0; r < rows.rowCount; ++r) {
        values.clear();
        for (int c = 0; c < picked.size(); ++c) {
            const QVariant raw = rows.cell(r, c);
            bool ok = false;
            values.append(conform(raw, picked[c].type, &ok));
            if (!ok) {
                addError(QStringLiteral("Column '%1' of table '%2' holds '%3', which is no %4.")
                             .arg(picked[c].name, name, raw.toString().left(40), SourceKindName(picked[c].type)));
                return false;
            }
        }
        // A callback that returns false ends the read early; no error is added for it here.
        if (!fn(values))
            return false;
    }
    return true;
}

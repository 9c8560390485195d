/*
 * Keeps the rows of a query, moves a cursor over them, filters and sorts them, and writes edits
 * back to one table by its key. A forward-only, read-only query without filter or sort is walked
 * as a stream, and settle() turns it into a snapshot when a call needs more than the next row. In
 * a snapshot the rows as read stay untouched, changes go to an overlay, and `order` lists the row
 * numbers shown, with `pos` as the cursor. Moving off a row first writes its open edit through
 * update(), then drops a deleted current row. Under BatchOptimistic, changes wait until
 * updateBatch() writes them in one transaction.
 */
#include "recordset.h"

#include "dbinternal.h"
#include "dialect.h"
#include "recordcriteria.h"
#include "core/base/apperror.h"

#include <QBitArray>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const char* const NotUpdatable = "Current Recordset does not support updating. This may be a limitation of the provider, "
                                 "or of the selected locktype.";
const char* const NoCurrentRecord = "Either BOF or EOF is True, or the current record has been deleted. Requested "
                                    "operation requires a current record.";
const char* const NoSuchItem = "Item cannot be found in the collection corresponding to the requested name or ordinal.";
constexpr long GenericError = -2147467259;

struct SortKey {
    int field;
    bool descending;
};

} // namespace

// ---------------------------------------------------------------------------------------------

struct Recordset::Impl {
    // Clean rows have no change recorded as pending; Modified, Added and Deleted rows are what
    // updateBatch() looks for. A Gone row is never shown again but keeps its slot, because row
    // numbers index `state` and `overlayOf` and also serve as bookmarks.
    enum RowState : char { Clean, Modified, Added, Deleted, Gone };

    Connection* conn = nullptr;
    QString source;
    QString sql;
    QVariantList binds;
    CursorType cursor = CursorType::Static;
    LockType lock = LockType::ReadOnly;
    bool open = false;
    // updateTable and updateKey are the caller's choice and take precedence; baseTable is derived
    // from the SQL in open().
    QString updateTable, updateKey, baseTable;

    QVector<FieldInfo> fields;
    QVector<FetchedColumn> columns;
    int nc = 0;
    // Forward-only read-only: the rows as the engine gives them, none kept once passed. A call
    // that needs more than the next row turns it into a snapshot (settle()).
    std::unique_ptr<RowStream> stream;
    int passed = 0; // rows the stream has moved past
    std::shared_ptr<const RowStore> base; // the rows as read
    int baseRows = 0;
    // Per row: its values in `overlay` once assigned or added, else -1; empty until the first
    // change, so a snapshot that is only read costs nothing per row here.
    QVector<int> overlayOf;
    QVector<QVector<QVariant>> overlay;
    QVector<char> state;           // per row
    QHash<int, QVector<QVariant>> originals; // values as last written, for rows with changes
    QHash<int, QBitArray> changed;           // columns changed since last written

    QVector<int> order; // rows shown, in order
    int pos = 0;        // index in order; -1 BOF, order.size() EOF
    // The current row has been deleted but still occupies order[pos] until the cursor moves, so
    // recordCount() subtracts it and setValue() refuses it.
    bool currentDeleted = false;

    EditMode edit = EditMode::None;
    // A row number, not a position in `order`.
    int editRow = -1;
    int posBeforeAdd = 0;
    // The row as it was when the open edit began, whereas `originals` goes back to the last write.
    // In a batch, take a value of 1 changed to 2 and updated, then changed to 3: cancelUpdate()
    // returns to 2, cancelBatch() to 1.
    QVector<QVariant> editBackup;
    QBitArray editChangedBackup;

    QString filterText;
    std::optional<CriteriaNode> filter;
    QString sortText;
    std::vector<SortKey> sort;

    // A snapshot of rows just read becomes the Recordset's rows, nothing changed or filtered yet.
    void takeRows(std::shared_ptr<const RowStore> store, int rows)
    {
        base = std::move(store);
        baseRows = rows;
        overlayOf.clear();
        overlay.clear();
        state = QVector<char>(rows, Clean);
        originals.clear();
        changed.clear();
        edit = EditMode::None;
        editRow = -1;
    }

    void takeColumns(QVector<FetchedColumn> fetched)
    {
        columns = std::move(fetched);
        nc = int(columns.size());
        fields.resize(nc);
        for (int i = 0; i < nc; ++i) {
            const FetchedColumn& c = columns[i];
            // A column without a known type is treated as text.
            fields[i] = {c.name, c.type == FieldType::Empty ? FieldType::Text : c.type, c.definedSize};
        }
    }

    // With toStream null the rows are read in full. A request for a stream may still be answered
    // with a row store, so requery() tests the stream it received, not what it asked for.
    bool fetch(FetchedRows& rows, std::unique_ptr<RowStream>* toStream)
    {
        const QString typeTable = updateTable.isEmpty() ? baseTable : updateTable;
        return conn->fetch(sql, binds, rows,
                           [&](QVector<FetchedColumn>& c) { Connection::resolveColumnTypes(c, typeTable); }, toStream);
    }

    bool hasCurrent() const { return pos >= 0 && pos < order.size(); }
    int currentRow() const { return hasCurrent() ? order[pos] : -1; }
    int overlayIndex(int row) const { return overlayOf.isEmpty() ? -1 : overlayOf[row]; }
    QVariant cell(int row, int col) const
    {
        const int o = overlayIndex(row);
        return o >= 0 ? overlay[o][col] : base->value(row, col);
    }
    QVector<QVariant> rowValues(int row) const
    {
        const int o = overlayIndex(row);
        if (o >= 0)
            return overlay[o];
        QVector<QVariant> v(nc);
        for (int i = 0; i < nc; ++i)
            v[i] = base->value(row, i);
        return v;
    }
    // The first change to a row copies the whole row into the overlay, since `base` is shared and
    // const. With three rows, a first change to row 1 makes overlayOf {-1, 0, -1}; later changes
    // to that row reuse entry 0.
    void setCell(int row, int col, const QVariant& v)
    {
        if (overlayOf.isEmpty())
            overlayOf = QVector<int>(state.size(), -1);
        if (overlayOf[row] < 0) {
            // The values must be read before overlayOf[row] is set; otherwise rowValues() would
            // look in an overlay entry that does not exist yet.
            QVector<QVariant> values = rowValues(row);
            overlayOf[row] = int(overlay.size());
            overlay.append(std::move(values));
        }
        overlay[overlayOf[row]][col] = v;
    }
    void setRow(int row, const QVector<QVariant>& values)
    {
        for (int i = 0; i < nc; ++i)
            setCell(row, i, values[i]);
    }

    int fieldIndex(const QString& name) const
    {
        for (int i = 0; i < nc; ++i)
            if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    bool rowPasses(int row) const
    {
        if (!filter)
            return true;
        return evaluate(*filter, row);
    }

    bool evaluate(const CriteriaNode& n, int row) const
    {
        switch (n.kind) {
        // The leaf reads through cell(), so changes not yet written count in filters and searches.
        case CriteriaNode::Leaf: return CriterionMatches(n.leaf, cell(row, n.leaf.field));
        case CriteriaNode::And:
            for (const auto& c : n.children)
                if (!evaluate(c, row))
                    return false;
            return true;
        case CriteriaNode::Or:
            for (const auto& c : n.children)
                if (evaluate(c, row))
                    return true;
            return false;
        }
        return false;
    }

    // Works out again which rows are shown and in what order. It leaves `pos` alone, and a
    // position from before the call may mean another row afterwards, so each caller sets it.
    void rebuildOrder()
    {
        const int rows = int(state.size());
        // Read through a const view: the non-const operator[] looks at sharing at every row.
        const char* rowState = std::as_const(state).constData();
        // Sized for all rows first and cut to the number shown afterwards, so the loop can write
        // through a plain pointer.
        order.resize(rows);
        int* out = order.data();
        int shown = 0;
        for (int r = 0; r < rows; ++r)
            if (rowState[r] != Deleted && rowState[r] != Gone && rowPasses(r))
                out[shown++] = r;
        order.resize(shown);
        if (!sort.empty()) {
            // values are made once per row, not at every comparison
            QHash<int, QVector<QVariant>> keys;
            keys.reserve(order.size());
            for (int r : std::as_const(order)) {
                QVector<QVariant> k;
                k.reserve(int(sort.size()));
                for (const SortKey& s : sort)
                    k.append(cell(r, s.field));
                keys.insert(r, k);
            }
            // The sort is stable, so rows with equal keys stay in the order in which they were
            // read or added.
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                const QVector<QVariant>& ka = keys[a];
                const QVector<QVariant>& kb = keys[b];
                for (size_t n = 0; n < sort.size(); ++n) {
                    const QVariant& x = ka[int(n)];
                    const QVariant& y = kb[int(n)];
                    const bool nx = !x.isValid() || x.isNull(), ny = !y.isValid() || y.isNull();
                    // Null sorts before any value and equals another Null; the negation below puts
                    // Nulls last for a descending key.
                    int c = nx && ny ? 0 : (nx ? -1 : (ny ? 1 : CompareValues(x, y)));
                    if (sort[n].descending)
                        c = -c;
                    if (c != 0)
                        return c < 0;
                }
                return false;
            });
        }
        currentDeleted = false;
    }

    // The deleted current row leaves the order when the cursor moves; the next row then
    // stands at its index.
    bool dropDeletedCurrent()
    {
        if (!currentDeleted)
            return false;
        currentDeleted = false;
        // With rows A, B, C and B deleted at index 1, removing it leaves C at index 1. The
        // callers' steps and offsets depend on this.
        if (hasCurrent())
            order.remove(pos);
        return true;
    }

    QString table() const { return updateTable.isEmpty() ? baseTable : updateTable; }

    QString quoted(const QString& name) const
    {
        return (conn ? conn->dialect() : Dialect::sqlite()).quoteIdentifier(name);
    }

    // The key set by the caller comes first, then the one the schema gives for the table, and
    // finally the first field of the query.
    QString keyColumn() const
    {
        if (!updateKey.isEmpty())
            return updateKey;
        if (const SchemaInfo* schema = CurrentSchemaInfo()) {
            const QString k = schema->keyColumn(table());
            if (!k.isEmpty())
                return k;
        }
        return nc ? writeName(0) : QString();
    }

    // An aliased field is written under its real column: for "SELECT id AS k", where the base
    // column is known to be id, this gives id and not k.
    QString writeName(int i) const { return columns[i].baseColumn.isEmpty() ? fields[i].name : columns[i].baseColumn; }

    // Whether a field belongs to the table edits go to (SQLite tells each column's table).
    bool writable(int i) const
    {
        // Off SQLite the column's table is not consulted and each field counts as writable. On
        // SQLite, a field that a join brings in from another table does not.
        if (!conn || !conn->isSqlite())
            return true;
        return columns[i].baseTable.compare(table(), Qt::CaseInsensitive) == 0;
    }

    int keyIndex(const QString& key) const
    {
        // The key is looked for by its real column in the write table first, because a join may
        // bring in a column of the same name from another table. The displayed name is only the
        // fallback.
        for (int i = 0; i < nc; ++i)
            if (writeName(i).compare(key, Qt::CaseInsensitive) == 0 && writable(i))
                return i;
        return fieldIndex(key);
    }

    // Writes one row's pending change to the database.
    bool writeRow(int row)
    {
        // The row's state chooses between INSERT, UPDATE and DELETE, and is not changed here.
        // Callers use markWritten() after success, which lets updateBatch() wait for the commit.
        const QString t = table();
        if (t.isEmpty()) {
            conn->clearErrors();
            conn->addError(GenericError, QStringLiteral("Insufficient key column information for updating or refreshing."));
            return false;
        }
        const QString key = keyColumn();
        const int ki = keyIndex(key);
        if (ki < 0) {
            conn->clearErrors();
            conn->addError(GenericError, QStringLiteral("Insufficient key column information for updating or refreshing."));
            return false;
        }
        // A row without an entry gets a full-length array of zeros, so testBit() stays in range.
        const QBitArray bits = changed.value(row, QBitArray(nc));
        auto bindOf = [](const QVariant& v) { return v.isValid() ? v : QVariant(); };
        // A DELETE uses only the key, so changed fields do not matter to it.
        if (state[row] != Deleted)
            for (int i = 0; i < nc; ++i)
                if (bits.testBit(i) && !writable(i)) {
                    // a value that cannot be stored is refused, not dropped
                    conn->clearErrors();
                    conn->addError(GenericError, QStringLiteral("Insufficient base table information for updating or "
                                                                "refreshing: field '%1' is not a column of %2.")
                                                     .arg(fields[i].name, t));
                    return false;
                }
        if (state[row] == Added) {
            QStringList cols, marks;
            QVariantList values;
            for (int i = 0; i < nc; ++i) {
                // Only assigned fields are named, which leaves the others to the database's
                // defaults. A key that is unset or Null is left out as well, so the database can
                // supply it.
                if (!bits.testBit(i) || (i == ki && (!cell(row, i).isValid() || cell(row, i).isNull())))
                    continue;
                cols << quoted(writeName(i));
                marks << QStringLiteral("?");
                values << bindOf(cell(row, i));
            }
            const QString sql = cols.isEmpty()
                                    ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(t))
                                    : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(quoted(t), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            const QVariant newKey = conn->insertReturningKey(sql, values, quoted(key));
            if (!newKey.isValid())
                return false;
            // The row takes the key the database returned, so a later UPDATE or DELETE can address
            // it.
            setCell(row, ki, dbi::coerce(newKey, fields[ki].type));
            refreshUnset(row, t, key, newKey);
            return true;
        }
        const QVector<QVariant> orig = originals.value(row);
        // The WHERE clause needs the key as the database still has it. If the key was changed from
        // 5 to 7, the statement sets 7 where the key is 5.
        const QVariant keyValue = orig.isEmpty() ? cell(row, ki) : orig[ki];
        if (state[row] == Deleted) {
            return conn->execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quoted(t), quoted(key)), {keyValue});
        }
        QStringList sets;
        QVariantList values;
        for (int i = 0; i < nc; ++i)
            if (bits.testBit(i)) {
                sets << quoted(writeName(i)) + QStringLiteral(" = ?");
                values << bindOf(cell(row, i));
            }
        // With no changed column there is nothing to send, and the write counts as done.
        if (sets.isEmpty())
            return true;
        // The key goes last because its placeholder follows those of the SET list.
        values << keyValue;
        return conn->execute(
            QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(quoted(t), sets.join(QStringLiteral(", ")), quoted(key)),
            values);
    }

    // Fields the new row did not set take what the database stored (defaults).
    void refreshUnset(int row, const QString& t, const QString& key, const QVariant& keyValue)
    {
        bool any = false;
        // A field counts as unset while its value is invalid. Without such a field the extra query
        // is skipped.
        for (int i = 0; i < nc; ++i)
            any = any || (!cell(row, i).isValid() && writable(i));
        if (!any)
            return;
        FetchedRows fresh;
        const QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(quoted(t), quoted(key));
        if (!conn->fetch(sql, {keyValue}, fresh, [&](QVector<FetchedColumn>& c) { Connection::resolveColumnTypes(c, t); }) ||
            fresh.rowCount == 0) {
            // The INSERT has already succeeded, so failing to read the row back does not fail the
            // write, and the errors of the read are cleared.
            conn->clearErrors();
            return;
        }
        for (int i = 0; i < nc; ++i) {
            if (cell(row, i).isValid() || !writable(i))
                continue;
            // Columns are matched by name because SELECT * need not give them in the order of the
            // Recordset's own query.
            for (int j = 0; j < fresh.columns.size(); ++j)
                if (fresh.columns[j].name.compare(writeName(i), Qt::CaseInsensitive) == 0) {
                    setCell(row, i, dbi::coerce(fresh.cell(0, j), fields[i].type));
                    break;
                }
        }
    }

    // Dropping the originals and changed bits makes the current values the new baseline: the next
    // setValue() records them afresh. A deleted row becomes Gone and is no longer pending.
    void markWritten(int row)
    {
        originals.remove(row);
        changed.remove(row);
        if (state[row] == Deleted)
            state[row] = Gone;
        else if (state[row] != Gone)
            state[row] = Clean;
    }

    void restoreEditBackup()
    {
        setRow(editRow, editBackup);
        // An empty backup means the row had no changed columns before this edit, so its entry goes
        // away instead of being set.
        if (editChangedBackup.isEmpty())
            changed.remove(editRow);
        else
            changed[editRow] = editChangedBackup;
    }
};

Recordset::Recordset() : d(std::make_unique<Impl>()) {}
Recordset::~Recordset() = default;

bool Recordset::open(const QString& sql, Connection& conn, CursorType cursor, LockType lock, const QVariantList& binds)
{
    // close() replaces the whole Impl, so the table and key set through setUpdateTable() are
    // carried across it. This allows them to be set before open().
    const QString keepTable = d->updateTable, keepKey = d->updateKey;
    close();
    d->updateTable = keepTable;
    d->updateKey = keepKey;
    d->conn = &conn;
    d->source = sql;
    d->sql = dbi::expandTableSource(sql);
    d->binds = binds;
    d->cursor = cursor;
    d->lock = lock;
    d->baseTable = dbi::baseTableOf(d->sql);
    return requery();
}

QString Recordset::writeTable() const { return d->table(); }

QString Recordset::writeKeyColumn() const { return d->keyColumn(); }

void Recordset::setUpdateTable(const QString& table, const QString& keyColumn)
{
    d->updateTable = table;
    d->updateKey = keyColumn;
}

// Runs the query again and stands on the first row. Nothing is replaced until the fetch has
// succeeded; after that, changes not yet written are dropped, while filter and sort are kept where
// they still apply.
bool Recordset::requery()
{
    if (!d->conn)
        return false;
    FetchedRows rows;
    std::unique_ptr<RowStream> stream;
    // Filtering and sorting need all the rows at once, so either one rules out a stream.
    const bool forward = d->cursor == CursorType::ForwardOnly && d->lock == LockType::ReadOnly && !d->filter &&
                         d->sort.empty();
    if (!d->fetch(rows, forward ? &stream : nullptr))
        return false;
    d->takeColumns(std::move(rows.columns));
    d->stream = std::move(stream);
    d->passed = 0;
    d->open = true;
    if (d->stream) {
        // While a stream is active the snapshot side is empty, and readers must ask the stream
        // first.
        d->takeRows(nullptr, 0);
        d->order.clear();
        d->pos = 0;
        return true;
    }
    d->takeRows(std::move(rows.store), rows.rowCount);
    // Criteria name fields by name; a field that went away drops them.
    if (d->filter) {
        try {
            // The parsed filter holds field indexes, and the columns may have moved since it was
            // parsed, so it is built again from its text. The sort below is treated the same way.
            setFilterParsed(d->filterText);
        } catch (const AppError&) {
            d->filter.reset();
            d->filterText.clear();
        }
    }
    if (!d->sort.empty()) {
        try {
            setSortParsed(d->sortText);
        } catch (const AppError&) {
            d->sort.clear();
            d->sortText.clear();
        }
    }
    d->rebuildOrder();
    d->pos = 0;
    return true;
}

// Makes the Recordset a snapshot, keeping the cursor's position as far as the rows allow. False
// means the read failed and the Recordset has been closed, with the error left on the connection.
bool Recordset::settle()
{
    if (!d->stream)
        return true;
    // While no row has been passed, the stream can still hand over the complete result, so no
    // second query is needed.
    if (d->passed == 0) {
        int rows = 0;
        std::shared_ptr<const RowStore> store = d->stream->rest(&rows);
        if (!store) {
            failStream();
            return false;
        }
        d->stream.reset();
        d->takeRows(std::move(store), rows);
        d->rebuildOrder();
        d->pos = 0;
        return true;
    }
    // The rows passed are gone: the query is read again, standing where the walk stood.
    const int at = d->passed;
    d->stream.reset();
    d->passed = 0;
    FetchedRows rows;
    if (!d->fetch(rows, nullptr)) {
        close(); // the errors stay on the connection
        return false;
    }
    d->takeColumns(std::move(rows.columns));
    d->takeRows(std::move(rows.store), rows.rowCount);
    d->rebuildOrder();
    // The second read may return fewer rows. If 5 rows were passed and only 3 come back, the
    // cursor stands at index 3, which is EOF.
    d->pos = std::min(at, int(d->order.size()));
    return true;
}

void Recordset::failStream()
{
    Connection* conn = d->conn;
    // The number and text are copied first because close() destroys the stream that holds them.
    const long number = d->stream->errorNumber();
    const QString text = d->stream->errorText();
    close();
    if (conn) {
        conn->clearErrors();
        conn->addError(number, text);
    }
}

// Forgets everything at once: rows, pending changes, filter, sort, connection, and the table and
// key for updates.
void Recordset::close() { d = std::make_unique<Impl>(); }

bool Recordset::isOpen() const { return d->open; }
QString Recordset::source() const { return d->source; }
Connection* Recordset::activeConnection() const { return d->conn; }

int Recordset::fieldCount() const { return d->nc; }
FieldInfo Recordset::field(int index) const { return index >= 0 && index < d->nc ? d->fields[index] : FieldInfo(); }
int Recordset::fieldIndex(const QString& name) const { return d->fieldIndex(name); }

QVariant Recordset::value(int index) const
{
    if (d->stream)
        return d->stream->value(index);
    if (index < 0 || index >= d->nc || !d->hasCurrent())
        return {};
    return d->cell(d->order.at(d->pos), index);
}

QVariant Recordset::value(const QString& name) const
{
    const int i = d->fieldIndex(name);
    if (i < 0)
        throw AppError(3265, QString::fromLatin1(NoSuchItem));
    return value(i);
}

void Recordset::setValue(int index, const QVariant& v)
{
    // This check also rules out a stream, which exists only for read-only Recordsets, so the code
    // below can rely on a snapshot.
    if (d->lock == LockType::ReadOnly)
        throw AppError(3251, QString::fromLatin1(NotUpdatable));
    if (index < 0 || index >= d->nc)
        throw AppError(3265, QString::fromLatin1(NoSuchItem));
    if (!d->hasCurrent() || d->currentDeleted)
        throw AppError(3021, QString::fromLatin1(NoCurrentRecord));
    const int row = d->currentRow();
    // The first assignment to a row opens the edit. The backups must be taken before setCell()
    // changes the row.
    if (d->edit == EditMode::None) {
        d->edit = EditMode::InProgress;
        d->editRow = row;
        d->editBackup = d->rowValues(row);
        d->editChangedBackup = d->changed.value(row);
    }
    // Only the first change since the last write records the originals; later ones would store
    // values the database never had. An Added row has no stored values to record.
    if (d->state[row] != Impl::Added && !d->originals.contains(row))
        d->originals.insert(row, d->rowValues(row));
    QBitArray& bits = d->changed[row];
    // A row changed for the first time gets an empty array from operator[], which must be sized
    // before a bit can be set.
    if (bits.size() != d->nc)
        bits.resize(d->nc);
    bits.setBit(index);
    d->setCell(row, index, v.isValid() ? dbi::coerce(v, d->fields[index].type) : dbi::nullOf(d->fields[index].type));
}

void Recordset::setValue(const QString& name, const QVariant& v)
{
    const int i = d->fieldIndex(name);
    if (i < 0)
        throw AppError(3265, QString::fromLatin1(NoSuchItem));
    setValue(i, v);
}

bool Recordset::bof() const
{
    // At the end of a stream that gave rows, `passed` is above 0, so only EOF is true. An empty
    // result makes both BOF and EOF true, as with a snapshot.
    if (d->stream)
        return d->passed == 0 && !d->stream->atRow();
    return d->order.isEmpty() || d->pos < 0;
}

bool Recordset::eof() const
{
    if (d->stream)
        return !d->stream->atRow();
    return d->order.isEmpty() || d->pos >= d->order.size();
}

bool Recordset::settled() const
{
    // The rows a stream has not read yet are already what the Recordset shows: reading them
    // changes nothing a caller of a const reader can see.
    return !d->stream || const_cast<Recordset*>(this)->settle();
}

// Writes the open edit before the cursor moves. If that fails the callers stop, so the cursor
// stays on the row and the edit stays open.
bool Recordset::leaveRow()
{
    if (d->edit != EditMode::None && !update())
        return false;
    return true;
}

bool Recordset::moveFirst()
{
    // A stream that has passed nothing is already on its first row, so it need not be turned into
    // a snapshot.
    if (d->stream && d->passed == 0)
        return d->stream->atRow();
    if (!settled())
        return false;
    if (!leaveRow())
        return false;
    d->dropDeletedCurrent();
    d->pos = 0;
    return !d->order.isEmpty();
}

bool Recordset::moveLast()
{
    if (!settled())
        return false;
    if (!leaveRow())
        return false;
    d->dropDeletedCurrent();
    d->pos = d->order.isEmpty() ? 0 : int(d->order.size()) - 1;
    return !d->order.isEmpty();
}

bool Recordset::moveNext()
{
    if (d->stream) {
        if (!d->stream->atRow())
            return false;
        // Counted before next(), so that after the last row `passed` equals the number of rows and
        // the position reads as EOF.
        ++d->passed;
        if (d->stream->next())
            return true;
        // The end of the rows and a failed read both return false; only the failure carries an
        // error number, and it closes the Recordset.
        if (d->stream->errorNumber() != 0)
            failStream();
        return false;
    }
    if (d->edit != EditMode::None && !update())
        return false;
    // With B of A, B, C deleted at index 1, the drop already puts C there; a further step would
    // skip it.
    if (d->dropDeletedCurrent()) {
        // the next row now stands where the deleted one stood
    } else if (d->pos < d->order.size()) {
        ++d->pos;
    } else {
        return false;
    }
    return d->pos < d->order.size();
}

bool Recordset::movePrevious()
{
    if (!settled())
        return false;
    if (!leaveRow())
        return false;
    d->dropDeletedCurrent();
    if (d->pos < 0)
        return false;
    // This also holds after a deleted row was dropped: with B gone from A, B, C, index 1 is C, and
    // one step back gives A. From EOF it gives the last row.
    --d->pos;
    if (d->pos >= d->order.size())
        d->pos = int(d->order.size()) - 1;
    return d->pos >= 0;
}

bool Recordset::move(int rows)
{
    // Forward moves step through the stream one row at a time, so it stays a stream. Moving back
    // needs the snapshot.
    if (d->stream && rows >= 0) {
        for (int i = 0; i < rows && moveNext(); ++i) {
        }
        return !eof();
    }
    if (!settled())
        return false;
    if (!leaveRow())
        return false;
    int from = d->pos;
    // Forward offsets count from the deleted row, whose successor now has its index. With B of A,
    // B, C deleted at 1, move(1) starts from 0 and lands on C at 1; move(-1) starts from 1 and
    // lands on A.
    if (d->dropDeletedCurrent() && rows > 0)
        --from;
    const int size = int(d->order.size());
    // Going too far stops at BOF (-1) or EOF (size).
    d->pos = std::clamp(from + rows, -1, size);
    return d->hasCurrent();
}

// Counting needs all the rows, so this turns a stream into a snapshot.
int Recordset::recordCount() const
{
    if (!settled())
        return 0;
    return int(d->order.size()) - (d->currentDeleted ? 1 : 0);
}

// Positions count from 1. An empty Recordset gives PosUnknown, streamed or not.
int Recordset::absolutePosition() const
{
    if (d->stream)
        return d->stream->atRow() ? d->passed + 1 : (d->passed == 0 ? PosUnknown : PosEOF);
    if (d->order.isEmpty())
        return PosUnknown;
    if (d->pos < 0)
        return PosBOF;
    if (d->pos >= d->order.size())
        return PosEOF;
    return d->pos + 1;
}

void Recordset::setAbsolutePosition(int pos)
{
    if (!settled())
        return;
    if (!leaveRow())
        return;
    d->dropDeletedCurrent();
    // A position outside 1 to the row count leaves the cursor where it is, though an open edit has
    // been written by then.
    if (pos >= 1 && pos <= d->order.size())
        d->pos = pos - 1;
}

// A bookmark is the row number, not the position, so it still finds its row after sorting or
// filtering. requery() numbers the rows anew, so older bookmarks do not carry over.
Bookmark Recordset::bookmark() const
{
    if (!settled())
        return -1;
    return d->hasCurrent() ? Bookmark(d->currentRow()) : Bookmark(-1);
}

// Reads by position from 0 without moving the cursor. Outside the rows or fields it gives an
// invalid value.
QVariant Recordset::valueAt(int position, int field) const
{
    if (!settled())
        return {};
    if (position < 0 || position >= d->order.size() || field < 0 || field >= d->nc)
        return {};
    return d->cell(d->order.at(position), field);
}

Bookmark Recordset::bookmarkAt(int position) const
{
    if (!settled())
        return -1;
    return position >= 0 && position < d->order.size() ? Bookmark(d->order.at(position)) : Bookmark(-1);
}

void Recordset::setBookmark(Bookmark b)
{
    if (!settled())
        return;
    if (!leaveRow())
        return;
    d->dropDeletedCurrent();
    // A row hidden by the filter is not in `order`, so its bookmark leaves the cursor in place, as
    // does -1.
    const int at = int(d->order.indexOf(int(b)));
    if (at >= 0)
        d->pos = at;
}

// Searches from the current row. With skipRecords 0 that row is tested as well; with 1 the search
// begins at the next one. Without a match the cursor ends at EOF going forward, or at BOF going
// back.
bool Recordset::find(const QString& criteria, int skipRecords, bool forward)
{
    // Parsed before anything else, so bad criteria throw while the cursor and any open edit are
    // still untouched.
    const CriteriaNode node = ParseCriteria(criteria, [this](const QString& n) { return d->fieldIndex(n); });
    if (!settled())
        return false;
    if (!leaveRow())
        return false;
    int start = d->pos;
    if (d->dropDeletedCurrent() && forward)
        --start; // the row after the deleted one stands at its index
    const int size = int(d->order.size());
    if (forward) {
        start = std::max(start, 0) + skipRecords;
        for (int i = start; i < size; ++i)
            if (d->evaluate(node, d->order.at(i))) {
                d->pos = i;
                return true;
            }
        d->pos = size;
    } else {
        // From EOF the search back begins at the last row, just as the forward search from BOF
        // begins at the first.
        start = std::min(start, size - 1) - skipRecords;
        for (int i = start; i >= 0; --i)
            if (d->evaluate(node, d->order.at(i))) {
                d->pos = i;
                return true;
            }
        d->pos = -1;
    }
    return false;
}

void Recordset::setFilterParsed(const QString& criteria)
{
    if (criteria.trimmed().isEmpty()) {
        d->filter.reset();
        d->filterText.clear();
        return;
    }
    // ParseCriteria() throws before the assignment, so bad criteria leave the earlier filter in
    // force. The rows shown do not change until rebuildOrder() runs.
    d->filter = ParseCriteria(criteria, [this](const QString& n) { return d->fieldIndex(n); });
    d->filterText = criteria;
}

void Recordset::setSortParsed(const QString& sort)
{
    std::vector<SortKey> keys;
    for (QString part : sort.split(',', Qt::SkipEmptyParts)) {
        part = part.trimmed();
        bool desc = false;
        // The space belongs to the suffix, so a field named "codedesc" is not cut. "Name desc,
        // [Id]" gives Name descending, then Id ascending.
        if (part.endsWith(QLatin1String(" desc"), Qt::CaseInsensitive)) {
            desc = true;
            part.chop(5);
        } else if (part.endsWith(QLatin1String(" asc"), Qt::CaseInsensitive)) {
            part.chop(4);
        }
        part = part.trimmed();
        if (part.startsWith('[') && part.endsWith(']'))
            part = part.mid(1, part.size() - 2);
        const int f = d->fieldIndex(part);
        if (f < 0)
            throw AppError(3265, QString::fromLatin1(NoSuchItem));
        keys.push_back({f, desc});
    }
    // The keys replace the old ones only after all parts were understood; an unknown field throws
    // earlier and leaves the old sort.
    d->sort = std::move(keys);
    d->sortText = d->sort.empty() ? QString() : sort;
}

void Recordset::setFilter(const QString& criteria)
{
    if (!settled())
        return;
    if (!leaveRow())
        return;
    setFilterParsed(criteria);
    d->rebuildOrder();
    // The cursor goes to the first row that passes; when none does, index 0 is also EOF.
    d->pos = 0;
}

void Recordset::setSort(const QString& sort)
{
    if (!settled())
        return;
    if (!leaveRow())
        return;
    // Taken before the rebuild, which changes positions and clears currentDeleted. The cursor then
    // follows this row to its new place, or goes to the first row if there was no current row.
    const int current = d->currentDeleted ? -1 : d->currentRow();
    setSortParsed(sort);
    d->rebuildOrder();
    const int at = current < 0 ? -1 : int(d->order.indexOf(current));
    d->pos = at < 0 ? 0 : at;
}

QString Recordset::filter() const { return d->filterText; }
QString Recordset::sort() const { return d->sortText; }

bool Recordset::addNew()
{
    if (d->lock == LockType::ReadOnly || !d->open)
        throw AppError(3251, QString::fromLatin1(NotUpdatable));
    if (!leaveRow())
        return false;
    d->dropDeletedCurrent();
    const int row = int(d->state.size());
    // Existing rows are filled in first, so that the appended entry lands at the new row's number:
    // with three rows the result is {-1, -1, -1, 0}.
    if (d->overlayOf.isEmpty())
        d->overlayOf = QVector<int>(row, -1);
    d->overlayOf.append(int(d->overlay.size()));
    d->overlay.append(QVector<QVariant>(d->nc)); // unset until assigned
    d->state.append(Impl::Added);
    d->changed.insert(row, QBitArray(d->nc));
    d->posBeforeAdd = d->pos;
    // The new row stands last whatever the filter and sort say, until the order is next rebuilt.
    d->order.append(row);
    d->pos = int(d->order.size()) - 1;
    d->edit = EditMode::Add;
    d->editRow = row;
    d->editBackup = d->rowValues(row);
    d->editChangedBackup = QBitArray(d->nc);
    return true;
}

bool Recordset::update()
{
    if (d->edit == EditMode::None)
        return true;
    const int row = d->editRow;
    // An Added row keeps its state, which is what makes writeRow() insert it instead of updating
    // it.
    if (d->state[row] == Impl::Clean)
        d->state[row] = Impl::Modified;
    // In batch mode this only closes the edit. The row's state and changed bits remain for
    // updateBatch().
    if (d->lock == LockType::BatchOptimistic) {
        d->edit = EditMode::None;
        d->editRow = -1;
        return true;
    }
    if (!d->writeRow(row))
        return false; // the edit stays, as the provider keeps it
    d->markWritten(row);
    d->edit = EditMode::None;
    d->editRow = -1;
    return true;
}

void Recordset::cancelUpdate()
{
    if (d->edit == EditMode::None)
        return;
    const int row = d->editRow;
    if (d->edit == EditMode::Add) {
        // The slot stays, so the numbers of other rows do not change; the row only leaves `order`,
        // and the cursor returns to where it stood before addNew().
        d->state[row] = Impl::Gone;
        d->changed.remove(row);
        const int at = int(d->order.indexOf(row));
        if (at >= 0)
            d->order.remove(at);
        d->pos = std::clamp(d->posBeforeAdd, 0, int(d->order.size()));
    } else {
        d->restoreEditBackup();
        // After a failed update() the row is already Modified although nothing was changed before
        // this edit; with no changed bits left it goes back to Clean. A batch row with earlier
        // changes keeps its bits and stays Modified.
        if (d->state[row] == Impl::Clean || (d->changed.value(row).count(true) == 0 && d->state[row] == Impl::Modified)) {
            d->state[row] = Impl::Clean;
            d->originals.remove(row);
            d->changed.remove(row);
        }
    }
    d->edit = EditMode::None;
    d->editRow = -1;
}

bool Recordset::deleteCurrent()
{
    if (d->lock == LockType::ReadOnly || !d->open)
        throw AppError(3251, QString::fromLatin1(NotUpdatable));
    if (!d->hasCurrent() || d->currentDeleted)
        throw AppError(3021, QString::fromLatin1(NoCurrentRecord));
    // A row still being added is not in the database, so deleting it only cancels the add.
    if (d->edit == EditMode::Add) {
        cancelUpdate();
        return true;
    }
    if (d->edit == EditMode::InProgress)
        cancelUpdate();
    const int row = d->currentRow();
    if (d->lock == LockType::BatchOptimistic) {
        // An Added row was never written, so it goes straight to Gone and no DELETE is sent for
        // it.
        d->state[row] = d->state[row] == Impl::Added ? Impl::Gone : Impl::Deleted;
    } else {
        const char keep = d->state[row];
        // writeRow() picks its statement by the state, so this is set before the call and put back
        // if the DELETE fails.
        d->state[row] = Impl::Deleted;
        if (!d->writeRow(row)) {
            d->state[row] = keep;
            return false;
        }
        d->markWritten(row);
    }
    // The row stays in `order` for now and is removed when the cursor next moves.
    d->currentDeleted = true;
    return true;
}

// Writes all pending rows in row-number order: either all of them go through, or none does and the
// changes remain for another try.
bool Recordset::updateBatch()
{
    if (!d->open || !d->conn)
        return false;
    if (d->edit != EditMode::None && !update())
        return false;
    QVector<int> pending;
    for (int r = 0; r < d->state.size(); ++r)
        if (d->state[r] == Impl::Modified || d->state[r] == Impl::Added || d->state[r] == Impl::Deleted)
            pending.append(r);
    if (pending.isEmpty())
        return true;
    // A failure rolls the database back; the rows keep their pending changes unaltered.
    QHash<int, QVector<QVariant>> before;
    // Writing an Added row puts the returned key and the database's defaults into it. After a
    // rollback those would be values of a row that does not exist, so the earlier values are kept
    // to restore.
    for (int r : pending)
        before.insert(r, d->rowValues(r));
    auto restore = [&] {
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            d->setRow(it.key(), it.value());
    };
    Transaction tx(*d->conn);
    if (!tx.ok())
        return false;
    for (int r : pending)
        if (!d->writeRow(r)) {
            restore();
            return false;
        }
    if (!tx.commit()) {
        restore();
        return false;
    }
    // Rows are marked only after the commit, because this drops the originals and changed bits
    // that a repeated try would need.
    for (int r : pending)
        d->markWritten(r);
    return true;
}

void Recordset::cancelBatch()
{
    if (d->stream)
        return; // read-only: nothing pending
    // The open edit goes first, so that the loop sees only rows with settled states; a row being
    // added is already Gone by then.
    cancelUpdate();
    for (int r = 0; r < d->state.size(); ++r) {
        switch (d->state[r]) {
        case Impl::Modified:
            if (d->originals.contains(r)) {
                d->setRow(r, d->originals.value(r));
            }
            d->state[r] = Impl::Clean;
            break;
        case Impl::Added: d->state[r] = Impl::Gone; break;
        case Impl::Deleted: d->state[r] = Impl::Clean; break;
        default: break;
        }
    }
    d->originals.clear();
    d->changed.clear();
    // The rebuild brings back rows whose deletion was pending and leaves out the added ones, after
    // which the cursor returns to the first row.
    d->rebuildOrder();
    d->pos = 0;
}

EditMode Recordset::editMode() const { return d->edit; }

/*
 * Carries rows from SQLite statements to the data layer, either one step at a time or as copies in
 * memory. A SqliteRowStream steps its statement and converts values on request; detach() and
 * rest() move what remains into a SqliteRowStore, which holds raw cells and converts them when
 * read. SqliteStatements lends out prepared statements and knows the open streams, so it can
 * detach them all before something changes the data. Streams point back to it, so closeAll() must
 * cut that link before it goes away.
 */
#include "sqliterows.h"

#include <algorithm>
#include <cstring>

namespace dbi {

namespace {

// One value in the kind of its field, from what the engine stored.
inline QVariant cellValue(int kind, qint64 i, double d, const char* p, int len, FieldType t)
{
    switch (kind) {
    case SQLITE_NULL: return nullOf(t);
    case SQLITE_INTEGER:
        if (t == FieldType::Boolean) return QVariant(i != 0);
        if (t == FieldType::Double) return QVariant(double(i));
        return QVariant(qlonglong(i));
    case SQLITE_FLOAT:
        if (t == FieldType::Boolean) return QVariant(d != 0);
        // A whole float such as 3.0 becomes the integer 3, while 3.5 stays a double rather than
        // lose its fraction.
        if (t == FieldType::Integer && d == double(qlonglong(d))) return QVariant(qlonglong(d));
        return QVariant(d);
    case SQLITE_BLOB: return QVariant(QByteArray(p, len));
    default: {
        // Text in a date field that does not parse as a date is returned as text, so its content
        // is not lost.
        if (t == FieldType::Date) {
            const QDateTime dt = parseIsoDateTime(p, len);
            if (dt.isValid()) return QVariant(dt);
        }
        if (t == FieldType::Text || t == FieldType::Empty || t == FieldType::Date) return textValue(p, len);
        return coerce(textValue(p, len), t);
    }
    }
}

} // namespace

// kind must be the type of v as read before any conversion. SQLite gives a null pointer for a blob
// of no bytes; the "" in its place makes an empty value that is distinct from Null.
QVariant sqliteValue(sqlite3_value* v, int kind, FieldType t)
{
    switch (kind) {
    case SQLITE_NULL: return nullOf(t);
    case SQLITE_INTEGER: return cellValue(kind, sqlite3_value_int64(v), 0, nullptr, 0, t);
    case SQLITE_FLOAT: return cellValue(kind, 0, sqlite3_value_double(v), nullptr, 0, t);
    case SQLITE_BLOB: {
        const char* p = static_cast<const char*>(sqlite3_value_blob(v));
        return cellValue(kind, 0, 0, p ? p : "", sqlite3_value_bytes(v), t);
    }
    default: {
        const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return cellValue(kind, 0, 0, p ? p : "", sqlite3_value_bytes(v), t);
    }
    }
}

// ---------------------------------------------------------------------------------------------
// SqliteRowStore

SqliteRowStore::SqliteRowStore(QVector<FieldType> types) : types_(std::move(types)), nc_(int(types_.size())) {}

// Runs when the block in hand is full or there is none yet. Cell 0 opens the small first
// allocation, cell 256 the first pool block and cell 4352 (256 + 4096) the second, which is the
// layout cell() computes from an index.
SqliteRowStore::Cell& SqliteRowStore::newCellBlock()
{
    // cells_ counts the cell asked for already
    const size_t i = cells_ - 1;
    Cell* block;
    size_t room;
    if (i < FirstCells) {
        firstCells_.reset(new Cell[FirstCells]);
        block = firstCells_.get();
        room = FirstCells;
    } else {
        cellBlocks_.push_back(BlockPool::take(cellBlocks_.size() + textBlocks_.size()));
        block = reinterpret_cast<Cell*>(cellBlocks_.back().get());
        room = CellsPerBlock;
    }
    cellNext_ = block + 1;
    cellEnd_ = block + room;
    return *block;
}

// Appends one cell per column, so column c of row r is cell r * nc_ + c. The bytes are copied
// because the engine's pointers do not outlast the next step.
void SqliteRowStore::readRow(sqlite3_stmt* st)
{
    for (int i = 0; i < nc_; ++i) {
        Cell& c = newCell();
        sqlite3_value* v = sqlite3_column_value(st, i); // see SqliteRowStream::value
        const int kind = sqlite3_value_type(v);
        c.kind = kind;
        if (kind == SQLITE_TEXT) {
            // the text first: its length is known once the engine has made it
            const char* src = reinterpret_cast<const char*>(sqlite3_value_text(v));
            c.len = sqlite3_value_bytes(v);
            c.p = keep(src, c.len);
            continue;
        }
        c.len = 0;
        switch (kind) {
        case SQLITE_INTEGER: c.i = sqlite3_value_int64(v); break;
        case SQLITE_FLOAT: c.d = sqlite3_value_double(v); break;
        // Gives the union a defined content, since value() passes all its members on whatever the
        // kind.
        case SQLITE_NULL: c.i = 0; break;
        default: {
            const void* src = sqlite3_value_blob(v);
            c.len = sqlite3_value_bytes(v);
            c.p = keep(static_cast<const char*>(src), c.len);
            break;
        }
        }
    }
    ++rows_;
}

// Handles what keep() does not copy inline, including empty values: there n - 1 wraps around to a
// huge number and fails the size test. The pointer returned stays valid while the store lives,
// because blocks are added and never resized.
const char* SqliteRowStore::keepElsewhere(const char* src, int len)
{
    if (len == 0 || !src)
        return "";
    const size_t n = size_t(len);
    // A block has 65536 bytes, so a value over 8192 gets an allocation of its own instead of
    // leaving a large unused tail in a shared block.
    if (n > BlockPool::BlockBytes / 8) {
        largeValues_.push_back(std::unique_ptr<char[]>(new char[n]));
        std::memcpy(largeValues_.back().get(), src, n);
        return largeValues_.back().get();
    }
    // What is left of the old block is given up. The small first block serves once, for a value
    // that fits its 4096 bytes; otherwise a pool block is taken.
    if (textUsed_ + n > textRoom_) {
        if (!firstText_ && n <= FirstTextBytes) {
            firstText_.reset(new char[FirstTextBytes]);
            text_ = firstText_.get();
            textRoom_ = FirstTextBytes;
        } else {
            textBlocks_.push_back(BlockPool::take(cellBlocks_.size() + textBlocks_.size()));
            text_ = textBlocks_.back().get();
            textRoom_ = BlockPool::BlockBytes;
        }
        textUsed_ = 0;
    }
    char* dst = text_ + textUsed_;
    std::memcpy(dst, src, n);
    textUsed_ += n;
    return dst;
}

// Walks down the column until a value is not Null, so a column of Nulls costs a pass over every
// row.
FieldType SqliteRowStore::firstKind(int column) const
{
    for (int r = 0; r < rows_; ++r)
        switch (cell(size_t(r) * nc_ + column).kind) {
        case SQLITE_INTEGER: return FieldType::Integer;
        case SQLITE_FLOAT: return FieldType::Double;
        case SQLITE_TEXT: return FieldType::Text;
        case SQLITE_BLOB: return FieldType::Binary;
        default: break;
        }
    return FieldType::Empty;
}

QVariant SqliteRowStore::value(int row, int column) const
{
    // The cast comes before the multiplication, so a large row number times the column count is
    // not computed in int. Neither index is checked here.
    const Cell& c = cell(size_t(row) * nc_ + column);
    return cellValue(c.kind, c.i, c.d, c.p, c.len, types_[column]);
}

// ---------------------------------------------------------------------------------------------
// SqliteStatements

sqlite3_stmt* SqliteStatements::take(const QByteArray& text, const char** tail, int* rc)
{
    *rc = SQLITE_OK;
    // Searches from the most recently used end. A hit leaves the list, so two readers of the same
    // text never share a statement. The tail can be set to the end of the text because giveBack()
    // keeps only texts that are one whole statement.
    for (size_t i = idle_.size(); i-- > 0;)
        if (idle_[i].text == text) {
            sqlite3_stmt* st = idle_[i].st;
            idle_.erase(idle_.begin() + qsizetype(i));
            *tail = text.constData() + text.size();
            return st;
        }
    sqlite3_stmt* st = nullptr;
    *rc = sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &st, tail);
    if (*rc != SQLITE_OK) {
        sqlite3_finalize(st);
        return nullptr;
    }
    return st;
}

void SqliteStatements::giveBack(const QByteArray& text, sqlite3_stmt* st)
{
    if (!st)
        return;
    // Reset at once: a statement left standing on a row keeps the database's read lock.
    sqlite3_reset(st);
    // A reset leaves bound values in place; without this the next user of the text would inherit
    // them.
    sqlite3_clear_bindings(st);
    // Only a text that is one statement is looked up again as a whole.
    const char* sql = sqlite3_sql(st);
    // sqlite3_sql returns just the part that was compiled. For "SELECT 1; SELECT 2" it is shorter
    // than the text, so the statement is finalized instead of kept.
    const bool whole = sql && qstrlen(sql) == size_t(text.size()) && std::memcmp(sql, text.constData(), text.size()) == 0;
    // Two streams may have run the same text at once; the second statement to come back is
    // dropped, which keeps one idle entry per text.
    const bool known = std::any_of(idle_.begin(), idle_.end(), [&](const Idle& e) { return e.text == text; });
    if (!whole || known) {
        sqlite3_finalize(st);
        return;
    }
    // With 24 idle statements the one at the front, unused the longest, makes room.
    if (idle_.size() >= MaxIdle) {
        sqlite3_finalize(idle_.front().st);
        idle_.erase(idle_.begin());
    }
    idle_.push_back({text, st});
}

void SqliteStatements::detachStreams()
{
    // detach() gives the statement back, which never adds or removes streams
    for (SqliteRowStream* s : streams_)
        s->detach();
}

void SqliteStatements::closeAll()
{
    // The order matters: detaching returns statements to the idle list, so it must come before
    // that list is finalized. Orphaned streams no longer touch this object, even from their
    // destructors. A second call finds both lists empty and does nothing.
    detachStreams();
    for (SqliteRowStream* s : streams_)
        s->orphan();
    streams_.clear();
    for (const Idle& e : idle_)
        sqlite3_finalize(e.st);
    idle_.clear();
}

void SqliteStatements::removeStream(SqliteRowStream* s)
{
    streams_.erase(std::remove(streams_.begin(), streams_.end(), s), streams_.end());
}

// ---------------------------------------------------------------------------------------------
// SqliteRowStream

SqliteRowStream::SqliteRowStream(SqliteStatements* owner, QByteArray text, sqlite3_stmt* st, QVector<FieldType> types)
    : owner_(owner), text_(std::move(text)), st_(st), types_(std::move(types)), texts_(size_t(types_.size()))
{
    // Registered from the start, so a detachStreams() at any later time reaches this stream. The
    // destructor removes it again unless closeAll() has already cut the link.
    owner_->addStream(this);
}

SqliteRowStream::~SqliteRowStream()
{
    release();
    if (owner_)
        owner_->removeStream(this);
}

// May be called repeatedly, since st_ is cleared at the end. With the owner gone there is no idle
// list to return to, so the statement is finalized here.
void SqliteRowStream::release()
{
    if (!st_)
        return;
    if (owner_)
        owner_->giveBack(text_, st_);
    else
        sqlite3_finalize(st_);
    st_ = nullptr;
}

void SqliteRowStream::fail()
{
    // The error belongs to the connection and later calls on it can replace it, so it is copied
    // before release() resets the statement. st_ must not be null.
    sqlite3* db = sqlite3_db_handle(st_);
    errorNumber_ = sqlite3_errcode(db);
    errorText_ = QString::fromUtf8(sqlite3_errmsg(db));
    atRow_ = false;
    release();
}

bool SqliteRowStream::next()
{
    if (!atRow_)
        return false;
    // While the statement is held, each call steps the engine; at the end or on an error the
    // statement is let go at once, which also ends its read lock.
    if (st_) {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW)
            return true;
        atRow_ = false;
        if (rc == SQLITE_DONE)
            release();
        else
            fail();
        return false;
    }
    // After a detach the walk goes on in memory: with 3 kept rows, keptRow_ goes from 0 to 1 and
    // 2, and reaching 3 ends it.
    if (++keptRow_ < kept_->rows())
        return true;
    // past the kept rows: the end, or the failure detach() met (its error is kept)
    atRow_ = false;
    kept_.reset();
    return false;
}

QVariant SqliteRowStream::value(int column) const
{
    // Without a current row, or with a column out of range, the result is an invalid QVariant, not
    // a Null of the column's kind.
    if (!atRow_ || column < 0 || column >= types_.size())
        return {};
    if (!st_)
        return keptValue(column);
    // One call into the statement, then the value's own readers: the column readers would
    // each look the column up again. The value is read at once, by the thread that steps
    // the statement, as those readers do.
    sqlite3_value* v = sqlite3_column_value(st_, column);
    const int kind = sqlite3_value_type(v);
    const FieldType t = types_.constData()[column];
    // The common pairs of kind and field here, the rest as a snapshot reads them.
    if (kind == SQLITE_TEXT && (t == FieldType::Text || t == FieldType::Empty)) {
        const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return texts_[size_t(column)].value(p ? p : "", sqlite3_value_bytes(v));
    }
    if (kind == SQLITE_INTEGER && (t == FieldType::Integer || t == FieldType::Empty))
        return QVariant(qlonglong(sqlite3_value_int64(v)));
    if (kind == SQLITE_FLOAT && (t == FieldType::Double || t == FieldType::Empty))
        return QVariant(sqlite3_value_double(v));
    return sqliteValue(v, kind, t);
}

// Apart from value(), which then stays a short step on the way to the engine.
Q_NEVER_INLINE QVariant SqliteRowStream::keptValue(int column) const { return kept_->value(keptRow_, column); }

// The statement already stands on a row that has not been copied, so that row is stored before the
// first step. Either way out, the statement has been let go.
bool SqliteRowStream::readRest(SqliteRowStore& into)
{
    into.readRow(st_);
    for (;;) {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) {
            into.readRow(st_);
        } else if (rc == SQLITE_DONE) {
            release();
            return true;
        } else {
            // fail() clears atRow_, but a detached stream still has its copied rows to walk, so
            // the flag is put back. rest() clears it beforehand, and there it stays false.
            const bool standing = atRow_;
            fail();
            atRow_ = standing;
            return false;
        }
    }
}

void SqliteRowStream::detach()
{
    // Nothing to do for a stream that has ended or was detached before, so repeated calls keep the
    // first copy.
    if (!st_ || !atRow_)
        return;
    kept_ = std::make_shared<SqliteRowStore>(types_);
    // The current row is kept row 0, so value() returns the same data before and after the detach.
    // If reading fails, errorNumber() is set from here on, while the rows copied so far can still
    // be walked.
    keptRow_ = 0;
    // Rows up to a failure are walked as they would have been from the engine; the failure
    // then ends the walk.
    failAtEnd_ = !readRest(*kept_);
}

// Hands over the current row and all after it, and ends the stream. A null result means a failure,
// described by errorNumber() and errorText(); a stream that ended normally gives an empty store
// instead.
std::shared_ptr<const RowStore> SqliteRowStream::rest(int* rows)
{
    *rows = 0;
    if (!atRow_)
        return errorNumber_ == 0 && !failAtEnd_ ? std::make_shared<SqliteRowStore>(types_) : nullptr;
    atRow_ = false;
    if (st_) {
        auto store = std::make_shared<SqliteRowStore>(types_);
        if (!readRest(*store))
            return nullptr;
        *rows = store->rows();
        return store;
    }
    std::shared_ptr<SqliteRowStore> kept = std::move(kept_);
    // Rows copied before the failure are not handed over, as a caller could take them for the
    // complete rest.
    if (failAtEnd_)
        return nullptr;
    *rows = kept->rows() - keptRow_;
    // Standing on the first kept row, the store can be passed on as it is. With 5 kept rows and
    // keptRow_ at 2, 3 rows remain and the offset passed along is 2, which saves copying them.
    if (keptRow_ == 0)
        return kept;
    return std::make_shared<OffsetRowStore>(std::move(kept), keptRow_);
}

} // namespace dbi

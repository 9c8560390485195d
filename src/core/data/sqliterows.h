#pragma once
// SQLite results for the data layer's own classes: rows kept as the engine gave them (a
// snapshot), rows read from the engine as a forward-only reader moves (a stream), and a
// connection's prepared statements, kept for texts that repeat.
// A stream holds its statement only while nothing else may change what it reads: before a
// statement that may write runs on the connection, every stream reads its remaining rows
// into memory and lets the statement go, so a walk sees the rows as they were when it began.
#include "blockpool.h"
#include "dbinternal.h"

#include <QByteArray>
#include <cstring>
#include <sqlite3.h>
#include <vector>

namespace dbi {

// A value the engine gave, of the engine's kind (SQLITE_INTEGER ...), in the kind of its field.
QVariant sqliteValue(sqlite3_value* v, int kind, FieldType t);

// Rows kept as the engine gave them: numbers inline, text and blobs in blocks that never
// move; values are made when read. Memory comes from the BlockPool.
class SqliteRowStore : public RowStore {
public:
    explicit SqliteRowStore(QVector<FieldType> types);

    // Copies the row the statement stands on.
    void readRow(sqlite3_stmt* st);
    int rows() const { return rows_; }
    // The kind of the first value that is not Null; Empty when there is none.
    FieldType firstKind(int column) const;
    QVariant value(int row, int column) const override;

private:
    struct Cell {
        qint32 kind;
        qint32 len;
        union {
            qint64 i;
            double d;
            const char* p;
        };
    };
    static constexpr int CellShift = 12; // cells per block: 4096 of 16 bytes
    static constexpr size_t CellsPerBlock = size_t(1) << CellShift;
    static_assert(CellsPerBlock * sizeof(Cell) == BlockPool::BlockBytes);
    // Most results are a few rows, and a snapshot may stay open long: their first cells and
    // text take small allocations of their own, the pool's blocks only what comes after.
    static constexpr size_t FirstCells = 256;
    static constexpr size_t FirstTextBytes = 4096;

    const Cell& cell(size_t i) const
    {
        if (i < FirstCells)
            return firstCells_[i];
        i -= FirstCells;
        return reinterpret_cast<const Cell*>(cellBlocks_[i >> CellShift].get())[i & (CellsPerBlock - 1)];
    }
    // The next cell: most are taken from the block in hand, without a look at the blocks.
    Cell& newCell()
    {
        ++cells_;
        if (cellNext_ != cellEnd_)
            return *cellNext_++;
        return newCellBlock();
    }
    Cell& newCellBlock();
    // A copy of a value that stays while the store lives; short values that fit the block
    // in hand are copied here, the rest by keepElsewhere().
    const char* keep(const char* src, int len)
    {
        const size_t n = size_t(len);
        if (n - 1 >= 32 || n > textRoom_ - textUsed_ || !src)
            return keepElsewhere(src, len);
        char* dst = text_ + textUsed_;
        textUsed_ += n;
        // Two copies of a fixed size that overlap in the middle cost less than a call or a
        // loop per value.
        if (n >= 16) {
            std::memcpy(dst, src, 16);
            std::memcpy(dst + n - 16, src + n - 16, 16);
        } else if (n >= 8) {
            std::memcpy(dst, src, 8);
            std::memcpy(dst + n - 8, src + n - 8, 8);
        } else if (n >= 4) {
            std::memcpy(dst, src, 4);
            std::memcpy(dst + n - 4, src + n - 4, 4);
        } else {
            for (size_t k = 0; k < n; ++k)
                dst[k] = src[k];
        }
        return dst;
    }
    const char* keepElsewhere(const char* src, int len);

    QVector<FieldType> types_;
    int nc_;
    int rows_ = 0;
    size_t cells_ = 0;
    std::unique_ptr<Cell[]> firstCells_;
    std::vector<BlockPool::Block> cellBlocks_;
    std::unique_ptr<char[]> firstText_;
    std::vector<BlockPool::Block> textBlocks_;
    std::vector<std::unique_ptr<char[]>> largeValues_; // values too large for a block
    Cell* cellNext_ = nullptr; // the free cells of the block in hand
    Cell* cellEnd_ = nullptr;
    char* text_ = nullptr; // the block text goes to now
    size_t textUsed_ = 0;
    size_t textRoom_ = 0;
};

class SqliteRowStream;

// A connection's statements: idle ones kept by text for reuse, and the streams reading from
// the others. The owner calls closeAll() before the database closes.
class SqliteStatements {
public:
    explicit SqliteStatements(sqlite3* db) : db_(db) {}
    ~SqliteStatements() { closeAll(); }
    SqliteStatements(const SqliteStatements&) = delete;
    SqliteStatements& operator=(const SqliteStatements&) = delete;

    // A statement for the first statement of text (reused when idle); *tail points past it.
    // Null with the engine's code in *rc on failure, or with SQLITE_OK when the text holds none.
    sqlite3_stmt* take(const QByteArray& text, const char** tail, int* rc);
    // Takes a statement back: reset, its values unbound, kept for its text (the text of a
    // single statement only) or finalized.
    void giveBack(const QByteArray& text, sqlite3_stmt* st);
    // Every stream reads its remaining rows into memory and lets its statement go.
    void detachStreams();
    // Detaches the streams and finalizes every statement.
    void closeAll();

    void addStream(SqliteRowStream* s) { streams_.push_back(s); }
    void removeStream(SqliteRowStream* s);

private:
    static constexpr size_t MaxIdle = 24;
    struct Idle {
        QByteArray text;
        sqlite3_stmt* st;
    };
    sqlite3* db_;
    std::vector<Idle> idle_; // most recently used last
    std::vector<SqliteRowStream*> streams_;
};

// Rows of a statement read as the reader moves. Made standing on the statement's first row
// (the statement stepped once), with the kinds of its columns settled.
class SqliteRowStream : public RowStream {
public:
    SqliteRowStream(SqliteStatements* owner, QByteArray text, sqlite3_stmt* st, QVector<FieldType> types);
    ~SqliteRowStream() override;

    bool atRow() const override { return atRow_; }
    bool next() override;
    QVariant value(int column) const override;
    long errorNumber() const override { return errorNumber_; }
    QString errorText() const override { return errorText_; }
    std::shared_ptr<const RowStore> rest(int* rows) override;

    // Reads the remaining rows into memory and lets the statement go (see SqliteStatements).
    void detach();
    // The statements are gone: a detached stream reads on from memory alone.
    void orphan() { owner_ = nullptr; }

private:
    // Reads the row the statement stands on and the rows after it; false on a failure.
    bool readRest(SqliteRowStore& into);
    QVariant keptValue(int column) const;
    void release();
    void fail(); // keeps the engine's error and lets the statement go

    SqliteStatements* owner_;
    QByteArray text_;
    sqlite3_stmt* st_;          // null once detached or ended
    QVector<FieldType> types_;
    mutable std::vector<ReusedText> texts_; // per column
    std::shared_ptr<SqliteRowStore> kept_; // after detach: the rows from the current one on
    int keptRow_ = 0;
    bool atRow_ = true;
    bool failAtEnd_ = false; // the detach stopped at a failure, reported when the kept rows run out
    long errorNumber_ = 0;
    QString errorText_;
};

} // namespace dbi

#pragma once
// A client-side snapshot of a query's rows, in place of an ADO recordset.
// Fields by index and by case-insensitive name; values Null-aware (a database Null is a
// QVariant that isNull(); an unset value is an invalid QVariant). Date columns come back as
// QDateTime on both engines, Yes/No columns as bool, numbers as double or qlonglong.
// Edits are written back to one base table by its key column: the single table of the
// query's FROM, or the one named with setUpdateTable(). Joins are read-only unless named.
// A forward-only read-only Recordset (no filter or sort) reads its rows from the engine as
// it moves (SQLite) instead of holding them all; what needs more than the next row
// (recordCount, moving back, Find, Filter, Sort, bookmarks, valueAt) turns it into a snapshot
// first, reading the query again when rows were already passed. Rows the engine fails to give
// in the middle of a walk end it: the error goes to the connection's error list and the
// Recordset closes. A statement that may write on the same connection first reads the rest of
// every open walk into memory, so a walk sees its rows as they were when it began; but until
// a walk ends or closes, the SQLite file's read lock stays taken, and other connections wait
// to commit. Static and keyset Recordsets hold their whole snapshot.
#include "connection.h"
#include "schemainfo.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

enum class CursorType { ForwardOnly = 0, Keyset = 1, Dynamic = 2, Static = 3 };
enum class LockType { ReadOnly = 1, Pessimistic = 2, Optimistic = 3, BatchOptimistic = 4 };
enum class EditMode { None = 0, InProgress = 1, Add = 2 };

// ADO's AbsolutePosition values when there is no current row.
constexpr int PosUnknown = -1;
constexpr int PosBOF = -2;
constexpr int PosEOF = -3;

using Bookmark = qint64;

struct FieldInfo {
    QString name;
    FieldType type = FieldType::Text;
    int definedSize = 0;
};

class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Opens the query on the connection and reads all rows. False on failure (errors on conn).
    bool open(const QString& sql, Connection& conn, CursorType cursor = CursorType::Static,
              LockType lock = LockType::ReadOnly, const QVariantList& binds = {});
    // Names the table and key that edits are written to (before or after open).
    void setUpdateTable(const QString& table, const QString& keyColumn = QString());
    // The table edits are written to and its key column, as the writes take them.
    QString writeTable() const;
    QString writeKeyColumn() const;
    bool requery();
    void close();
    bool isOpen() const;
    QString source() const;
    Connection* activeConnection() const;

    // Fields.
    int fieldCount() const;
    FieldInfo field(int index) const;
    int fieldIndex(const QString& name) const; // -1 when absent
    QVariant value(int index) const;
    // Throws AppError 3265 "Item cannot be found in the collection corresponding to the
    // requested name or ordinal." for an unknown name, as ADO does.
    QVariant value(const QString& name) const;
    QVariant operator[](const QString& name) const { return value(name); }
    // Assigning starts an edit of the current row (or fills the row being added).
    void setValue(int index, const QVariant& v);
    void setValue(const QString& name, const QVariant& v);

    // Position.
    bool bof() const;
    bool eof() const;
    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool movePrevious();
    bool move(int rows);
    int recordCount() const;       // rows not deleted
    int absolutePosition() const;  // 1-based, or PosBOF / PosEOF / PosUnknown
    void setAbsolutePosition(int pos);
    Bookmark bookmark() const;
    void setBookmark(Bookmark b);
    // Random access for grid models, without moving the cursor: the row at a 0-based
    // position of the current order (filter and sort applied). Invalid / -1 out of range.
    QVariant valueAt(int position, int field) const;
    Bookmark bookmarkAt(int position) const;

    // Find: criteria "Field op value", op one of = <> < > <= >= LIKE; value 'text' (with ''),
    // #date#, a number, or Null; LIKE takes * and % as wildcards. Searches from the current
    // row (plus skip) forwards or backwards; leaves EOF (forwards) or BOF (backwards) when
    // nothing matches. Returns whether a row was found. Bad criteria throw AppError 3001.
    bool find(const QString& criteria, int skipRecords = 0, bool forward = true);
    // Filter and sort of the snapshot (same criteria, joined by AND / OR; sort "A ASC, B DESC").
    void setFilter(const QString& criteria);
    void setSort(const QString& sort);
    QString filter() const;
    QString sort() const;

    // Edits.
    bool addNew();
    bool update();       // writes the current row (pending only under BatchOptimistic)
    void cancelUpdate();
    bool deleteCurrent(); // deletes the current row (pending only under BatchOptimistic)
    bool updateBatch();   // writes every pending row
    void cancelBatch();
    EditMode editMode() const;

private:
    bool leaveRow(); // writes a pending edit before the cursor moves
    // A forward-only walk becomes a snapshot: the rows not read yet are read whole, or when
    // rows were already passed, the query is read again standing where the walk stood.
    // False (Recordset closed, errors on the connection) on a failure.
    bool settle();
    bool settled() const; // no stream, or settle() succeeded
    void failStream(); // the engine failed in the middle of the rows: errors filled, closed
    void setFilterParsed(const QString& criteria);
    void setSortParsed(const QString& sort);

    struct Impl;
    std::unique_ptr<Impl> d;
};

#pragma once
// Rows added to one table through INSERT statements of many rows each, every value bound.
// A statement holds at most 500 rows and about 16,000 values (both engines take more).
// Where the connection can copy rows (PostgreSQL) they go through COPY instead, about
// a million values a statement.
// Does not: open a transaction (the caller's), or report keys of the rows it wrote.
#include <QString>
#include <QStringList>
#include <QVariantList>

class Connection;

class MultiRowInsert {
public:
    // columns: names as the target table spells them; they are quoted for the engine.
    MultiRowInsert(Connection& db, const QString& table, const QStringList& columns);
    // Releases the prepared statement; rows still queued are not written.
    ~MultiRowInsert();
    MultiRowInsert(const MultiRowInsert&) = delete;
    MultiRowInsert& operator=(const MultiRowInsert&) = delete;

    const QStringList& columns() const { return columns_; }
    // Queues one row (one value per column, in order) and writes the queued rows when a
    // statement is full. False on a database error (errors on the connection).
    bool add(const QVariantList& row);
    // Writes the queued rows. False on a database error.
    bool flush();
    // Rows written so far.
    int written() const { return written_; }

private:
    QString statement(int rows) const;

    Connection& db_;
    QString table_;
    QString head_;
    QString rowText_;
    QStringList columns_;
    QStringList quoted_;
    bool copy_ = false;
    int perStatement_ = 1;
    QString fullStatement_; // of perStatement_ rows, made once
    QVariantList pending_;
    int pendingRows_ = 0;
    int written_ = 0;
};

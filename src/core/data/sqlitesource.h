#pragma once
// An SQLite file read as an import source, through a Connection: its tables, their declared
// column kinds, and their rows. Only SELECTs are run; views are not listed.
#include "sourcedatabase.h"

class SqliteSourceDatabase : public SourceDatabase {
public:
    // Opens the file itself; nullptr with *errors filled when it is no SQLite database.
    static std::unique_ptr<SqliteSourceDatabase> open(const QString& path, QList<DbError>* errors);
    // Reads through a connection already open on an SQLite file (it must outlive this).
    explicit SqliteSourceDatabase(Connection& connection);
    ~SqliteSourceDatabase() override;

    QString fileName() const override;
    QStringList tableNames() const override;
    std::optional<QVector<SourceColumn>> columns(const QString& table) override;
    bool readRows(const QString& table, const QStringList& columns, const RowFn& fn) override;

private:
    explicit SqliteSourceDatabase(std::unique_ptr<Connection> owned);
    // The table's own spelling; empty (error added) when there is none.
    QString tableSpelling(const QString& table);

    std::unique_ptr<Connection> owned_;
    Connection& conn_;
};

#pragma once
// The company database's tables: columns with their kind, defined size, default and the
// indexes, in one list that yields the DDL of both engines and answers the data layer's
// questions (SchemaInfo). Views are not defined here (see viewregistry.h); their columns
// are learnt by resolving the SQLite view texts against these tables.
// Not handled: sizes are the catalogue's, whatever an older database file declares.
#include "core/data/schemainfo.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

class Connection;
class Dialect;

enum class ColumnKind { Key, Integer, Number, YesNo, Date, Text, Memo, Bytes };

struct CatalogColumn {
    QString name;
    ColumnKind kind = ColumnKind::Text;
    int size = 0;         // characters, for Text
    QString defaultValue; // an SQL literal; empty for none
    bool notNull = false;
};

struct CatalogIndex {
    QString name;
    QStringList columns;
    bool unique = false;
    QString where; // a partial index's condition; empty for a whole one
};

struct CatalogTable {
    QString name;
    QVector<CatalogColumn> columns;
    QVector<CatalogIndex> indexes;

    // A column by name in any letter case; nullptr when absent.
    const CatalogColumn* column(const QString& name) const;
    // The first column when it is a key; empty for a table without key (LastNum).
    QString keyColumn() const;
};

// The template "Invent.ddb" keeps item descriptions to 50 characters; the others take 255.
enum class TableVariant { Standard, ShortDescriptions };

// Every table, in creation order.
const QVector<CatalogTable>& CatalogTables(TableVariant variant = TableVariant::Standard);
// A table by name in any letter case; nullptr when unknown.
const CatalogTable* FindCatalogTable(const QString& name);
// The kind and size the data layer reports for a column.
ColumnInfo CatalogColumnInfo(const CatalogColumn& column);

// What the database db is open on lacks of what the program uses: each table with every column
// of the catalogue, and every view of the registry (viewregistry.h), as "table vendor",
// "column invoice.total" or "view customerbalance2", tables with their columns in the
// catalogue's order, then the views in creation order; empty when it lacks nothing. The
// tables and views the connection's unquoted names reach count (on PostgreSQL those of the
// login's search path). A view is taken by its name: its text is not compared. *holdsTables,
// when given, tells whether it holds any table at all. False when a query fails, with the
// errors on db. An older database that the version check brings up to date:
// MissingAfterVersionCheck (versioncheck.h).
bool MissingProgramTables(Connection& db, QStringList* missing, bool* holdsTables = nullptr);
// Whether what a database lacks (MissingProgramTables) is every table of the program's, or its
// key column: the tables it holds are another program's, not the program's with parts missing.
bool LacksEveryProgramTable(const QStringList& missing);
// The first three of what a database lacks, for a message: "table invoice, table sorder and
// 40 more".
QString MissingProgramTablesText(const QStringList& missing);

// The DDL of one engine: every CREATE TABLE, then every CREATE INDEX (no trailing ";").
QStringList TableStatements(const Dialect& dialect, TableVariant variant = TableVariant::Standard);
// The PostgreSQL table script ("InvSQL.psw"): the citext extension, tables, indexes, each
// statement ending in ";" and a line break.
QString TableScriptText();

// A column of a view as SQLite resolves it; info is set when the column is a plain table column.
struct ViewColumn {
    QString name;
    std::optional<ColumnInfo> info;
};
// The columns of a registry view in order; empty when the view is unknown or does not resolve.
QVector<ViewColumn> ViewColumns(const QString& view);

// The catalogue's answers to the data layer.
class SchemaCatalog : public SchemaInfo {
public:
    std::optional<ColumnInfo> column(const QString& table, const QString& column) const override;
    std::optional<ColumnInfo> columnByName(const QString& column) const override;
    QString keyColumn(const QString& table) const override;
    QString canonicalName(const QString& anyCase) const override;
    QString columnSpelling(const QString& relation, const QString& column) const override;
};

// Installs the catalogue as the data layer's schema information (once, at start).
void InstallSchemaInfo();

#pragma once
// Builds a company database's tables and views on an open connection. Each routine runs its
// statements one by one in one transaction, checking every result: the first failure rolls
// all back and leaves the engine's errors on the connection, followed by a line naming the
// statement that failed.
#include "schemacatalog.h"

#include <QString>
#include <QStringList>
#include <functional>

class Connection;

// Every table and index of the catalogue (on PostgreSQL with the citext extension first).
bool CreateTables(Connection& conn, TableVariant variant = TableVariant::Standard);
// Every view of the registry, in creation order, in the connection's dialect.
bool CreateViews(Connection& conn);
// Tables, then views, in one transaction.
bool CreateDatabaseObjects(Connection& conn, TableVariant variant = TableVariant::Standard);
// Runs an SQL script (statements separated by ";"), each statement on its own.
bool RunTableScript(Connection& conn, const QString& script);

// Runs work in one transaction: commits when it returns true, else rolls back and leaves the
// errors of the failure on conn.
bool RunInTransaction(Connection& conn, const std::function<bool()>& work);

// The statements of a script: split at ";" outside quotes and comments, trimmed, empty ones dropped.
QStringList SplitSqlScript(const QString& script);

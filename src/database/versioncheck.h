#pragma once
// The schema version check that runs on a fresh connection, and the manual upgrade of the
// report views ("Update old Database ").
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class Connection;
struct ViewText;

// This build's version: its stamp "3.2.6" and its number 302006.
QString ProgramVersionStamp();
long ProgramVersionNumber();

// The version number of a Company.TaxHead value: major * 100000 + minor * 1000 + revision.
// No point: 0. One point: the major alone. Two or more: major, minor, and the whole rest after
// the second point as revision. A part that is not a whole number counts 0; Null is "".
long DatabaseVersionNumber(const QVariant& taxHead);

// Makes sure the Company row exists, brings what changed since its TaxHead version up to date
// (TransferReport rebuilt up to 1.0.1; orphan lines of SQLite databases purged before 3.0.1)
// and stamps this version, all in one transaction. False on failure: nothing changed, and the
// errors are left in the connection's error list for the caller to show.
bool CheckDatabaseVersion(Connection& conn, long providerKind);
// The same on DbConnection and DbProviderKind; false also when there is no connection.
bool CheckDatabaseVersion();

// Whether the connection's tables include table (letter case ignored); false without a
// connection. Offered; no command calls it.
bool TableExists(const QString& table, Connection* conn);

// The eight report views the upgrade rebuilds, in the order they are created.
const QStringList& UpgradeViewNames();

// Where the upgrade takes a view's text from: the registry unless a test gives its own.
using ViewTextSource = std::function<const ViewText*(const QString& name)>;

// Drops the eight report views (and views built on them) and creates them again from the
// engine's own texts, in one transaction. On failure everything is rolled back, the failing
// view's name is put in failedView, and the errors stay in the connection's error list.
bool RebuildUpgradeViews(Connection& conn, long providerKind, QString* failedView,
                         const ViewTextSource& source = ViewTextSource());

// The command "Update old Database " (menu entry mnuUpgrade): connects, rebuilds the views,
// and shows "Successful Database Update", or the errors and "Database Update failed at view ".
void UpgradeOldDatabase();

// Installs the version check (and the login) as steps of ConnectDatabase. Call once at start.
void InstallDatabaseHooks();

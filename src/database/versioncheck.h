#pragma once
// The schema version check that runs on a fresh connection, and the rebuild of the report
// views that the command "Update old Database " runs (database/ui/databasecommands.h).
// This build's version is ProgramVersionStamp() of core/base/version.h.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class Connection;
struct ViewText;

// The version number of a Company.TaxHead value: major * 100000 + minor * 1000 + revision.
// No point: 0. One point: the major alone. Two or more: major, minor, and the whole rest after
// the second point as revision. A part that is not a whole number counts 0; Null is "".
long DatabaseVersionNumber(const QVariant& taxHead);

// Makes sure the Company row exists, brings what changed since its TaxHead version up to date
// (TransferReport rebuilt up to 1.0.1; orphan lines of SQLite databases purged before 3.0.1)
// and stamps this version (a row carrying it already is not written again, so a database the
// user may only read opens), all in one transaction. False on failure: nothing changed, and the
// errors are left in the connection's error list for the caller to show.
bool CheckDatabaseVersion(Connection& conn, long providerKind);

// What the database conn is open on lacks of what the program uses (MissingProgramTables,
// schemacatalog.h) once this check has brought it up to date, as opening it in the program
// would: the check runs within a transaction that is then rolled back, so the database is
// left as it was. Where the check cannot run (it lacks what the check reads, or may only be
// read), what the database lacks as it stands. False when the queries fail, with the errors
// on conn.
bool MissingAfterVersionCheck(Connection& conn, QStringList* missing, bool* holdsTables = nullptr);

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

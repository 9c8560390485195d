#pragma once
// Connection strings of the provider kinds with the program's file passwords, the shared
// connection to the company database (opened on first use and whenever the wanted string
// changed), the company settings and number formats, and the database error box.
#include <QString>

class Connection;

// The company database password and the sibling database password: settings of the program
// (per-user store keys DatabasePassword and SiblingDatabasePassword). Never logged or shown.
QString CompanyDatabasePassword();
QString SiblingDatabasePassword();

// The connection string of the company database for a provider kind "0" to "5" (0, 1, 5 an
// SQLite file, 2 a PostgreSQL server host[:port], 3 and 4 an ODBC data source); "" for a kind
// outside 0 to 5. A kind that is not a number throws AppError 13 "Type mismatch" for the
// caller's error box. Changes no shared state: DbProviderKind is set by whoever chooses the
// company database and by ConnectDatabase.
QString BuildConnectionString(const QString& kind, const QString& database, const QString& user,
                              const QString& password, const QString& server);
// The same for a database an import reads; kinds 0 and 1 carry the sibling database password.
QString BuildSourceConnectionString(const QString& kind, const QString& database, const QString& user,
                                    const QString& password, const QString& server);

// Opens DbConnection with DbConnectionString when there is none (version check, Company row:
// login, caption, company settings, number formats), or reopens it when the wanted string
// changed (login, caption, company settings only). DbProviderKind tells the string's kinds 0
// and 1 apart and becomes the kind of the connection opened. True when open; false after the
// failure was reported (error list, "Not connect with Database"), with DbConnection dropped.
// A Cancel of the administrator login drops the connection and returns false without boxes; a
// server database without the program's tables gets NoProgramTablesMessage alone.
// A connection that was closed without being dropped is opened anew like a missing one. A server
// session the server ended is opened again with the login kept (Connection::ensureSession); while
// the server does not take it back, that is told and false returned, the connection and the
// caption kept.
bool ConnectDatabase();
// The same for SourceDbConnection / SourceDbConnectionString / SourceDbProviderKind (login
// only; failure message "Not connect with destination Database"). A file string naming a Jet
// file opens it through the source interface alone (SourceDb, no connection); an SQLite file is
// opened on SourceDbConnection and also offered as SourceDb. The Company row's AdminName and
// AdminPwd serve the login in both. A failure drops SourceDb too.
bool ConnectSourceDatabase();
// Closes and drops the import source (SourceDb and SourceDbConnection).
void ReleaseSourceDatabase();

// Why DbConnectionString is empty, given by whoever prepared it from a setting it could not
// use (a Type that is no kind, say): ConnectDatabase then reports this text in its error list
// rather than the engine's "Provider cannot be found". An empty text clears it.
void SetConnectionStringProblem(const QString& text);

// The one message for a server database that does not hold the program's tables: names the
// database, the server and the option that makes the tables.
QString NoProgramTablesMessage(const QString& database, const QString& server);

// The error list of DbConnection / of a connection: one box with the error icon, a line
// "<number> - <description>" + CR LF per error (an empty box for none); what ToldServerRefusal
// tells is told instead.
void ShowDbErrors();
void ShowConnectionErrors(Connection* connection);

// What an action on a connection met, in the program's words where the program knows better
// than the error list: a server session that was lost (its error's own words), a right the login
// lacks (what it lacks and the administrator's lines that mend it, as a start tells them), a
// database that takes no changes (the line that makes it take them). Empty for other errors.
// Reads what it tells outside a transaction only; the connection's errors stay as they were.
QString ToldServerRefusal(Connection& connection);
// The same for the text of an error box that is the last refusal DbConnection's server gave;
// empty otherwise. The program's wiring has every error box ask it (SetErrorTextTeller).
// Sets *toldAlready where that text was told already since the key or click that began the
// action (NoteActionBegins): one box for one action.
QString ToldErrorText(const QString& description, bool* toldAlready = nullptr);
// A window whose every key and click begins an action says so at each: a refusal told in the
// program's words is told once in it (ShowConnectionErrors, ToldErrorText). At the window's end
// no action is under way, and every refusal is told again.
void NoteActionBegins();
void NoteActionsEnd();

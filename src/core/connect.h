#pragma once
// Connection strings of the provider kinds, the shared connection to the company database
// (opened on first use and whenever the wanted string changed), the company settings and
// number formats, and the database error box.
#include <QString>

class Connection;

// The company database password and the sibling database password: settings of the program
// (per-user store keys DatabasePassword and SiblingDatabasePassword). Never logged or shown.
QString CompanyDatabasePassword();
QString SiblingDatabasePassword();

// The connection string of the company database for a provider kind "0" to "5" (0, 1, 5 an
// SQLite file, 2 a PostgreSQL server host[:port], 3 and 4 an ODBC data source). Sets
// DbProviderKind to the kind as a number first; a kind outside 0 to 5 gives "". A kind that is
// not a number throws AppError 13 "Type mismatch" for the caller's error box.
// Each value is quoted when it holds ; ' " or outer blanks, so no value can add keys.
QString BuildConnectionString(const QString& kind, const QString& database, const QString& user,
                              const QString& password, const QString& server);
// The same for a database an import reads; kinds 0 and 1 carry the sibling database password.
// Also sets DbProviderKind.
QString BuildSourceConnectionString(const QString& kind, const QString& database, const QString& user,
                                    const QString& password, const QString& server);

// Opens DbConnection with DbConnectionString when there is none (version check, Company row:
// login, caption, company settings, number formats), or reopens it when the wanted string
// changed (login, caption, company settings only). True when open; false after the failure
// was reported (error list, "Not connect with Database"), with DbConnection dropped.
// A Cancel of the administrator login drops the connection and returns false without boxes.
// A connection that was closed without being dropped is opened anew like a missing one.
bool ConnectDatabase();
// The same for SourceDbConnection / SourceDbConnectionString (login only; failure message
// "Not connect with destination Database").
bool ConnectSourceDatabase();

// The error list of DbConnection / of a connection: one box, a line "<number> - <description>"
// + CR LF per error (an empty box for none).
void ShowDbErrors();
void ShowConnectionErrors(Connection* connection);
// The text of that box.
QString ConnectionErrorsText(const Connection* connection);

// The display format of prices or amounts with this many decimals: "###,##0." + that many
// "0", or "###,##0" for none.
QString NumberFormatFor(long decimals);
// Formats a number with a format of the kind "###,##0.000", "#0.00", "#0" using the user's
// locale separators: grouping when the integer part holds ",", as many decimals as the
// format's "0" and "#" after ".", trailing "#" decimals dropped when zero; halves rounded
// away from zero. Does not: literal text, sections for negatives, percent or exponents.
QString FormatNumber(double value, const QString& format);

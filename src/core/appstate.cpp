/*
 * Defines the program-wide variables with the values they hold until settings are read or a
 * database is opened. They are plain globals without locking or change notices, so a reader sees
 * whatever was written last.
 */
#include "appstate.h"

#include "core/base/programfolder.h"
#include "core/data/connection.h"
#include "core/data/sourcedatabase.h"

std::unique_ptr<Connection> DbConnection;
QString DbConnectionString;
QString OpenedConnectionString;
long DbProviderKind = 0;
std::unique_ptr<Connection> SourceDbConnection;
QString SourceDbConnectionString;
long SourceDbProviderKind = 0;
// Defined after SourceDbConnection, so at exit it is destroyed first: an SQLite source reads over
// that connection.
std::unique_ptr<SourceDatabase> SourceDb;

QString AppTitle = DefaultAppTitle;
bool AdminMode = false;
long CurrentUserKey = 0;
bool NoAccountingLink = false;

QString OurCompanyName;
QString CompanyEmail;
QString SmtpServer;
bool UseSmtpAuth = false;
long PriceDecimals = 0;
QString PriceFormat;
long AmountDecimals = 0;
QString AmountFormat;

QString MainFontName;
float MainFontSize = 8;
long MainCharset = 1;
long MainForeColor = 0;
bool MainFontBold = false;
bool MainFontItalic = false;

QVector<long> PrintKeys;
QVector<QString> PrintNames;

QString MainIniPath() { return ProgramPath("Stocklane.ini"); }
QString GridIniPath() { return ProgramPath("InventGr.ini"); }

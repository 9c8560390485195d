#pragma once
// The state shared by every window for the whole run (the program's shared module).
// Windows read and write these directly.
#include "core/base/version.h"

#include <QString>
#include <QVector>
#include <memory>

class Connection;
class SourceDatabase;

// Connection and provider.
extern std::unique_ptr<Connection> DbConnection;   // the open company database, or null
extern QString DbConnectionString;
extern QString OpenedConnectionString;
// The kind of the company database: as chosen with DbConnectionString (it tells the string's
// kinds 0 and 1 apart), then the kind of the connection ConnectDatabase opened.
extern long DbProviderKind;
extern std::unique_ptr<Connection> SourceDbConnection; // a database that data is imported from
extern QString SourceDbConnectionString;
extern long SourceDbProviderKind;
// The import source as ConnectSourceDatabase opened it, read through the source interface: a
// Jet file (then SourceDbConnection is null), or an SQLite file over SourceDbConnection.
// Null while no source is open, and for a server source.
extern std::unique_ptr<SourceDatabase> SourceDb;

// Application.
extern QString AppTitle;                // "Wrenfold Inventory System"
extern bool AdminMode;
extern long CurrentUserKey;
extern bool NoAccountingLink;

// Company settings and number formats (filled by ConnectDatabase).
extern QString OurCompanyName;
extern QString CompanyEmail;
extern QString SmtpServer;
extern bool UseSmtpAuth;
extern long PriceDecimals;
extern QString PriceFormat;
extern long AmountDecimals;
extern QString AmountFormat;

// User-interface font (section Main_Font of the main settings file).
extern QString MainFontName;
extern float MainFontSize;
extern long MainCharset;
extern long MainForeColor;
extern bool MainFontBold;
extern bool MainFontItalic;

// Print lists: record keys and their numbers or names, filled before a preview, print run,
// HTML export or e-mail.
extern QVector<long> PrintKeys;
extern QVector<QString> PrintNames;

// The main settings file and the grid layout file, in the program folder.
QString MainIniPath();
QString GridIniPath();

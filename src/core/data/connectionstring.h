#pragma once
// Connection strings: the parsed key=value pairs a Connection opens by, and the strings of
// the provider kinds. Building a string changes nothing else: the kind is the caller's.
#include <QList>
#include <QPair>
#include <QString>

// The parsed key=value pairs of a connection string (keys case-insensitive; values may be
// 'quoted' or "quoted", with the quote doubled inside).
class ConnectionString {
public:
    static ConnectionString parse(const QString& text);
    QString value(const QString& key) const; // empty when absent
    bool contains(const QString& key) const;
    // Quotes a value for a connection string when it holds ; ' " or outer blanks.
    static QString quoteValue(const QString& value);

private:
    QList<QPair<QString, QString>> pairs_;
};

// The connection string of a provider kind 0 to 5 (0, 1 an SQLite file with the file password
// filePassword, 5 one without; 2 a PostgreSQL server host[:port]; 3 and 4 an ODBC data
// source); "" for a kind outside 0 to 5. Each value is quoted when it holds ; ' " or outer
// blanks, so no value can add keys.
QString ConnectionStringFor(long kind, const QString& database, const QString& user, const QString& password,
                            const QString& server, const QString& filePassword);

// The database file a connection string opens (an SQLite provider's data source); empty for a
// server database or an ODBC data source.
QString DatabaseFileOf(const QString& connectionString);
// Whether a connection string opens a database of a PostgreSQL server (its provider's).
bool NamesServerDatabase(const QString& connectionString);

// A PostgreSQL server as the login window and the settings name it: "host", "host:port",
// "[IPv6 address]" or "[IPv6 address]:port"; an IPv6 address without brackets ("::1",
// "fe80::1%eth0") is all host. Any other text with more than one colon is none of these.
struct ServerAddress {
    // What a connection opens: the host without brackets (empty when none is given) and the
    // port, 5432 unless one is given. A text that is not one of the forms above, or whose port
    // is not a number from 1 to 65535, is all host: the open fails naming it.
    QString host;
    int port = 5432;
    // What was typed, for telling what is wrong with it.
    QString typedHost;      // the part before the port, without brackets
    bool hasPort = false;   // a colon follows the host
    QString portText;       // what follows that colon
    bool portValid = true;  // false when that is not a number from 1 to 65535
    // false for a "[" without its "]", anything but ":port" after it, or more than one colon
    // outside brackets in a text that is no IPv6 address
    bool wellFormed = true;
};
ServerAddress SplitServerAddress(const QString& server);

/*
 * Reads "key=value;" text into an ordered list of pairs and writes such text for the provider
 * kinds. The two halves are tied by quoting: what quoteValue wraps, parse unwraps to the same
 * value. The questions about a string, such as its database file, parse it afresh on each call, so
 * nothing is kept between them. A server text is split separately into host and port, and one that
 * does not fit is kept whole as the host.
 */
#include "connectionstring.h"

#include <arpa/inet.h>

ConnectionString ConnectionString::parse(const QString& text)
{
    ConnectionString cs;
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        const int eq = int(text.indexOf('=', i));
        // No '=' is left: what remains, such as a blank after the last ';', is dropped.
        if (eq < 0)
            break;
        const QString key = text.mid(i, eq - i).trimmed();
        int j = eq + 1;
        while (j < n && text.at(j).isSpace())
            ++j;
        QString value;
        if (j < n && (text.at(j) == '\'' || text.at(j) == '"')) {
            const QChar q = text.at(j++);
            while (j < n) {
                if (text.at(j) == q) {
                    // A doubled quote is one quote of the value, so 'it''s' gives it's; a single
                    // one ends it.
                    if (j + 1 < n && text.at(j + 1) == q) {
                        value += q;
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += text.at(j++);
            }
            // Searched from behind the closing quote, so a ';' inside the quotes stays in the
            // value. Text between that quote and the next ';' is skipped.
            const int semi = int(text.indexOf(';', j));
            i = semi < 0 ? n : semi + 1;
        } else {
            const int semi = int(text.indexOf(';', j));
            value = text.mid(j, (semi < 0 ? n : semi) - j).trimmed();
            i = semi < 0 ? n : semi + 1;
        }
        if (!key.isEmpty())
            cs.pairs_.append({key, value});
    }
    return cs;
}

QString ConnectionString::value(const QString& key) const
{
    // The first pair wins when a key occurs twice.
    for (const auto& p : pairs_)
        if (p.first.compare(key, Qt::CaseInsensitive) == 0)
            return p.second;
    return {};
}

bool ConnectionString::contains(const QString& key) const
{
    for (const auto& p : pairs_)
        if (p.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString ConnectionString::quoteValue(const QString& value)
{
    // Outer blanks count because parse trims unquoted values. A '=' needs no quotes: parse looks
    // for it to end a key, then reads the value up to the ';'.
    const bool needs = value.contains(';') || value.contains('\'') || value.contains('"') ||
                       (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
    if (!needs)
        return value;
    if (!value.contains('\''))
        return '\'' + value + '\'';
    if (!value.contains('"'))
        return '"' + value + '"';
    // Both quote kinds occur, so apostrophes wrap and the inner ones are doubled: it's "x" becomes
    // 'it''s "x"'.
    QString v = value;
    return '\'' + v.replace('\'', QStringLiteral("''")) + '\'';
}


namespace {

// A value after "key=".
QString plain(const QString& v) { return ConnectionString::quoteValue(v); }
// A value after "key= " that the string shape puts between apostrophes.
QString quoted(const QString& v)
{
    // A result that differs from v is already wrapped, and a second pair would garble it: ''a;b''
    // reads back as empty.
    const QString q = ConnectionString::quoteValue(v);
    return q != v ? q : QLatin1Char('\'') + v + QLatin1Char('\'');
}

} // namespace

QString ConnectionStringFor(long kind, const QString& database, const QString& user, const QString& password,
                            const QString& server, const QString& filePassword)
{
    switch (kind) {
    case 0:
    case 1:
        return QStringLiteral("Provider=SQLite;Data Source=") + plain(database)
               + QStringLiteral(";Mode=Share Deny None;Database Password=") + plain(filePassword);
    case 2:
        return QStringLiteral("Provider= 'PostgreSQL' ;Persist Security Info=True;User ID= ") + quoted(user)
               + QStringLiteral(";Password= ") + quoted(password) + QStringLiteral(";Initial Catalog= ")
               + quoted(database) + QStringLiteral(";Data Source=") + plain(server)
               + QStringLiteral(";Connect Timeout=0");
    case 3:
        return QStringLiteral("Provider= 'ODBC';Persist Security Info=False;Data Source= ") + quoted(server)
               + QStringLiteral(";Connect Timeout=0;Initial Catalog= ") + quoted(database);
    case 4:
        return QStringLiteral("Provider= 'ODBC';Password= ") + quoted(password)
               + QStringLiteral(";Persist Security Info=True;User ID= ") + quoted(user)
               + QStringLiteral(";Data Source= ") + quoted(server) + QStringLiteral(";Connect Timeout=0;Initial Catalog= ")
               + quoted(database);
    case 5:
        return QStringLiteral("Provider= 'SQLite';Persist Security Info=False;Data Source= ") + quoted(database);
    default:
        return QString();
    }
}

QString DatabaseFileOf(const QString& connectionString)
{
    const ConnectionString cs = ConnectionString::parse(connectionString);
    if (!cs.value(QStringLiteral("Provider")).contains(QLatin1String("SQLite"), Qt::CaseInsensitive))
        return QString();
    return cs.value(QStringLiteral("Data Source"));
}

bool NamesServerDatabase(const QString& connectionString)
{
    return ConnectionString::parse(connectionString)
        .value(QStringLiteral("Provider"))
        .contains(QLatin1String("postgres"), Qt::CaseInsensitive);
}

namespace {

// An IPv6 address as written without brackets, its zone after a "%" ("fe80::1%eth0").
bool isBareIPv6Address(const QString& text)
{
    const qsizetype percent = text.indexOf(QLatin1Char('%'));
    // Refuses an empty address or an empty zone. Without a '%' percent is -1, which left() below
    // takes as the whole text; an empty text is refused too, its size() - 1 also being -1.
    if (percent == 0 || percent == text.size() - 1)
        return false;
    // inet_pton takes no zone, so it gets the part before the '%'.
    const QByteArray address = text.left(percent).toLatin1();
    in6_addr parsed{};
    return inet_pton(AF_INET6, address.constData(), &parsed) == 1;
}

} // namespace

ServerAddress SplitServerAddress(const QString& server)
{
    ServerAddress a;
    const QString text = server.trimmed();
    QString rest;
    // Brackets are tested first, as the address inside them has colons of its own.
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        a.typedHost = text.mid(1, close < 0 ? -1 : close - 1).trimmed();
        rest = close < 0 ? QString() : text.mid(close + 1);
        a.wellFormed = close >= 0 && (rest.isEmpty() || rest.startsWith(QLatin1Char(':')));
    } else if (text.count(QLatin1Char(':')) == 1) {
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        a.typedHost = text.left(colon).trimmed();
        rest = text.mid(colon);
    } else {
        a.typedHost = text; // a name, an IPv4 address or a bare IPv6 address
        // More colons than a port takes, and no IPv6 address ("localhost:5432:1").
        a.wellFormed = text.count(QLatin1Char(':')) < 2 || isBareIPv6Address(text);
    }
    if (a.wellFormed && !rest.isEmpty()) {
        a.hasPort = true;
        a.portText = rest.mid(1).trimmed();
        bool ok = false;
        const int port = a.portText.toInt(&ok);
        // front() is reached only after toInt succeeded, so not on the empty port of "db:". The
        // digit test refuses a sign, which toInt accepts: "+5432".
        a.portValid = ok && port >= 1 && port <= 65535 && a.portText.front().isDigit();
        if (a.portValid)
            a.port = port;
    }
    // "db:5433" gives host "db" and port 5433; "db:99999" gives host "db:99999" and leaves the
    // port at 5432.
    a.host = a.wellFormed && a.portValid ? a.typedHost : text;
    return a;
}

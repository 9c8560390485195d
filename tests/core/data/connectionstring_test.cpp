// Connection strings: the shapes of the provider kinds, and values that cannot add keys.
#include "core/data/connectionstring.h"

#include <gtest/gtest.h>

// Pins the text that ConnectionStringFor writes for a provider kind, then feeds such text to
// ConnectionString::parse to show that a value comes back whole. The two must agree on quoting:
// what one writes around a value, the other has to take off again. SplitServerAddress is checked
// apart from them. The tests run tables of cases in a loop and share no state.
TEST(ConnectionStrings, ShapesOfTheProviderKinds)
{
    struct Case {
        long kind;
        const char* expected;
    };
    // Kinds 0 and 1 give the same text, with the database as Data Source and the file password,
    // which the other kinds leave out. Kinds 2, 3 and 4 put the server in Data Source and the
    // database in Initial Catalog. The kinds 7 and -1 give an empty text, not a default provider.
    const Case cases[] = {
        {2, "Provider= 'PostgreSQL' ;Persist Security Info=True;User ID= 'sa';Password= '';Initial Catalog= 'inventory';"
            "Data Source=127.0.0.1;Connect Timeout=0"},
        {0, "Provider=SQLite;Data Source=inventory;Mode=Share Deny None;Database Password=qatumo7741"},
        {1, "Provider=SQLite;Data Source=inventory;Mode=Share Deny None;Database Password=qatumo7741"},
        {5, "Provider= 'SQLite';Persist Security Info=False;Data Source= 'inventory'"},
        {3, "Provider= 'ODBC';Persist Security Info=False;Data Source= '127.0.0.1';Connect Timeout=0;Initial Catalog= 'inventory'"},
        {4, "Provider= 'ODBC';Password= '';Persist Security Info=True;User ID= 'sa';Data Source= '127.0.0.1';"
            "Connect Timeout=0;Initial Catalog= 'inventory'"},
        {7, ""},
        {-1, ""},
    };
    // The arguments stay the same for all rows, so a row also shows which of them its kind drops;
    // the null password is still written, as an empty quoted value, by kinds 2 and 4.
    for (const Case& c : cases)
        EXPECT_EQ(ConnectionStringFor(c.kind, QStringLiteral("inventory"), QStringLiteral("sa"), QString(),
                                      QStringLiteral("127.0.0.1"), QStringLiteral("qatumo7741")),
                  QLatin1String(c.expected))
            << c.kind;
}

TEST(ConnectionStrings, ValuesCannotAddKeys)
{
    struct Case {
        const char* kind;
        const char* key;
        QString value;
    };
    // The values hold the characters that delimit the text. In the first row an unguarded
    // semicolon would end Data Source at "/tmp/a" and start a second Provider key; the leading
    // space of " host" must survive although the builder itself writes spaces around quoted
    // values.
    const Case cases[] = {
        {"0", "Data Source", QStringLiteral("/tmp/a;Provider=Evil.idb")},
        {"5", "Data Source", QStringLiteral("/tmp/O'Hara's;x=1.idb")},
        {"2", "Password", QStringLiteral("pw';Initial Catalog='other")},
        {"2", "User ID", QStringLiteral("a\"b")},
        {"2", "Data Source", QStringLiteral(" host;Connect Timeout=9")},
        {"4", "Password", QStringLiteral("p;q")},
    };
    for (const Case& c : cases) {
        const QString k = QLatin1String(c.kind);
        const QString key = QLatin1String(c.key);
        // Only the argument behind the tested key takes the value, the others get short fillers.
        // Data Source is the server for kind 2 but the database file for kinds 0 and 5, hence the
        // test on k.
        const QString text =
            ConnectionStringFor(k.toLong(), key == QLatin1String("Data Source") && k != QLatin1String("2") ? c.value : QStringLiteral("db"),
                                key == QLatin1String("User ID") ? c.value : QStringLiteral("u"),
                                key == QLatin1String("Password") ? c.value : QStringLiteral("p"),
                                key == QLatin1String("Data Source") && k == QLatin1String("2") ? c.value : QStringLiteral("h"),
                                QStringLiteral("file-pw"));
        const ConnectionString parsed = ConnectionString::parse(text);
        EXPECT_EQ(parsed.value(key), c.value) << text.toStdString();
        // The password row tries to close its quote and set Initial Catalog to "other"; the
        // database must still read "db".
        if (k == QLatin1String("2"))
            EXPECT_EQ(parsed.value(QStringLiteral("Initial Catalog")), QStringLiteral("db")) << text.toStdString();
        EXPECT_FALSE(parsed.value(QStringLiteral("Provider")).contains(QStringLiteral("Evil")));
    }
}

// The server box's forms: a host, a host and port, an IPv6 address bare or in brackets, with a
// port only in brackets. More colons than that are no form at all, not an address: the open
// would name "[localhost:5432:1]:5432" as a server that does not answer.
TEST(ServerAddresses, TheServerBoxFormsAndTextsOfNone)
{
    const struct Case {
        const char* server;
        const char* host; // what a connection opens
        int port;
        // Independent of portValid: "host:" has a good form but no usable port, while "a:b:c" has
        // a bad form and no port to complain of. In both the host keeps the whole text and the
        // port stays 5432.
        bool wellFormed;
        bool portValid;
    } cases[] = {
        {"localhost", "localhost", 5432, true, true},
        {"localhost:5433", "localhost", 5433, true, true},
        {"::1", "::1", 5432, true, true},
        {"fe80::1", "fe80::1", 5432, true, true},
        {" fe80::1%eth0 ", "fe80::1%eth0", 5432, true, true},
        {"::ffff:192.168.1.10", "::ffff:192.168.1.10", 5432, true, true},
        {"[::1]", "::1", 5432, true, true},
        {"[::1]:5493", "::1", 5493, true, true},
        {"host:", "host:", 5432, true, false},
        {"localhost:5432:1", "localhost:5432:1", 5432, false, true},
        {"a:b:c", "a:b:c", 5432, false, true},
        {"fe80::1%", "fe80::1%", 5432, false, true},
        {"%eth0::1", "%eth0::1", 5432, false, true},
        {"1::2::3", "1::2::3", 5432, false, true},
        {"[::1", "[::1", 5432, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        const ServerAddress a = SplitServerAddress(QLatin1String(c.server));
        EXPECT_EQ(a.host, QLatin1String(c.host));
        EXPECT_EQ(a.port, c.port);
        EXPECT_EQ(a.wellFormed, c.wellFormed);
        EXPECT_EQ(a.portValid, c.portValid);
    }
}

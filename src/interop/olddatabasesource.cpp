/*
 * Decides whether two paths or two connection strings lead to one database, and reads the stored
 * login of an older one. Each comparison first brings both sides to a common form and answers
 * false when a side cannot be identified.
 */
#include "olddatabasesource.h"

#include "core/appstate.h"
#include "core/base/inifile.h"
#include "core/data/connectionstring.h"
#include "core/encryption.h"

#include <QFileInfo>

namespace {

struct ServerDatabase {
    QString host;
    int port = 5432;
    QString database;
};

ServerDatabase serverDatabaseOf(const QString& connectionString)
{
    const ConnectionString cs = ConnectionString::parse(connectionString);
    ServerDatabase s;
    s.database = cs.value(QStringLiteral("Initial Catalog")).trimmed();
    const ServerAddress address = SplitServerAddress(cs.value(QStringLiteral("Data Source")));
    QString host = address.host.toLower();
    s.port = address.port;
    // "LOCALHOST" and "::1" both end as "localhost". No other name is resolved here, so a machine
    // given once by name and once by address counts as two servers.
    if (host.isEmpty() || host == QLatin1String("127.0.0.1") || host == QLatin1String("::1"))
        host = QStringLiteral("localhost");
    s.host = host;
    return s;
}

} // namespace

bool SameDatabaseFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QString ca = QFileInfo(a).canonicalFilePath();
    // The canonical path of a missing file is empty; without this check two missing files would
    // count as the same.
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

bool SameServerDatabase(const QString& a, const QString& b)
{
    const ServerDatabase sa = serverDatabaseOf(a);
    const ServerDatabase sb = serverDatabaseOf(b);
    // Database names are compared with their case kept, unlike hosts.
    return !sa.database.isEmpty() && sa.database == sb.database && sa.host == sb.host && sa.port == sb.port;
}

OldServerLogin ReadOldServerLogin()
{
    const QString ini = MainIniPath();
    const QString section = QStringLiteral("InventoryOld");
    OldServerLogin login;
    // Only the password is deciphered; the other entries are used as read.
    login.password = DecryptText(ReadIniString(ini, section, QStringLiteral("Password"), QString()), CipherSettingsKey());
    login.user = ReadIniString(ini, section, QStringLiteral("UserID"), QStringLiteral("sa"));
    login.server = ReadIniString(ini, section, QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
    login.database = ReadIniString(ini, section, QStringLiteral("DatabaseSQL"), QStringLiteral("inventory"));
    return login;
}

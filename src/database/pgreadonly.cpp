/*
 * Asks the open session whether its transactions are read-only and turns the answer into a message
 * for the user. One query fetches the state, the standby flag and the setting's source; the source
 * then picks both the reason and the psql line that undoes it. Nothing is changed on the server
 * here: the SQL is only text for the administrator.
 */
#include "pgreadonly.h"

#include "core/data/connection.h"
#include "core/data/recordset.h"

QString PgReadOnlyMessage(Connection& db, const PgServerLogin& login, const QString& database, const QString& then)
{
    std::unique_ptr<Recordset> rs = db.query(QStringLiteral(
        "select current_setting('transaction_read_only') = 'on', pg_is_in_recovery(), (select source from pg_settings "
        "where name = 'default_transaction_read_only')"));
    // A failed query ends here like a session that takes changes, so an empty result alone does
    // not prove the database writable.
    if (!rs || rs->eof() || !rs->value(0).toBool())
        return QString();
    const bool standby = rs->value(1).toBool();
    const QString source = rs->value(2).toString();
    rs.reset();
    // Tested before the source: a standby is read-only whatever default_transaction_read_only
    // says, and no ALTER can run on it.
    if (standby)
        return QStringLiteral("The server %1 takes no changes to the database \"%2\": it is a standby server, which only "
                              "follows its primary server. Open the database on the primary server to work in it.")
            .arg(login.address(), database);
    const QString off = QStringLiteral(" SET default_transaction_read_only = off;");
    QString why, line;
    // A psql session already in the database takes no changes either: it takes them first.
    const QString session = QStringLiteral("SET default_transaction_read_only = off;\n");
    if (source == QLatin1String("database")) {
        why = QStringLiteral("it was made read-only");
        line = QStringLiteral("ALTER DATABASE ") + PgServerQuoted(db, database) + off;
    } else if (source == QLatin1String("user")) {
        why = QStringLiteral("the user \"%1\" was made read-only").arg(login.user);
        line = QStringLiteral("ALTER ROLE ") + PgServerQuoted(db, login.user) + off;
    } else if (source == QLatin1String("database user")) {
        why = QStringLiteral("the user \"%1\" was made read-only in it").arg(login.user);
        // A setting for a role in one database outweighs those of the role and of the database, so
        // it has to be changed at that same level.
        line = QStringLiteral("ALTER ROLE %1 IN DATABASE %2").arg(PgServerQuoted(db, login.user), PgServerQuoted(db, database))
               + off;
    } else if (source == QLatin1String("global")) {
        // ALTER ROLE ALL: it outweighs the server's configuration, so only its own line undoes it.
        why = QStringLiteral("every user was made read-only");
        line = QStringLiteral("ALTER ROLE ALL") + off;
    } else {
        why = QStringLiteral("the server's configuration makes every transaction read-only");
        // ALTER SYSTEM only writes the configuration; the reload makes the running server read it.
        line = QStringLiteral("ALTER SYSTEM") + off + QStringLiteral("\nSELECT pg_reload_conf();");
    }
    // The one arg() call fills every place in a single pass, so a "%1" inside a name or `then`
    // stays as typed.
    return QStringLiteral("The database \"%1\" on the server %2 takes no changes: %3 (default_transaction_read_only is "
                          "on), so the server refused what was asked and nothing of it was stored.\n\nAsk the server's "
                          "administrator to let it take changes again, in psql:\n\n%4\n\n%5")
        .arg(database, login.address(), why, session + line, then);
}

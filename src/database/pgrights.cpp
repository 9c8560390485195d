#include "pgrights.h"

#include "schemacatalog.h"
#include "core/data/connection.h"
#include "core/data/recordset.h"

namespace {

// Role names as the messages name them: "stock", or "stock", "clerk".
QString namesText(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted << QLatin1Char('"') + name + QLatin1Char('"');
    return quoted.join(QStringLiteral(", "));
}

// The owners a GRANT can make the login a member of, and those already its members.
void splitOwners(const PgMissingRights& lacking, QStringList* grantable, QStringList* given)
{
    for (const QString& owner : lacking.owners)
        (lacking.ownersInLogin.contains(owner) ? *given : *grantable) << owner;
}

// psql's line that connects to the database, for lines that act in it.
QString connectLine(Connection& db, const QString& database)
{
    return QStringLiteral("\\c ") + PgServerQuoted(db, database);
}

QString lackingText(const PgMissingRights& lacking)
{
    QStringList unusable;
    for (const QString& relation : lacking.relations)
        if (!lacking.readOnly.contains(relation))
            unusable << relation;
    QStringList parts;
    if (!lacking.readOnly.isEmpty())
        parts << QStringLiteral("it may read but not write ") + MissingProgramTablesText(lacking.readOnly);
    if (!unusable.isEmpty())
        parts << (parts.isEmpty() ? QStringLiteral("it has no rights on ") : QStringLiteral("and has no rights on "))
                     + MissingProgramTablesText(unusable);
    return parts.join(QStringLiteral(", "));
}

// A restore makes a new database: the role that would make it may not.
QString createDatabasesText(Connection& c, const PgRestoreRoles& roles, const QString& database, const QString& address)
{
    const QString who = roles.isOwner()
        ? QStringLiteral("The user \"%1\" may not create databases on the server %2, and a restore needs a user that "
                         "may")
              .arg(roles.login, address)
        : QStringLiteral("The user \"%1\" restores the database as its owner \"%2\", of which it is a member, so that "
                         "the restored database stays \"%2\"'s; but \"%2\" may not create databases on the server %3, "
                         "which a restore needs")
              .arg(roles.login, roles.owner, address);
    const QString role = roles.isOwner() ? roles.login : roles.owner;
    return QStringLiteral("%1: it restores the archive into a new database, which then takes the name \"%2\". The "
                          "database \"%2\" was left as it is.\n\nAsk the server's administrator to let %3 create "
                          "databases, in psql:\n\n%4\n\nThen restore again.")
        .arg(who, database,
             roles.isOwner() ? QStringLiteral("the user") : QLatin1Char('"') + role + QLatin1Char('"'),
             PgAllowCreateDatabasesStatement(c, role));
}

} // namespace

QString PgMendRightsLines(Connection& db, const PgMissingRights& lacking, const QString& login, const QString& database)
{
    // A superuser's membership would let the login act as a superuser, and a login that owns the
    // tables and was refused its rights on them (a REVOKE) is their owner already: rights on the
    // tables.
    if (lacking.superuserOwner || lacking.owners.contains(login))
        return connectLine(db, database) + QLatin1Char('\n')
               + PgGrantTableRightsStatement(db, lacking.schemas, login);
    QStringList grantable, given;
    splitOwners(lacking, &grantable, &given);
    QStringList lines;
    if (!given.isEmpty())
        lines << connectLine(db, database);
    if (!grantable.isEmpty())
        lines << PgGrantMembershipStatement(db, grantable, login);
    if (!given.isEmpty()) {
        QStringList quoted;
        for (const QString& owner : given)
            quoted << PgServerQuoted(db, owner);
        lines << QStringLiteral("REASSIGN OWNED BY %1 TO %2;").arg(quoted.join(QStringLiteral(", ")),
                                                                  PgServerQuoted(db, login));
    }
    return lines.join(QLatin1Char('\n'));
}

QString PgMissingRightsMessage(Connection& db, const PgServerLogin& login, const QString& database,
                               const PgMissingRights& lacking, const QString& then)
{
    const QString lines = PgMendRightsLines(db, lacking, login.user, database);
    QString how;
    if (lacking.superuserOwner) {
        how = QStringLiteral("by giving it the rights on them, in psql:\n\n%1\n\n%2 Run the lines again after the "
                             "program's upgrades and restores. Or give the login that owns the tables.")
                  .arg(lines, then);
    } else if (lacking.owners.contains(login.user)) {
        how = QStringLiteral("by giving it back the rights on them, which were taken from it though it owns them, in "
                             "psql:\n\n%1\n\n%2")
                  .arg(lines, then);
    } else {
        QStringList grantable, given;
        splitOwners(lacking, &grantable, &given);
        if (given.isEmpty()) {
            how = QStringLiteral("by making it a member of their owner, in psql:\n\n%1\n\n%2 The membership lasts "
                                 "through the program's upgrades and restores. Or give the login that owns the "
                                 "tables.")
                      .arg(lines, then);
        } else {
            // The owner is the login's member: the login cannot become the owner's in turn.
            const QString owners = namesText(given);
            how = QStringLiteral("by %1giving it what %2 owns, in psql:\n\n%3\n\n%4 %2 is a member of the user "
                                 "already (so the user cannot be made a member of it) and keeps its way in through the "
                                 "user; REASSIGN OWNED gives the user also the databases %2 owns. Or give the login "
                                 "that owns the tables.")
                      .arg(grantable.isEmpty() ? QString()
                                               : QStringLiteral("making it a member of %1 and ").arg(namesText(grantable)),
                           owners, lines, then);
        }
    }
    return QStringLiteral("The user \"%1\" may not read and write the tables of the database \"%2\" on the server "
                          "%3: %4. The settings were left as they were.\n\nAsk the server's administrator to let the "
                          "user work with the database's tables %5")
        .arg(login.user, database, login.address(), lackingText(lacking), how);
}

QString PgRestoreRoles::createAs() const { return !isOwner() && member && ownerMayCreate ? owner : QString(); }

QString PgRestoreRoles::restoreAs() const { return isOwner() ? QString() : owner; }

bool ReadPgRestoreRoles(Connection& c, const QString& database, PgRestoreRoles* roles)
{
    // The session's login, whatever role it acts as at the moment.
    std::unique_ptr<Recordset> rs = c.query(QStringLiteral(
        "with r as (select session_user::name as login, coalesce((select pg_get_userbyid(datdba) from pg_database "
        "where datname = ?), session_user::name) as owner) "
        "select r.login, r.owner, pg_has_role(r.login, r.owner, 'MEMBER'), pg_has_role(r.login, r.owner, 'USAGE'), "
        "(select rolcreatedb or rolsuper from pg_roles where rolname = r.login), "
        "(select rolcreatedb or rolsuper from pg_roles where rolname = r.owner), "
        "(select rolsuper from pg_roles where rolname = r.owner), pg_has_role(r.owner, r.login, 'MEMBER') from r"),
        {database});
    if (!rs || rs->eof())
        return false;
    PgRestoreRoles out;
    out.login = rs->value(0).toString();
    out.owner = rs->value(1).toString();
    out.member = rs->value(2).toBool();
    out.inherits = rs->value(3).toBool();
    out.loginMayCreate = rs->value(4).toBool();
    out.ownerMayCreate = rs->value(5).toBool();
    out.ownerIsSuperuser = rs->value(6).toBool();
    // The server counts a superuser a member of every role; a GRANT is refused only for a real one.
    out.ownerInLogin = !out.ownerIsSuperuser && rs->value(7).toBool();
    *roles = out;
    return true;
}

QString PgRestoreRefusal(Connection& c, const PgRestoreRoles& roles, const QString& database, const QString& address)
{
    if (roles.isOwner()) {
        if (roles.loginMayCreate)
            return QString();
        return createDatabasesText(c, roles, database, address);
    }
    if (!roles.member) {
        const QString why =
            QStringLiteral("The database \"%1\" on the server %2 belongs to \"%3\", and the user \"%4\" is not a member "
                           "of \"%3\": restored by \"%4\", the database would be \"%4\"'s, and the desks that log in as "
                           "\"%3\" would lose it. The database \"%1\" was left as it is.\n\n")
                .arg(database, address, roles.owner, roles.login);
        // A superuser's membership would let the login act as one; a member of the login cannot
        // take the login as a member in turn.
        if (roles.ownerIsSuperuser || roles.ownerInLogin)
            return why + QStringLiteral("Restore it with the login \"%1\".").arg(roles.owner);
        return why
               + QStringLiteral("Restore it with the login \"%1\", or ask the server's administrator to make \"%2\" a "
                                "member of \"%1\", in psql:\n\n%3\n\nThen restore again.")
                     .arg(roles.owner, roles.login, PgGrantMembershipStatement(c, {roles.owner}, roles.login));
    }
    // The owner creates, or the login for it when it has the owner's rights to rename and drop.
    if (roles.ownerMayCreate || (roles.loginMayCreate && roles.inherits))
        return QString();
    return createDatabasesText(c, roles, database, address);
}

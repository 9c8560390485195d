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

// "a", "a and b", "a, b and c"
QString listText(QStringList items)
{
    const QString last = items.takeLast();
    return items.isEmpty() ? last : items.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// What the lines for a login do, owner by owner: the owners a GRANT can make the login a member
// of, those already its members (whose objects are given to it instead), those that are members
// of a role the login takes on the rights of (whose objects go to that role), and those that lost
// their own rights on what they own, to be given them back; schema by schema, those whose owner
// lost its rights on it and those the login gets to use by a line of its own.
struct Mending {
    QStringList grantable;
    QStringList given;
    QMap<QString, QStringList> givenTo; // role -> owners
    QStringList withoutRights;
    QList<PgLackedSchema> schemasGivenBack;
    QStringList schemasToLogin;
    // The rights go to the login itself: where the owner is a superuser (its membership would
    // make the login one), the login owns what it lacks, or it takes on no role's rights.
    bool rightsToLogin = false;
};

Mending mendingFor(const PgMissingRights& lacking, const QString& login)
{
    Mending m;
    m.withoutRights = lacking.ownersWithoutRights;
    m.withoutRights.removeAll(login); // the login's own line gives them
    m.rightsToLogin = lacking.superuserOwner || lacking.owners.contains(login)
                      || (!lacking.loginInherits && !lacking.owners.isEmpty());
    if (!m.rightsToLogin) {
        for (const QString& owner : lacking.owners) {
            if (lacking.ownersInLogin.contains(owner))
                m.given << owner;
            else if (lacking.ownersInherited.contains(owner))
                continue;
            else if (lacking.ownersInRoles.contains(owner))
                m.givenTo[lacking.ownersInRoles.value(owner)] << owner; // no role more for the login
            else
                m.grantable << owner; // a membership it lacks, or has only through a role that does not pass it on
        }
    }
    for (const PgLackedSchema& schema : lacking.lackedSchemas) {
        if (!schema.ownerHasRights)
            m.schemasGivenBack << schema;
        bool reached = schema.loginHasOwners || m.rightsToLogin; // the owner's rights given back, or its own line
        for (const QString& owner : m.grantable)
            reached = reached || schema.ownersReaching.contains(owner);
        if (!reached)
            m.schemasToLogin << schema.name;
    }
    return m;
}

// "giving "stock" back the rights on what it owns, which were taken from it"
QString givingBackText(const QStringList& owners)
{
    return (owners.size() == 1 ? QStringLiteral("giving %1 back the rights on what it owns, which were taken from it")
                               : QStringLiteral("giving %1 back the rights on what they own, which were taken from "
                                                "them"))
        .arg(namesText(owners));
}

// "giving the database's owner back its rights on the schema "public"": pg_database_owner stands
// for whichever login owns the database.
QString schemaBackText(const PgLackedSchema& schema)
{
    const QString owner = schema.owner == QLatin1String("pg_database_owner")
        ? QStringLiteral("the database's owner (pg_database_owner)")
        : QLatin1Char('"') + schema.owner + QLatin1Char('"');
    return QStringLiteral("giving %1 back its rights on the schema \"%2\", which were taken from it").arg(owner, schema.name);
}

// psql's line that connects to the database, for lines that act in it.
QString connectLine(Connection& db, const QString& database)
{
    return QStringLiteral("\\c ") + PgServerQuoted(db, database);
}

// The lines that undo what set the database to take no changes (PgMissingRights::readOnlySettings).
QStringList readOnlyLines(Connection& db, const PgMissingRights& lacking, const QString& login, const QString& database)
{
    const QString setting = QStringLiteral("default_transaction_read_only");
    QStringList lines;
    for (const QString& where : lacking.readOnlySettings) {
        if (where == QLatin1String("database"))
            lines << QStringLiteral("ALTER DATABASE %1 RESET %2;").arg(PgServerQuoted(db, database), setting);
        else if (where == QLatin1String("user"))
            lines << QStringLiteral("ALTER ROLE %1 RESET %2;").arg(PgServerQuoted(db, login), setting);
        else if (where == QLatin1String("database user"))
            lines << QStringLiteral("ALTER ROLE %1 IN DATABASE %2 RESET %3;")
                         .arg(PgServerQuoted(db, login), PgServerQuoted(db, database), setting);
        else if (where == QLatin1String("all users"))
            lines << QStringLiteral("ALTER ROLE ALL RESET %1;").arg(setting);
        else if (where == QLatin1String("server"))
            lines << QStringLiteral("ALTER SYSTEM SET %1 = off;").arg(setting) << QStringLiteral("SELECT pg_reload_conf();");
    }
    // A psql session already in the database takes no changes either: it takes them first.
    if (!lines.isEmpty())
        lines.prepend(QStringLiteral("SET %1 = off;").arg(setting));
    return lines;
}

// Where the database was set to take no changes: "for the database and for the user "clerk"".
QString readOnlyWhereText(const PgMissingRights& lacking, const QString& login)
{
    QStringList where;
    for (const QString& setting : lacking.readOnlySettings) {
        if (setting == QLatin1String("database"))
            where << QStringLiteral("for the database");
        else if (setting == QLatin1String("user"))
            where << QStringLiteral("for the user \"%1\"").arg(login);
        else if (setting == QLatin1String("database user"))
            where << QStringLiteral("for the user \"%1\" in the database").arg(login);
        else if (setting == QLatin1String("all users"))
            where << QStringLiteral("for every user");
        else if (setting == QLatin1String("server"))
            where << QStringLiteral("in the server's configuration");
        else
            where << QStringLiteral("for this program's connections (by its environment, PGOPTIONS say)");
    }
    return listText(where);
}

QString lackingText(const PgMissingRights& lacking)
{
    QStringList unusable;
    for (const QString& relation : lacking.relations)
        if (!lacking.readOnly.contains(relation) && !lacking.unreadable.contains(relation)
            && !lacking.unreadableViews.contains(relation))
            unusable << relation;
    QStringList parts;
    if (!lacking.readOnly.isEmpty())
        parts << QStringLiteral("it may read but not write ") + MissingProgramTablesText(lacking.readOnly);
    if (!lacking.unreadable.isEmpty())
        parts << (parts.isEmpty() ? QStringLiteral("it draws key numbers from ") : QStringLiteral("draws key numbers from "))
                     + MissingProgramTablesText(lacking.unreadable)
                     + (lacking.unreadable.size() == 1 ? QStringLiteral(" but may not read it, as a backup does")
                                                       : QStringLiteral(" but may not read them, as a backup does"));
    if (!unusable.isEmpty())
        parts << (parts.isEmpty() ? QStringLiteral("it has no rights on ") : QStringLiteral("and has no rights on "))
                     + MissingProgramTablesText(unusable);
    if (!lacking.unreadableViews.isEmpty())
        parts << (parts.isEmpty() ? QString() : QStringLiteral("and "))
                     + QStringLiteral("what it reads through %1 cannot be read, as their owner lacks the rights on it")
                           .arg(MissingProgramTablesText(lacking.unreadableViews));
    return parts.join(QStringLiteral(", "));
}

// How the lines let the login in ("by making it a member of their owner, in psql: ... lines ...
// then ..."), with what they leave; ownersWindow names the window and boxes where the tables'
// owner's login may be typed instead (none: the login is the only one taken).
QString howText(Connection& db, const QString& login, const QString& database, const PgMissingRights& lacking,
                const QString& then, const QString& ownersWindow)
{
    const QString lines = PgMendRightsLines(db, lacking, login, database);
    const Mending m = mendingFor(lacking, login);
    const QString orOwners = ownersWindow.isEmpty() || lacking.owners.isEmpty()
        ? QString()
        : QStringLiteral(" Or type the login that owns the tables (%1) and its password in the User Name and "
                         "Password boxes of %2.")
              .arg(namesText(lacking.owners), ownersWindow);
    // What the lines do besides letting the login at the tables.
    QStringList more;
    for (const PgLackedSchema& schema : m.schemasGivenBack)
        more << schemaBackText(schema);
    for (const QString& schema : m.schemasToLogin)
        more << QStringLiteral("letting it use the schema \"%1\"").arg(schema);
    if (!lacking.takesChanges())
        more << QStringLiteral("letting the database take changes again, which it takes none of now (it was set so "
                               "%1)")
                    .arg(readOnlyWhereText(lacking, login));
    const QString alsoMore = more.isEmpty() ? QString() : QStringLiteral(", and ") + listText(more);
    // Where the login's own rights come first, the views still need their owners' back.
    const QString views = m.withoutRights.isEmpty()
        ? QString()
        : QStringLiteral(" The lines also mend the views by %1.").arg(givingBackText(m.withoutRights));
    const QString again = QStringLiteral(" Run the lines again after the program's upgrades and restores.");
    if (lacking.owners.isEmpty() && lacking.unreadableViews.isEmpty()) // a schema alone
        return QStringLiteral("by %1, in psql:\n\n%2\n\n%3").arg(listText(more), lines, then);
    if (lacking.superuserOwner)
        return QStringLiteral("by giving it the rights on them%1, in psql:\n\n%2\n\n%3").arg(alsoMore, lines, then)
               + again + views + orOwners;
    if (lacking.owners.contains(login))
        return QStringLiteral("by giving it back the rights on them, which were taken from it though it owns them%1, "
                              "in psql:\n\n%2\n\n%3")
                   .arg(alsoMore, lines, then)
               + views;
    if (m.rightsToLogin) {
        // NOINHERIT: a membership of the owner would give it nothing.
        return QStringLiteral("by giving it the rights on them%1, in psql:\n\n%2\n\n%3 The user takes on no rights of "
                              "the roles it is a member of (it is NOINHERIT), so no membership lets it in.")
                   .arg(alsoMore, lines, then)
               + again + views + orOwners;
    }
    QStringList doing;
    QString after;
    if (!m.grantable.isEmpty()) {
        doing << QStringLiteral("making it a member of %1").arg(namesText(m.grantable));
        after += QStringLiteral(" The membership lasts through the program's upgrades and restores.");
    }
    if (!m.withoutRights.isEmpty())
        doing << givingBackText(m.withoutRights);
    if (!m.given.isEmpty()) {
        doing << QStringLiteral("giving it what %1 owns").arg(namesText(m.given));
        after += QStringLiteral(" %1 is a member of the user already (so the user cannot be made a member of it) and "
                                "keeps its way in through the user; REASSIGN OWNED gives the user also the databases "
                                "%1 owns.")
                     .arg(namesText(m.given));
    }
    for (auto it = m.givenTo.cbegin(); it != m.givenTo.cend(); ++it) {
        doing << QStringLiteral("giving what %1 owns to \"%2\", whose rights the user has").arg(namesText(*it), it.key());
        after += QStringLiteral(" %1 is a member of \"%2\" and keeps its way in through it; REASSIGN OWNED gives "
                                "\"%2\" also the databases %1 owns.")
                     .arg(namesText(*it), it.key());
    }
    doing << more;
    if (doing.isEmpty()) // only views whose owner lacks nothing it could be given: the lines say it
        doing << QStringLiteral("mending their owner's rights");
    // A sole membership of one owner reads as the README gives it.
    const QString by = doing.size() == 1 && m.grantable.size() == 1 ? QStringLiteral("making it a member of their owner")
                                                                     : listText(doing);
    // The owner's own login would lack the same where its rights were taken.
    return QStringLiteral("by %1, in psql:\n\n%2\n\n%3%4").arg(by, lines, then, after)
           + (m.withoutRights.isEmpty() ? orOwners : QString());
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

// The owners of the program's tables in the database db is open on, those its unquoted names
// reach.
bool readTablesOwners(Connection& db, QStringList* owners)
{
    QStringList names;
    for (const CatalogTable& table : CatalogTables())
        names << table.name.toLower();
    std::unique_ptr<Recordset> rs = db.query(
        QStringLiteral("select distinct pg_get_userbyid(c.relowner) from pg_class c where c.relkind in ('r', 'p') and "
                       "pg_table_is_visible(c.oid) and c.relname = any(string_to_array(?, ',')) order by 1"),
        {names.join(QLatin1Char(','))});
    if (!rs)
        return false;
    owners->clear();
    for (; !rs->eof(); rs->moveNext())
        *owners << rs->value(0).toString();
    return true;
}

} // namespace

QString PgMendRightsLines(Connection& db, const PgMissingRights& lacking, const QString& login, const QString& database)
{
    const Mending m = mendingFor(lacking, login);
    // First, where psql starts: a session in a database that takes no changes could change nothing.
    QStringList lines = readOnlyLines(db, lacking, login, database);
    if (m.rightsToLogin || !m.given.isEmpty() || !m.givenTo.isEmpty() || !m.withoutRights.isEmpty()
        || !m.schemasGivenBack.isEmpty() || !m.schemasToLogin.isEmpty())
        lines << connectLine(db, database);
    // Rights given to the login itself let it in whoever owns the tables and whatever rights
    // their owners lost; views still read with their owners' rights.
    if (m.rightsToLogin)
        lines << PgGrantTableRightsStatement(db, lacking.schemas, login);
    if (!m.grantable.isEmpty())
        lines << PgGrantMembershipStatement(db, m.grantable, login);
    for (const PgLackedSchema& schema : m.schemasGivenBack)
        lines << QStringLiteral("GRANT USAGE, CREATE ON SCHEMA %1 TO %2;")
                     .arg(PgServerQuoted(db, schema.name), PgServerQuoted(db, schema.owner));
    // Before their objects change owner: the login takes on the rights the owner has then.
    for (const QString& owner : m.withoutRights)
        lines << PgGrantTableRightsStatement(db, lacking.schemas, owner);
    const auto reassign = [&](const QStringList& owners, const QString& to) {
        QStringList quoted;
        for (const QString& owner : owners)
            quoted << PgServerQuoted(db, owner);
        lines << QStringLiteral("REASSIGN OWNED BY %1 TO %2;").arg(quoted.join(QStringLiteral(", ")),
                                                                  PgServerQuoted(db, to));
    };
    if (!m.given.isEmpty())
        reassign(m.given, login);
    for (auto it = m.givenTo.cbegin(); it != m.givenTo.cend(); ++it)
        reassign(*it, it.key());
    for (const QString& schema : m.schemasToLogin)
        lines << QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2;").arg(PgServerQuoted(db, schema), PgServerQuoted(db, login));
    return lines.join(QLatin1Char('\n'));
}

QString PgMissingRightsMessage(Connection& db, const PgServerLogin& login, const QString& database,
                               const PgMissingRights& lacking, const QString& then, const QString& loginWindow,
                               const QString& kept)
{
    const QString window = loginWindow.isEmpty() ? QStringLiteral("the login window") : loginWindow;
    if (lacking.relations.isEmpty() && lacking.standby)
        return QStringLiteral("The database \"%1\" on the server %2 takes no changes: the server is a standby, which "
                              "copies another server's databases and takes changes of its own in none. The settings "
                              "were left as they were.\n\nOpen the database on the server it copies (its primary), "
                              "or ask the server's administrator.")
            .arg(database, login.address());
    if (lacking.relations.isEmpty()) {
        const QString lines = PgMendRightsLines(db, lacking, login.user, database);
        const QString what = QStringLiteral("The database \"%1\" on the server %2 takes no changes: it was set so %3 "
                                            "(default_transaction_read_only), so nothing can be saved in it. %4\n\n")
                                 .arg(database, login.address(), readOnlyWhereText(lacking, login.user), kept);
        if (lines.isEmpty())
            return what + QStringLiteral("Ask the server's administrator to let it take changes again.");
        return what
               + QStringLiteral("Ask the server's administrator to let it take changes again, in psql:\n\n%1\n\n%2")
                     .arg(lines, then);
    }
    return QStringLiteral("The user \"%1\" may not read and write the tables of the database \"%2\" on the server "
                          "%3: %4. %5\n\nAsk the server's administrator to let the user work with the database's "
                          "tables %6")
        .arg(login.user, database, login.address(), lackingText(lacking), kept,
             howText(db, login.user, database, lacking, then, window));
}

QString PgBackupRightsMessage(Connection& db, const PgServerLogin& login, const QString& database,
                              const PgMissingRights& lacking)
{
    QString lacks = QStringLiteral("it may not read ") + MissingProgramTablesText(lacking.relations);
    return QStringLiteral("The user \"%1\" may not read all that a backup of the database \"%2\" on the server %3 "
                          "reads: %4. No backup was written.\n\nAsk the server's administrator to let the user read "
                          "it %5")
        .arg(login.user, database, login.address(), lacks,
             howText(db, login.user, database, lacking, QStringLiteral("Then back up again."), QString()));
}

QString PgRestoreRoles::createAs() const { return !isOwner() && member && ownerMayCreate ? owner : QString(); }

QString PgRestoreRoles::restoreAs() const { return isOwner() ? QString() : owner; }

bool ReadPgRestoreRoles(Connection& c, const PgServerLogin& login, const QString& database, PgRestoreRoles* roles)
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
    rs.reset();
    // The tables' owners are seen only in the database itself.
    bool exists = false;
    if (!PgDatabaseExists(c, database, &exists))
        return false;
    if (exists) {
        const QVariant here = c.scalar(QStringLiteral("select current_database()"));
        if (!here.isValid())
            return false;
        if (here.toString() == database) {
            if (!readTablesOwners(c, &out.tablesOwners))
                return false;
        } else {
            Connection db;
            if (!db.open(PgConnectionString(login, database), 2) || !readTablesOwners(db, &out.tablesOwners)) {
                for (const DbError& e : db.errors())
                    c.addError(e.number, e.description);
                return false;
            }
        }
    }
    *roles = out;
    return true;
}

QString PgRestoreRefusal(Connection& c, const PgRestoreRoles& roles, const QString& database, const QString& address)
{
    // A restore gives the database and all in it to one login; the desks work through the
    // tables' owner.
    if (roles.tablesOwners.size() > 1)
        return QStringLiteral("The tables of the database \"%1\" on the server %2 belong to several logins, %3: a "
                              "restore makes the database and all in it one login's, and the desks that work through "
                              "the others would lose them. The database \"%1\" was left as it is.\n\nAsk the server's "
                              "administrator to give the tables to one login, the one the desks log in as or are "
                              "members of; then restore again.")
            .arg(database, address, namesText(roles.tablesOwners));
    if (roles.tablesOwners.size() == 1 && roles.tablesOwners.first() != roles.owner)
        return QStringLiteral("The database \"%1\" on the server %2 belongs to \"%3\", but its tables belong to "
                              "\"%4\": a restore makes the database and all in it one login's, so either the database "
                              "or its tables would change owner. The database \"%1\" was left as it is.\n\nAsk "
                              "the server's administrator to give the database to the owner of its tables, in "
                              "psql:\n\n%5\n\nThen restore again.")
            .arg(database, address, roles.owner, roles.tablesOwners.first(),
                 PgDatabaseOwnerStatement(c, database, roles.tablesOwners.first()));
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

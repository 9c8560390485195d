/*
 * Finds PostgreSQL's dump and restore programs, picks one fit for the server and runs it as a
 * child process. InstalledPgClients supplies the list from which ChoosePgClient takes the newest,
 * and the chosen folder then leads RunPgTool to the program. The calls block until the child ends.
 * Failures come back as a text for the user rather than as an exception.
 */
#include "pgclient.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>

namespace {

// The major version "pg_dump --version" reports ("pg_dump (PostgreSQL) 15.18 ..."); 0 if none.
int reportedMajor(const QString& program)
{
    QProcess p;
    p.start(program, {QStringLiteral("--version")});
    // Also false when the program could not be started, so a broken pg_dump counts as having no
    // version.
    if (!p.waitForFinished(10000))
        return 0;
    static const QRegularExpression version(QStringLiteral("\\(PostgreSQL\\)\\s+(\\d+)"));
    const auto m = version.match(QString::fromLocal8Bit(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

QVector<PgClient> InstalledPgClients()
{
    QVector<PgClient> out;
    const QDir root(QStringLiteral("/usr/lib/postgresql"));
    for (const QString& entry : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const int major = entry.toInt(&ok);
        const QString bin = root.filePath(entry + QStringLiteral("/bin"));
        // Both programs are required, since a folder may hold one without the other; folders whose
        // name is not a whole number are passed over.
        if (ok && QFileInfo(bin + QStringLiteral("/pg_dump")).isExecutable()
            && QFileInfo(bin + QStringLiteral("/pg_restore")).isExecutable())
            out.append({major, bin});
    }
    // PATH is searched just when the versioned folders gave nothing, and there the version has to
    // be asked of the program itself.
    if (out.isEmpty()) {
        const QString dump = QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
        if (!dump.isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("pg_restore")).isEmpty())
            if (const int major = reportedMajor(dump); major > 0)
                out.append({major, QFileInfo(dump).absolutePath()});
    }
    std::sort(out.begin(), out.end(), [](const PgClient& a, const PgClient& b) { return a.major > b.major; });
    return out;
}

std::optional<PgClient> ChoosePgClient(const QVector<PgClient>& installed, int serverVersionNumber, QString* error)
{
    // The server's number holds the major version above the last four digits: 150018 / 10000 = 15.
    // A client 16 then passes, a client 14 does not.
    const int serverMajor = serverVersionNumber / 10000;
    const PgClient* newest = nullptr;
    for (const PgClient& c : installed)
        if (!newest || c.major > newest->major)
            newest = &c;
    if (newest && newest->major >= serverMajor)
        return *newest;
    const QString package = QStringLiteral("postgresql-client-%1").arg(serverMajor);
    *error = newest ? QStringLiteral("The installed PostgreSQL client %1 is older than the server (%2). Install %3.")
                          .arg(newest->major)
                          .arg(serverMajor)
                          .arg(package)
                    : QStringLiteral("No PostgreSQL client (pg_dump, pg_restore) is installed. Install %1.").arg(package);
    return std::nullopt;
}

bool RunPgTool(const PgClient& client, const QString& tool, const QStringList& args, const PgServerLogin& login,
               const QString& database, QString* error, QByteArray* output)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Settings of the user's environment that would send the program elsewhere.
    for (const char* name : {"PGHOSTADDR", "PGSERVICE", "PGSERVICEFILE", "PGOPTIONS"})
        env.remove(QLatin1String(name));
    // The tool's own words in one language, so that its error line is found and read alike
    // everywhere; the character set of the texts stays the user's.
    if (const QString all = env.value(QStringLiteral("LC_ALL")); !all.isEmpty()) {
        // LC_ALL overrides the single LC_ settings, so left in place it would undo LC_MESSAGES=C;
        // its value moves to LC_CTYPE.
        env.remove(QStringLiteral("LC_ALL"));
        env.insert(QStringLiteral("LC_CTYPE"), all);
    }
    env.insert(QStringLiteral("LC_MESSAGES"), QStringLiteral("C"));
    env.remove(QStringLiteral("LANGUAGE"));
    env.insert(QStringLiteral("PGHOST"), login.host());
    env.insert(QStringLiteral("PGPORT"), QString::number(login.port()));
    env.insert(QStringLiteral("PGUSER"), login.user);
    env.insert(QStringLiteral("PGDATABASE"), database);
    // An empty password also removes an inherited PGPASSWORD, which would otherwise be sent in its
    // place.
    if (login.password.isEmpty())
        env.remove(QStringLiteral("PGPASSWORD"));
    else
        env.insert(QStringLiteral("PGPASSWORD"), login.password);

    QProcess p;
    p.setProcessEnvironment(env);
    p.setProgram(client.binFolder + QLatin1Char('/') + tool);
    p.setArguments(args);
    p.start();
    if (!p.waitForStarted(30000)) {
        *error = p.program() + QStringLiteral(": ") + p.errorString();
        return false;
    }
    // Closes the child's input, so a tool that reads it meets the end instead of waiting.
    p.closeWriteChannel();
    // No time limit: a dump of a large database may take long.
    p.waitForFinished(-1);
    if (output)
        *output = p.readAllStandardOutput();
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return true;
    // Some failures leave nothing on stderr; the exit code or the process error then fills the
    // message, so *error is not left empty.
    QString text = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    if (text.isEmpty())
        text = p.exitStatus() == QProcess::NormalExit
                   ? QStringLiteral("%1 ended with exit code %2.").arg(tool).arg(p.exitCode())
                   : QStringLiteral("%1 stopped: %2").arg(tool, p.errorString());
    *error = text;
    return false;
}

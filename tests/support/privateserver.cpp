/*
 * Runs a PostgreSQL server for one test through the pg-server script, each step a child process
 * whose exit code decides whether it worked. The constructor starts the server, then reads its
 * address and logins from the env file in the server's folder. Only after that is started_ set,
 * which restart() requires; an earlier return leaves the reason in whyNot_.
 */
#include "privateserver.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <unistd.h>

namespace {

bool runScript(const QStringList& args, QString* output)
{
    // A script still running after 120 s counts as failed. The output holds standard output and
    // errors together, for the failure text.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(STOCKLANE_SCRIPTS "/pg-server"), args);
    const bool ran = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    *output = QString::fromLocal8Bit(p.readAll());
    return ran;
}

} // namespace

PrivateServer::PrivateServer() : parent_(QDir::tempPath() + QStringLiteral("/stocklane-pg-XXXXXX"))
{
    if (::geteuid() != 0) {
        whyNot_ = QStringLiteral("a server of the test's own is started as root only (scripts/pg-server)");
        return;
    }
    // The server's user passes through the folder to its own.
    QFile::setPermissions(parent_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                              | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    // From here on the destructor runs the script's stop, even if the start fails part way;
    // without root dir_ stays empty and nothing is stopped.
    dir_ = parent_.filePath(QStringLiteral("pg"));
    QString output;
    if (!runScript({QStringLiteral("start"), dir_}, &output)) {
        QFile log(dir_ + QStringLiteral("/server.log"));
        whyNot_ = QStringLiteral("scripts/pg-server start failed: ") + output
                  + (log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString());
        return;
    }
    QFile env(dir_ + QStringLiteral("/env"));
    if (!env.open(QIODevice::ReadOnly)) {
        whyNot_ = QStringLiteral("no env file");
        return;
    }
    QString host, port;
    // The line "export STOCKLANE_PG_PORT=5433" gives that key and the value 5433; the multiline
    // option lets ^ and $ match at each line.
    static const QRegularExpression line(QStringLiteral("^export (\\w+)=(.*)$"), QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(QString::fromUtf8(env.readAll())); it.hasNext();) {
        const auto m = it.next();
        const QString key = m.captured(1), value = m.captured(2);
        if (key == QLatin1String("STOCKLANE_PG_HOST"))
            host = value;
        else if (key == QLatin1String("STOCKLANE_PG_PORT"))
            port = value;
        else if (key == QLatin1String("STOCKLANE_PG_USER"))
            user_ = value;
        else if (key == QLatin1String("STOCKLANE_PG_PASSWORD"))
            password_ = value;
        else if (key == QLatin1String("STOCKLANE_PG_SUPER_USER"))
            superuser_ = value;
    }
    server_ = host + QLatin1Char(':') + port;
    started_ = true;
}

PrivateServer::~PrivateServer()
{
    // This body runs before parent_ is destroyed, so the stop is asked for while the server's
    // folder still exists.
    if (!dir_.isEmpty()) {
        QString output;
        runScript({QStringLiteral("stop"), dir_}, &output);
    }
}

bool PrivateServer::restart()
{
    QString output;
    return started_ && runScript({QStringLiteral("restart"), dir_}, &output);
}

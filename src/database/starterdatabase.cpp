#include "starterdatabase.h"

#include "core/base/fileutils.h"
#include "core/base/presenter.h"
#include "core/base/programfolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {
const QString DefaultDatabaseName = QStringLiteral("Invent.idb");
const QString StarterName = QStringLiteral("Dinvent.ddb");
} // namespace

QString StarterDatabasePath()
{
    const QString inData = ProgramPath(StarterName);
    if (QFileInfo(inData).isFile())
        return inData;
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + StarterName;
    if (QFileInfo(beside).isFile())
        return beside;
    return QString();
}

bool CopyStarterDatabase()
{
    const QString target = ProgramPath(DefaultDatabaseName);
    if (QFileInfo::exists(target))
        return false;
    const QString source = StarterDatabasePath();
    if (source.isEmpty())
        return false;
    // Copied under another name first: an interrupted copy must not pass for the database.
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(source, part) || !QFile::rename(part, target)) {
        QFile::remove(part);
        ShowErrorBox(QStringLiteral("The starter database cannot be copied to ") + target);
        return false;
    }
    Pause(1);
    return true;
}

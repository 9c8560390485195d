#include "newdatabase.h"

#include "backup.h"

#include <QFile>
#include <QFileInfo>

QString NewDatabaseFileName(const QDate& today)
{
    return QStringLiteral("Invent") + today.toString(QStringLiteral("MMyy")) + QStringLiteral(".idb");
}

bool CopyTemplateDatabase(const QString& templatePath, const QString& target, QString* error)
{
    if (SameFile(templatePath, target)) {
        *error = QStringLiteral("The template %1 cannot be a company database.").arg(templatePath);
        return false;
    }
    if (!CopyOverFile(templatePath, target, error))
        return false;
    // A journal left beside the replaced file would be played into the new one: nothing opens
    // the new file before these are gone.
    for (const char* companion : {"-journal", "-wal", "-shm"}) {
        const QString leftover = target + QLatin1String(companion);
        if (QFileInfo::exists(leftover) && !QFile::remove(leftover)) {
            *error = leftover + QStringLiteral(": the file cannot be removed.");
            return false;
        }
    }
    return true;
}

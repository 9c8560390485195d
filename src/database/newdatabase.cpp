#include "newdatabase.h"

#include "backup.h"
#include "core/base/replacingfile.h"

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
    // A journal left beside the replaced file would be played into the new one: they go
    // before the new file takes the name.
    return ReplaceFileWithCopy(templatePath, target, error, [&](QString* why) {
        for (const char* companion : {"-journal", "-wal", "-shm"}) {
            const QString leftover = target + QLatin1String(companion);
            if (QFileInfo::exists(leftover) && !QFile::remove(leftover)) {
                *why = leftover + QStringLiteral(": the file cannot be removed.");
                return false;
            }
        }
        return true;
    });
}

#include "programfolder.h"

#include <QDir>
#include <QStandardPaths>

QString ProgramFolder()
{
    QString folder = qEnvironmentVariable("STOCKLANE_HOME");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Stocklane";
    QDir().mkpath(folder);
    return QDir::cleanPath(folder);
}

QString ProgramPath(const QString& name) { return ProgramFolder() + "/" + name; }

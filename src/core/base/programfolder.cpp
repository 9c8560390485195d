/*
 * Finds the program folder, trying to make it at every request, so that callers can build paths in
 * it without a setup step.
 */
#include "programfolder.h"

#include "fileutils.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString ProgramFolder()
{
    QString folder = qEnvironmentVariable("STOCKLANE_HOME");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Stocklane";
    MakePrivateFolder(folder);
    return QDir::cleanPath(folder);
}

QString ProgramPath(const QString& name) { return ProgramFolder() + "/" + name; }

bool ProgramFolderWritable(QString* why)
{
    const QString folder = ProgramFolder();
    // A folder that could not be made says why it could not.
    if (!QFileInfo(folder).isDir()) {
        // ProgramFolder() has already tried this without keeping the reason; trying again fills
        // *why.
        MakePrivateFolder(folder, why);
        return false;
    }
    return FolderWritable(folder, why);
}

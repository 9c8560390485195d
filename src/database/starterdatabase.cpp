/*
 * Finds the starter database and copies it into place when no company database is there yet. A
 * successful copy sets a flag that lasts for the run, so that a caller can later tell a new
 * database from an existing one.
 */
#include "starterdatabase.h"

#include "core/base/fileutils.h"
#include "core/base/presenter.h"
#include "core/base/programfolder.h"
#include "core/base/replacingfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString DefaultDatabaseName = QStringLiteral("Invent.idb");
const QString StarterName = QStringLiteral("Dinvent.ddb");
bool g_copied = false;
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
    QString why;
    const bool writable = ProgramFolderWritable(&why);
    const QString source = StarterDatabasePath();
    // A missing starter ends quietly only in a writable folder; otherwise the box below still
    // tells what is wrong with the folder.
    if (source.isEmpty() && writable)
        return false; // nothing to copy: the user chooses a database
    if (writable) {
        // Copied under another name first: an interrupted copy must not pass for the database.
        if (ReplaceFileWithCopy(source, target, &why)) {
            g_copied = true;
            Pause(1);
            return true;
        }
    }
    // The reason comes from whichever step failed, the folder check or the copy.
    ShowErrorBox(QStringLiteral("The starter database cannot be copied into the data folder %1: %2")
                     .arg(QDir::toNativeSeparators(ProgramFolder()), why));
    return false;
}

bool StarterCopiedThisRun() { return g_copied; }

/*
 * Makes the template files at build time and hands them out at start. The generator builds each
 * file from the schema and the seed rows under a temporary name, then renames it. At start nothing
 * is built: the embedded copies are written out where a file is missing.
 */
#include "templatefiles.h"

#include "schema.h"
#include "schemacatalog.h"
#include "seed.h"
#include "core/base/fileutils.h"
#include "core/base/programfolder.h"
#include "core/base/replacingfile.h"
#include "core/data/connection.h"
#include "core/data/dberrors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

namespace {

const QString kScript = QStringLiteral("InvSQL.psw");

bool buildSqliteTemplate(const QString& path, TableVariant variant, QString* error)
{
    // Seeding adds its lookup rows without looking for earlier ones, so it needs this new, empty
    // file.
    if (!CreateEmptyDatabaseFile(path, error))
        return false;
    bool ok = false;
    {
        Connection conn;
        QString file = QDir::toNativeSeparators(path);
        // A quote in the path is doubled to stay inside the quoted value: O'Neil becomes O''Neil.
        // The first step that fails skips the rest.
        ok = conn.open("Provider= 'SQLite';Persist Security Info=False;Data Source= '" + file.replace("'", "''") + "'", 5)
            && CreateDatabaseObjects(conn, variant) && SeedLookupTables(conn) && conn.execute("VACUUM");
        // Read before close, while the connection still holds its errors.
        if (!ok)
            *error = path + ":\n" + ConnectionErrorsText(&conn);
        conn.close();
    }
    // The connection is gone by here; Windows does not delete a file that is still open.
    if (!ok)
        QFile::remove(path);
    return ok;
}

// Writes bytes to a new file; fails when the file exists. Written whole beside it first, so
// that an interrupted start leaves no half file that later starts would take for whole.
bool writeNewFile(const QString& path, const QByteArray& bytes, QString* error)
{
    // A link whose target is missing does not count as existing, so links are asked for
    // separately.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        *error = path + ": " + SystemReason(EEXIST);
        return false;
    }
    return ReplaceFileWith(path, bytes, error);
}

} // namespace

const QStringList& TemplateFileNames()
{
    static const QStringList names = {"Qinvent.ddb", "Dinvent.ddb", "Invent.ddb", kScript};
    return names;
}

bool BuildTemplateFile(const QString& name, const QString& path, QString* error)
{
    QString ignored;
    // Gives the helpers a valid place for their error text even when the caller passes null.
    QString& err = error ? *error : ignored;
    if (name == kScript)
        return writeNewFile(path, TableScriptText().toUtf8(), &err);
    if (!TemplateFileNames().contains(name)) {
        err = name + ": not a template file";
        return false;
    }
    return buildSqliteTemplate(path, name == "Invent.ddb" ? TableVariant::ShortDescriptions : TableVariant::Standard,
                               &err);
}

QStringList WriteMissingTemplateFiles(QStringList* errors)
{
    QStringList written;
    for (const QString& name : TemplateFileNames()) {
        const QString target = ProgramPath(name);
        if (QFileInfo::exists(target))
            continue;
        QString error;
        QFile embedded(":/templates/" + name);
        if (!embedded.open(QIODevice::ReadOnly))
            error = name + ": the program carries no copy (" + embedded.errorString() + ")";
        else if (writeNewFile(target, embedded.readAll(), &error))
            written.append(name);
        // One file's failure is noted and the loop goes on to the next.
        if (!error.isEmpty() && errors)
            errors->append(error);
    }
    return written;
}

int TemplateGeneratorMain(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(".")) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    for (const QString& name : TemplateFileNames()) {
        // Built beside the target and renamed, so an interrupted build leaves no half file.
        const QString target = out.filePath(name), work = target + ".part";
        // A leftover from an interrupted build would make BuildTemplateFile fail, as its path must
        // not exist.
        QFile::remove(work);
        QString error;
        if (!BuildTemplateFile(name, work, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        // QFile::rename does not overwrite, so the old target goes first, and only once its
        // replacement is complete.
        QFile::remove(target);
        if (!QFile::rename(work, target)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(target));
            return 1;
        }
    }
    return 0;
}

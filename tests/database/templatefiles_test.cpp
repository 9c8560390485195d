// The template files: written into an empty program folder from the copies the program
// carries, never over a file, and holding the tables, views and default rows.
#include "core/data/connection.h"
#include "core/base/programfolder.h"
#include "database/rowtext.h"
#include "database/schemacatalog.h"
#include "database/templatefiles.h"
#include "database/viewregistry.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Deletes each template by the names in TemplateFileNames, so a name added there is covered here
// too. The result of the removal is ignored because a file may already be absent. Tests that write
// templates into the program folder call it first, to start from none, and last, to leave none
// behind.
void removeTemplates()
{
    for (const QString& name : TemplateFileNames())
        QFile::remove(ProgramPath(name));
}

// An unreadable or missing file gives the same empty array as an empty one, so compare the result
// only with text that is not empty.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed open is recorded with the first error's description but does not stop the test: the
// caller still gets a connection object, not null.
std::unique_ptr<Connection> openFile(const QString& path)
{
    auto c = std::make_unique<Connection>();
    EXPECT_TRUE(c->open("Provider= 'SQLite';Persist Security Info=False;Data Source= '" + path + "'", 5))
        << c->errors().value(0).description.toStdString();
    return c;
}

TEST(TemplateFiles, MissingOnesAreWrittenAndNoneIsOverwritten)
{
    removeTemplates();
    QStringList errors;
    // List equality also checks order: the files are reported in the order of TemplateFileNames.
    EXPECT_EQ(WriteMissingTemplateFiles(&errors), TemplateFileNames());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(QString::fromUtf8(contents(ProgramPath("InvSQL.psw"))), TableScriptText());

    // A file the user keeps under a template's name stays as it is; only the missing one comes back.
    QFile::remove(ProgramPath("Dinvent.ddb"));
    {
        // The inner scope closes the file, which flushes "mine" to disk before the next call looks
        // at the folder.
        QFile own(ProgramPath("Qinvent.ddb"));
        ASSERT_TRUE(own.open(QIODevice::WriteOnly | QIODevice::Truncate));
        own.write("mine");
    }
    EXPECT_EQ(WriteMissingTemplateFiles(), QStringList{"Dinvent.ddb"});
    EXPECT_EQ(contents(ProgramPath("Qinvent.ddb")), QByteArray("mine"));
    EXPECT_EQ(WriteMissingTemplateFiles(), QStringList{});
    removeTemplates();
}

TEST(TemplateFiles, TheStarterHoldsTablesViewsAndDefaultRows)
{
    removeTemplates();
    WriteMissingTemplateFiles();
    QTemporaryDir dir;
    const QString copy = dir.filePath("Invent.idb");
    ASSERT_TRUE(QFile::copy(ProgramPath("Dinvent.ddb"), copy));
    // QFile::copy carries the source's permissions over, so a read-only template would give a
    // read-only copy and the INSERT below would fail.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    auto conn = openFile(copy);
    // SQLite creates sqlite_sequence itself for AUTOINCREMENT keys, so it is left out of the count
    // compared with the catalog.
    EXPECT_EQ(RowTexts(*conn, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name<>'sqlite_sequence'"),
              QStringList{QString::number(CatalogTables().size())});
    EXPECT_EQ(RowTexts(*conn, "SELECT count(*) FROM sqlite_master WHERE type='view'"),
              QStringList{QString::number(AllViews().size())});
    EXPECT_EQ(RowTexts(*conn, "SELECT count(*), min(PKey), max(PKey) FROM ItemType"), QStringList{"12|1|12"});
    EXPECT_EQ(RowTexts(*conn, "SELECT PKey, FullName FROM Warehouse"), QStringList{"1|_Wrenfold"});
    EXPECT_EQ(RowTexts(*conn, "SELECT StatusName FROM Status WHERE StatusCode=4"), QStringList{"Cancel"});
    for (const char* empty : {"Company", "LastNum", "Users", "Template", "Product"})
        EXPECT_EQ(RowTexts(*conn, QString("SELECT count(*) FROM %1").arg(empty)), QStringList{"0"}) << empty;
    // The copy is a working company database.
    ASSERT_TRUE(conn->execute("INSERT INTO Product (FullName, ProdType) VALUES ('x', 2)"));
    // An item without any lines must show 0 on hand, not an empty value, and its ProdType 2 must
    // appear as the type's name.
    EXPECT_EQ(RowTexts(*conn, "SELECT FullName, On_Hand, IType FROM Stock"), QStringList{"x|0|Inventory Part"});
    conn.reset();

    // Only "Invent.ddb" keeps item descriptions to 50 characters.
    auto narrow = openFile(ProgramPath("Invent.ddb"));
    // sqlite_master keeps the CREATE TABLE text, so the declared width can be read there. With no
    // row, value(0) is an empty string and the check fails without a crash.
    EXPECT_TRUE(RowTexts(*narrow, "SELECT sql FROM sqlite_master WHERE name='Product'")
                    .value(0)
                    .contains("InvDescription VARCHAR(50)"));
    narrow.reset();
    auto standard = openFile(ProgramPath("Qinvent.ddb"));
    EXPECT_TRUE(RowTexts(*standard, "SELECT sql FROM sqlite_master WHERE name='Product'")
                    .value(0)
                    .contains("InvDescription VARCHAR(255)"));
    // Closed before removeTemplates deletes the file underneath it.
    standard.reset();
    removeTemplates();
}

TEST(TemplateFiles, BuildingRefusesAnExistingFileAndAnUnknownName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Qinvent.ddb");
    // The temporary QFile creates an empty file and closes it at the end of the statement.
    QFile(path).open(QIODevice::WriteOnly);
    QString error;
    EXPECT_FALSE(BuildTemplateFile("Qinvent.ddb", path, &error));
    EXPECT_FALSE(error.isEmpty());
    // Still 0 bytes: the refused call wrote nothing into the existing file.
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_FALSE(BuildTemplateFile("Other.ddb", dir.filePath("Other.ddb"), &error));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Other.ddb")));
}

} // namespace

// The profile-format reader and writer, and the registry that is not there.
#include "core/base/inifile.h"

#include "core/base/registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class IniFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name = QStringLiteral("test.ini")) const { return dir.filePath(name); }
};

} // namespace

TEST_F(IniFiles, ReadingFollowsTheProfileRules)
{
    const QString longValue = QString(250, QLatin1Char('x'));
    writeFile(path(), QByteArray("; a comment\r\n"
                                 "stray line without equals\r\n"
                                 "[InventoryMain]\r\n"
                                 "Type = 2 \r\n"
                                 "Database='/home/u/My Data/Invent.idb'\r\n"
                                 "Half='open\r\n"
                                 "Formula=a=b\r\n"
                                 "Long=")
                          + longValue.toUtf8()
                          + QByteArray("\r\n"
                                       "Type=duplicate\r\n"
                                       "[  Main_Font  ]\r\n"
                                       "FontName=Arial\r\n"
                                       "[inventorymain]\r\n"
                                       "Later=hidden by the first section\r\n"
                                       "[Unicode]\r\n")
                          + QString::fromUtf8("Name=Łódź 東京\r\n").toUtf8());
    struct Case {
        const char* section;
        const char* key;
        QString expected;
    };
    const Case cases[] = {
        {"InventoryMain", "Type", QStringLiteral("2")},             // blanks dropped, first key wins
        {"INVENTORYMAIN", "type", QStringLiteral("2")},             // case-insensitive
        {"InventoryMain", "Database", QStringLiteral("/home/u/My Data/Invent.idb")}, // apostrophes dropped
        {"InventoryMain", "Half", QStringLiteral("'open")},         // a single apostrophe stays
        {"InventoryMain", "Formula", QStringLiteral("a=b")},
        {"InventoryMain", "Long", longValue},                        // read whole, not cut
        {"Main_Font", "FontName", QStringLiteral("Arial")},
        {"InventoryMain", "Later", QStringLiteral("<default>")},
        {"InventoryMain", "Missing", QStringLiteral("<default>")},
        {"NoSection", "Type", QStringLiteral("<default>")},
        {"Unicode", "Name", QString::fromUtf8("Łódź 東京")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadIniString(path(), QLatin1String(c.section), QLatin1String(c.key), QStringLiteral("<default>")),
                  c.expected)
            << c.section << "/" << c.key;
    EXPECT_EQ(ReadIniString(path(QStringLiteral("absent.ini")), QStringLiteral("A"), QStringLiteral("B"),
                            QStringLiteral("dflt")),
              QStringLiteral("dflt"));
}

TEST_F(IniFiles, MalformedAndBinaryFilesGiveDefaults)
{
    writeFile(path(), QByteArray("\xff\xfe") + QByteArray(1, '\0') + QByteArray("garbage[\n=novalue\n[]\nx=1\n[Open\nkey=2\n"));
    EXPECT_EQ(ReadIniString(path(), QStringLiteral("Open"), QStringLiteral("key"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ReadIniString(path(), QString(), QStringLiteral("x"), QStringLiteral("d")), QStringLiteral("d"));
    writeFile(path(), QByteArray("[S]\nk=caf\xe9\n")); // an older one-byte file
    EXPECT_EQ(ReadIniString(path(), QStringLiteral("S"), QStringLiteral("k"), QString()), QString::fromUtf8("café"));
}

TEST_F(IniFiles, WritingKeepsOtherLinesAndTheirOrder)
{
    writeFile(path(), "; keep me\r\n[A]\r\none=1\r\nTwo=2\r\n\r\n[B]\r\nx=y\r\n");
    EXPECT_TRUE(WriteIniString(path(), QStringLiteral("a"), QStringLiteral("TWO"), QStringLiteral("22")));
    EXPECT_TRUE(WriteIniString(path(), QStringLiteral("A"), QStringLiteral("three"), QStringLiteral("3")));
    EXPECT_TRUE(WriteIniString(path(), QStringLiteral("C"), QStringLiteral("new"), QStringLiteral("'/a b/c'")));
    EXPECT_EQ(readFile(path()), QByteArray("; keep me\r\n[A]\r\none=1\r\nTwo=22\r\nthree=3\r\n\r\n[B]\r\nx=y\r\n"
                                           "[C]\r\nnew='/a b/c'\r\n"));
    EXPECT_EQ(ReadIniString(path(), QStringLiteral("C"), QStringLiteral("new"), QString()), QStringLiteral("/a b/c"));
}

TEST_F(IniFiles, WritingCreatesTheFile)
{
    const QString p = path(QStringLiteral("fresh.ini"));
    EXPECT_TRUE(WriteIniString(p, QStringLiteral("Main_Font"), QStringLiteral("FontSize"), QStringLiteral("8")));
    EXPECT_EQ(readFile(p), QByteArray("[Main_Font]\nFontSize=8\n"));
    const QString longValue = QString(300, QLatin1Char('p'));
    EXPECT_TRUE(WriteIniString(p, QStringLiteral("Main_Font"), QStringLiteral("FontName"), longValue));
    EXPECT_EQ(ReadIniString(p, QStringLiteral("Main_Font"), QStringLiteral("FontName"), QString()), longValue);
}

TEST_F(IniFiles, TextThatWouldBreakTheFileIsRefusedAndChangesNothing)
{
    writeFile(path(), "[A]\nk=v\n");
    const QByteArray before = readFile(path());
    EXPECT_FALSE(WriteIniString(path(), QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("two\nlines")));
    EXPECT_FALSE(WriteIniString(path(), QStringLiteral("A"), QStringLiteral("k=x"), QStringLiteral("v")));
    EXPECT_FALSE(WriteIniString(path(), QStringLiteral("A]"), QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_FALSE(WriteIniString(path(), QStringLiteral("A"), QString(), QStringLiteral("v")));
    EXPECT_EQ(readFile(path()), before);
}

TEST_F(IniFiles, AnUnwritablePlaceReportsFalse)
{
    // A file standing where the folder should be: no rights make that writable.
    writeFile(path(QStringLiteral("blocker")), "x");
    const QString p = path(QStringLiteral("blocker/s.ini"));
    EXPECT_FALSE(WriteIniString(p, QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_EQ(ReadIniString(p, QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(readFile(path(QStringLiteral("blocker"))), QByteArray("x"));
}

TEST(Registry, AlwaysEmptyOnThisSystem)
{
    EXPECT_TRUE(ReadRegistryString(RegCurrentUser, QStringLiteral("Software\\Microsoft\\Internet Account Manager\\Accounts\\00000001"),
                                   QStringLiteral("SMTP Server"))
                    .isEmpty());
}
